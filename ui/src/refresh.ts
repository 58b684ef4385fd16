// Asking the agent again: its status, and once connected what the home shows beside it.
import { agent } from './agent';
import { invoke } from './bridge';
import { adoptAccountLang, type Lang } from './i18n';
import { saveLast } from './last';
import { readConsent, readNeedsYou, readStatus, readWatchingToday } from './records';
import { draw, has, state } from './state';

/** How often the page asks again by itself; more often while the host watches the work. */
export const REFRESH_EVERY = 60_000;
export const WATCHING_REFRESH_EVERY = 20_000;

/** The first status of this run: the agent's own word, not only the one kept from the last run. */
export function goLive(): void {
  state.live = true;
}

function setLang(lang: Lang): Promise<unknown> {
  return invoke('set_lang', { lang });
}

/** The consent reply; a failure is silent (an older server may not offer it). */
export async function loadConsent(): Promise<void> {
  try {
    const consent = readConsent(await agent('consent'));
    if (consent) {
      state.consent = consent;
      await adoptAccountLang(state, consent.language, { setLang });
    }
  } catch {
    // The home works without it.
  } finally {
    state.consentTried = true;
  }
}

/** Today's count; a failure is silent (an older agent has no count). */
export async function loadToday(): Promise<void> {
  try {
    state.today = readWatchingToday(await agent('watching_today')) ?? state.today;
  } catch {
    // The old count stays.
  }
}

async function loadNeeds(): Promise<void> {
  try {
    state.needs = readNeedsYou(await agent('needs_you')) ?? state.needs;
  } catch {
    // The old counts stay.
  }
}

/**
 * Asks the agent again and draws. A status that fails changes nothing: the agent is starting,
 * and its "ready" event brings another refresh.
 */
export async function refresh(): Promise<void> {
  let status;
  try {
    status = readStatus(await agent('status'));
  } catch {
    return;
  }
  if (!status) {
    return;
  }
  state.status = status;
  goLive();
  if (status.enrolled === true) {
    await Promise.all([loadConsent(), loadToday(), loadNeeds()]);
  }
  saveLast();
  draw();
}

/** What the host's `clipboard` found, only on hosts that look and while not connected. */
export async function loadClipboard(): Promise<void> {
  if (!has('clipboard') || state.status?.enrolled === true) {
    return;
  }
  try {
    const found: unknown = await invoke('clipboard');
    if (JSON.stringify(found) !== JSON.stringify(state.clip)) {
      state.clip = found;
      draw();
    }
  } catch {
    // The paste box still works.
  }
}

/** Refreshes for as long as the page lives. */
export function refreshPeriodically(): void {
  const every = has('watching') ? WATCHING_REFRESH_EVERY : REFRESH_EVERY;
  setInterval(() => void refresh(), every);
}
