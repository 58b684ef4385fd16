// What the host tells the page on its own: the agent's events, and the console pane's loading.
import { logFailure } from './devlog';
import { refusedError } from './errors';
import { goLive, refresh } from './refresh';
import { readNeedsYou, readPendingLink, readStatus } from './records';
import { draw, state } from './state';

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
        state.status = status;
        goLive();
      }
      break;
    }
    case 'needs_you':
      state.needs = readNeedsYou(data) ?? state.needs;
      break;
    case 'agent_down':
      state.agentDown = true;
      break;
    case 'link':
      if (state.info) {
        state.info.pending_link = readPendingLink(data);
      }
      state.error = '';
      break;
    case 'link_refused':
      // A refused link is a refused sign-in, whatever words the agent used.
      logFailure(asText(data));
      state.error = refusedError(asText(data));
      break;
    case 'ready':
      state.agentDown = false;
      void refresh();
      break;
  }
  draw();
}

/** The console pane's "console-loading": drawn again only when it changed. */
export function onConsoleLoading(payload: unknown): void {
  const { loading } = fieldsOf(payload);
  if (typeof loading !== 'boolean' || loading === state.loading) {
    return;
  }
  state.loading = loading;
  draw();
}
