// What the host tells the page on its own: the agent's events, and the console pane's loading
// and navigation.
import { isConsoleTab, tabFor } from './console-nav';
import { hidePane, openConsole } from './console-show';
import { logFailure } from './devlog';
import { refusedError } from './errors';
import { detour, enroller, follow, signOutNow, toSignOutWaiter } from './flows';
import { onboardingMoved, signedOutPage } from './model';
import { isSessionMark } from './session';
import { recheck } from './recheck';
import { goLive, refreshSoon } from './refresh';
import { readNeedsYou, readPendingLink, readStatus } from './records';
import { stage, state, update, updateSoon } from './state';

function fieldsOf(value: unknown): Record<string, unknown> {
  return typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
}

function asText(value: unknown): string {
  return typeof value === 'string' ? value : (JSON.stringify(value) ?? '');
}

/**
 * The host's "agent" event: `event` names what happened, `data` carries it. The agent may send
 * many at once, so the window is drawn once after them; a name the page does not know changes
 * nothing and draws nothing.
 */
export function onAgentEvent(payload: unknown): void {
  const { event, data } = fieldsOf(payload);
  switch (event) {
    case 'status': {
      const status = readStatus(data);
      if (status) {
        stage({ status });
        goLive();
      }
      break;
    }
    case 'needs_you': {
      const needs = readNeedsYou(data);
      if (needs) {
        stage({ needs });
      }
      break;
    }
    case 'agent_down':
      stage({ agentDown: true });
      break;
    case 'link':
      stage((s) => {
        if (s.info) {
          s.info.pending_link = readPendingLink(data);
        }
        s.error = '';
      });
      break;
    case 'link_refused':
      // A refused link is a refused sign-in, whatever words the agent used.
      logFailure(asText(data));
      stage({ error: refusedError(asText(data)) });
      break;
    case 'ready':
      stage({ agentDown: false });
      refreshSoon();
      break;
    default:
      return;
  }
  updateSoon();
}

/** The console pane's "console-loading": drawn again only when it changed. */
export function onConsoleLoading(payload: unknown): void {
  const { loading } = fieldsOf(payload);
  if (typeof loading !== 'boolean' || loading === state.loading) {
    return;
  }
  update({ loading });
}

/** The last console path the pane reported. */
let consolePath: string | undefined;

/** Longer paths are no console page: a report of one is dropped whole. */
export const MAX_NAV_PATH = 16_384;

/** The console pane's "console-nav": the page it reached, taken in this order. */
export function onConsoleNav(payload: unknown): void {
  const { path } = fieldsOf(payload);
  if (typeof path !== 'string' || path.length > MAX_NAV_PATH) {
    return;
  }
  follow.seen(path).catch(logFailure);
  if (isSessionMark(path)) {
    return;
  }
  if (onboardingMoved(consolePath, path)) {
    // What a waiting screen waits for may have changed with the form.
    void recheck();
  }
  consolePath = path;
  const tab = tabFor(path) ?? 'console';
  toSignOutWaiter(path);
  enroller.seen(path).catch(logFailure);
  detour.seen(path);
  const signedOut = signedOutPage(path);
  const moved = isConsoleTab(state.tab) && state.tab !== tab;
  if (moved) {
    // The sidebar follows the pane.
    stage({ tab, paneTab: tab });
  }
  if (moved || signedOut !== state.bare) {
    update({ bare: signedOut });
  }
}

/**
 * A console page could not load in the pane (the console down, refused, a failed secure
 * connection, an error of the server): the pane goes away with its engine's error page, and the
 * window says why, with Try again.
 */
export function onConsoleFailed(payload: unknown): void {
  const { error } = fieldsOf(payload);
  if (typeof error !== 'string' || !state.paneShown || state.signingOut) {
    return;
  }
  logFailure(error);
  stage({ paneShown: false });
  void hidePane();
  update({ paneError: error });
}

/** The tray's "Sign out…". */
export function onSignOut(): void {
  signOutNow();
}

/** The tray's console items: a console page to open. */
export function onOpenConsole(payload: unknown): void {
  const { path } = fieldsOf(payload);
  if (typeof path === 'string') {
    openConsole(path);
  }
}
