import './style.css';
import { connectBridge, invoke, listen } from './bridge';

// What the host says about itself; only the fields shown here.
interface AppInfo {
  version: string;
  lang: string;
  os: string;
  server: string;
  agent_down: boolean;
  autostart: boolean;
  notifications: boolean;
  features: unknown;
}

const facts: [key: keyof AppInfo, label: string, id?: string][] = [
  ['version', 'Version', 'version'],
  ['lang', 'Language'],
  ['os', 'System'],
  ['server', 'Server'],
  ['agent_down', 'Agent down'],
  ['autostart', 'Starts with the session'],
  ['notifications', 'Notifications'],
  ['features', 'Features'],
];

function element(id: string): HTMLElement {
  const found = document.getElementById(id);
  if (!found) {
    throw new Error(`The page has no #${id}`);
  }
  return found;
}

function asText(value: unknown): string {
  if (typeof value === 'string') {
    return value;
  }
  if (typeof value === 'boolean') {
    return value ? 'yes' : 'no';
  }
  if (Array.isArray(value)) {
    return value.map(asText).join(', ');
  }
  return JSON.stringify(value) ?? '';
}

function showError(error: unknown): void {
  const box = element('error');
  box.textContent = error instanceof Error ? error.message : String(error);
  box.hidden = false;
}

function showFacts(info: AppInfo): void {
  const list = element('facts');
  list.replaceChildren();
  for (const [key, label, id] of facts) {
    const term = document.createElement('dt');
    term.textContent = label;
    const detail = document.createElement('dd');
    detail.textContent = asText(info[key]);
    if (id) {
      detail.id = id;
    }
    list.append(term, detail);
  }
  list.hidden = false;
}

// The host's "agent" event is {"event": name, "data": …}.
function eventName(payload: unknown): string {
  if (payload && typeof payload === 'object' && 'event' in payload) {
    return asText(payload.event);
  }
  return asText(payload);
}

listen('agent', (payload) => {
  element('last-agent-event').textContent = eventName(payload);
  element('last-agent-event-line').hidden = false;
});

connectBridge()
  .then(() => invoke<AppInfo>('app_info'))
  .then(showFacts)
  .catch(showError);
