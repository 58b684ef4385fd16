// Start: the host's facts first, then what was kept, then the agent's own word.
import { invoke, listen } from './bridge';
import { logFailure } from './devlog';
import { refusedError } from './errors';
import { placePane } from './console-show';
import {
  onAgentEvent,
  onConsoleFailed,
  onConsoleLoading,
  onConsoleNav,
  onOpenConsole,
  onSignOut,
} from './events';
import { documentLang, langFrom } from './i18n';
import { loadLast } from './last';
import { listenForReturn } from './recheck';
import { readAppInfo } from './records';
import { loadClipboard, refresh, refreshPeriodically } from './refresh';
import { has, stage, update } from './state';
import { readJson, readKey } from './storage';

export const RAIL_KEY = 'harlune.side.rail';
export const COLLAPSED_KEY = 'harlune.side.collapsed';

/** The sidebar groups the person closed; unreadable text counts as none closed. */
function loadCollapsed(): Set<string> {
  const kept = readJson(COLLAPSED_KEY);
  if (!Array.isArray(kept)) {
    return new Set();
  }
  return new Set(kept.filter((id): id is string => typeof id === 'string'));
}

/**
 * Starts the page. Without the host's facts it does not go on: the window stays blank. Resolves
 * once the first refresh is done.
 */
export async function boot(): Promise<void> {
  const info = readAppInfo(await invoke('app_info')) ?? {};
  const lang = info.lang === undefined ? langFrom(navigator.language) : langFrom(info.lang);
  const agentDown = info.agent_down ?? false;
  stage({ info, lang, agentDown });
  if (info.link_refused !== undefined) {
    logFailure(info.link_refused);
    stage({ error: refusedError(info.link_refused) });
  }
  document.documentElement.lang = documentLang(lang);
  stage({ collapsed: loadCollapsed(), rail: readKey(RAIL_KEY) === '1' });
  if (!agentDown) {
    loadLast();
  }
  update();
  listen('agent', onAgentEvent);
  if (has('embed')) {
    listen('console-loading', onConsoleLoading);
    listen('console-nav', onConsoleNav);
    listen('console-failed', onConsoleFailed);
    listen('sign-out', onSignOut);
    listen('open-console', onOpenConsole);
  }
  window.addEventListener('resize', placePane);
  listenForReturn();
  await refresh();
  await loadClipboard();
  window.addEventListener('focus', () => void loadClipboard());
  refreshPeriodically();
}
