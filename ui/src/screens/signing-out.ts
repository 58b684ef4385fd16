// While a sign-out runs, whatever tab was open: the pane is gone and this says what happens.
import { h, type ComponentChild } from 'preact';
import { t } from '../derived';

export function signingOutCard(): ComponentChild {
  return h(
    'section',
    { class: 'card signing-out', role: 'status' },
    h('h2', null, t('Signing out…')),
    h(
      'p',
      { class: 'muted' },
      t('Signing you out of Harlune on this computer. The sign-in shows in a moment.'),
    ),
  );
}
