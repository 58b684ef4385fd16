// The agent stopped for good: only a restart helps.
import { h, type ComponentChild } from 'preact';
import { actButton } from '../act';
import { invoke } from '../bridge';
import { t } from '../derived';
import { stage } from '../state';

async function restart(): Promise<void> {
  await invoke('restart_agent');
  // The agent's "ready" event brings the refresh; the act draws when it ends.
  stage({ agentDown: false });
}

export function downScreen(): ComponentChild {
  return h(
    'section',
    { class: 'card' },
    h('h2', null, t('Harlune stopped')),
    h(
      'p',
      null,
      t(
        'Harlune stopped several times in a row. Restart it; if it stops again, tell your administrator.',
      ),
    ),
    h('div', { class: 'row' }, actButton(t('Restart'), restart, { kind: 'primary' })),
  );
}
