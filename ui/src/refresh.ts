// Asking the agent again: its status, and once connected what the home shows beside it.
import { agent } from './agent';
import { invoke } from './bridge';
import { syncAfterDrawing } from './console-show';
import { follow } from './flows';
import { adoptAccountLang, type Lang } from './i18n';
import { saveLast } from './last';
import { readConsent, readNeedsYou, readStatus, readWatchingToday } from './records';
import { has, stage, state, update } from './state';

/** How often the page asks again by itself; more often while the host watches the work. */
export const REFRESH_EVERY = 60_000;
export const WATCHING_REFRESH_EVERY = 20_000;

/**
 * The first status of this run: the agent's own word, not only the one kept from the last run.
 * The console pane waits for it, so the pane sync runs right after the drawing that follows.
 */
export function goLive(): void {
  if (!state.live) {
    stage({ live: true });
    syncAfterDrawing();
  }
}

function setLang(lang: Lang): Promise<unknown> {
  return invoke('set_lang', { lang });
}

/** The consent reply; a failure is silent (an older server may not offer it). */
export async function loadConsent(): Promise<void> {
  try {
    const consent = readConsent(await agent('consent'));
    if (consent) {
      let adopting: Promise<unknown> = Promise.resolve();
      stage((s) => {
        s.consent = consent;
        adopting = adoptAccountLang(s, consent.language, { setLang });
      });
      await adopting;
    }
  } catch {
    // The home works without it.
  } finally {
    stage({ consentTried: true });
  }
}

/** Today's count; a failure is silent (an older agent has no count). */
export async function loadToday(): Promise<void> {
  try {
    const today = readWatchingToday(await agent('watching_today'));
    if (today) {
      stage({ today });
    }
  } catch {
    // The old count stays.
  }
}

async function loadNeeds(): Promise<void> {
  try {
    const needs = readNeedsYou(await agent('needs_you'));
    if (needs) {
      stage({ needs });
    }
  } catch {
    // The old counts stay.
  }
}

/**
 * Asks the agent again and draws, then lets the follow flow look at the console's session. A
 * status that fails changes nothing: the agent is starting, and its "ready" event brings another
 * refresh. `asked` is a status request already on its way.
 */
export async function refresh(asked?: Promise<unknown>): Promise<void> {
  let status;
  try {
    status = readStatus(await (asked ?? agent('status')));
  } catch {
    return;
  }
  if (!status) {
    return;
  }
  stage({ status });
  goLive();
  if (status.enrolled === true) {
    await Promise.all([loadConsent(), loadToday(), loadNeeds()]);
  }
  saveLast();
  update();
  // Its work is not waited for: a move to another session runs as an act of its own.
  void follow.check();
}

let running: Promise<void> | undefined;
let again = false;

/**
 * A refresh for news that may come in bursts (the agent's "ready"): while one runs, the asks that
 * come meanwhile make one more after it, however many they were.
 */
export function refreshSoon(): void {
  if (running) {
    again = true;
    return;
  }
  running = refresh().finally(() => {
    running = undefined;
    if (again) {
      again = false;
      refreshSoon();
    }
  });
}

/** What the host's `clipboard` found, only on hosts that look and while not connected. */
export async function loadClipboard(): Promise<void> {
  if (!has('clipboard') || state.status?.enrolled === true) {
    return;
  }
  try {
    const found: unknown = await invoke('clipboard');
    if (JSON.stringify(found) !== JSON.stringify(state.clip)) {
      update({ clip: found });
    }
  } catch {
    // The paste box still works.
  }
}

/**
 * Refreshes for as long as the page lives, while the window is seen: a hidden window asks nothing
 * (the agent pushes its status and counts as they change), and one refresh greets its return.
 */
export function refreshPeriodically(): void {
  const every = has('watching') ? WATCHING_REFRESH_EVERY : REFRESH_EVERY;
  let timer: ReturnType<typeof setInterval> | undefined;
  const follow = (): void => {
    const seen = document.visibilityState === 'visible';
    if (seen && timer === undefined) {
      timer = setInterval(() => void refresh(), every);
    } else if (!seen && timer !== undefined) {
      clearInterval(timer);
      timer = undefined;
    }
  };
  follow();
  document.addEventListener('visibilitychange', () => {
    const returning = document.visibilityState === 'visible' && timer === undefined;
    follow();
    if (returning) {
      void refresh();
    }
  });
}
