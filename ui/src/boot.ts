// Start: the host's facts first, then what was kept, then the agent's own word.
import { agent } from './agent';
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
import { installKeys } from './keys';
import { loadLast } from './last';
import { listenForReturn } from './recheck';
import { readAppInfo } from './records';
import { loadClipboard, refresh, refreshPeriodically } from './refresh';
import { loadCollapsed, loadRail, watchWidth } from './rail';
import { has, stage, update } from './state';

/**
 * Starts the page. Without the host's facts it does not go on: the window stays blank. Resolves
 * once the first refresh is done.
 */
export async function boot(): Promise<void> {
  // The agent's status is asked beside the host's facts: neither waits for the other.
  const firstStatus = agent('status');
  firstStatus.catch(() => {});
  const info = readAppInfo(await invoke('app_info')) ?? {};
  const lang = info.lang === undefined ? langFrom(navigator.language) : langFrom(info.lang);
  const agentDown = info.agent_down ?? false;
  stage({ info, lang, agentDown });
  if (info.link_refused !== undefined) {
    logFailure(info.link_refused);
    stage({ error: refusedError(info.link_refused) });
  }
  document.documentElement.lang = documentLang(lang);
  stage({ collapsed: loadCollapsed(), rail: loadRail() });
  if (!agentDown) {
    loadLast();
  }
  update();
  installKeys();
  watchWidth();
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
  await refresh(firstStatus);
  await loadClipboard();
  window.addEventListener('focus', () => void loadClipboard());
  refreshPeriodically();
}
