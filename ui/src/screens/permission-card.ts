// macOS shows its own prompt once; after that only System Settings can grant the permission, so
// the card leads there.
import { h, type ComponentChild } from 'preact';
import { actButton } from '../act';
import { agent } from '../agent';
import { t } from '../derived';
import { readStatus } from '../records';
import { stage } from '../state';

async function openSettings(): Promise<void> {
  await agent('permission_request');
}

function granted(reply: unknown): boolean {
  return (
    typeof reply === 'object' &&
    reply !== null &&
    (reply as Record<string, unknown>).granted === true
  );
}

async function turnedOn(): Promise<void> {
  const reply = await agent('permission_request');
  stage({
    note: granted(reply) ? '' : t('Not yet: turn on Harlune in Accessibility, then try again.'),
  });
  const status = readStatus(await agent('status'));
  if (status) {
    stage({ status });
  }
}

export function permissionCard(): ComponentChild {
  return h(
    'section',
    { class: 'framed permission' },
    h('h3', null, t('Allow Harlune in System Settings')),
    h(
      'p',
      { class: 'muted' },
      t(
        'macOS asks once. In System Settings, open Privacy & Security, then Accessibility, and turn on Harlune. Harlune reads the names of apps, windows and buttons, never your passwords, and only while recording is on.',
      ),
    ),
    h(
      'div',
      { class: 'row' },
      actButton(t('Open System Settings'), openSettings, { kind: 'primary' }),
      actButton(t('I turned it on'), turnedOn),
    ),
  );
}
