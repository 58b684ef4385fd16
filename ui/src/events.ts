// What the host tells the page on its own: the agent's events, and the console pane's loading
// and navigation.
import { autoEnrol, enrolWith, storedHold } from './autoenrol';
import { signOutThenConnect } from './console-show';
import { logFailure } from './devlog';
import { refusedError } from './errors';
import { signedOutPage } from './model';
import { goLive, refresh } from './refresh';
import { readNeedsYou, readPendingLink, readStatus } from './records';
import { stage, state, update } from './state';

function fieldsOf(value: unknown): Record<string, unknown> {
  return typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
}

function asText(value: unknown): string {
  return typeof value === 'string' ? value : (JSON.stringify(value) ?? '');
}

/** The host's "agent" event: `event` names what happened, `data` carries it. */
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
      void refresh();
      break;
  }
  update();
}

/** The console pane's "console-loading": drawn again only when it changed. */
export function onConsoleLoading(payload: unknown): void {
  const { loading } = fieldsOf(payload);
  if (typeof loading !== 'boolean' || loading === state.loading) {
    return;
  }
  update({ loading });
}

/** The connect flow: the token the console hands over in the pane's address connects here. */
export const enroller = autoEnrol({
  connected: () => state.status?.enrolled === true,
  enrol: enrolWith,
  hold: storedHold,
  whenHeld: signOutThenConnect,
});

/** The console pane's "console-nav": the page it reached. */
export function onConsoleNav(payload: unknown): void {
  const { path } = fieldsOf(payload);
  if (typeof path !== 'string') {
    return;
  }
  enroller.seen(path).catch(logFailure);
  const signedOut = signedOutPage(path);
  if (signedOut !== state.bare) {
    update({ bare: signedOut });
  }
}
