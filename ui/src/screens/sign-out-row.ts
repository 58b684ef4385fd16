// Under every computer screen but Settings: the two ways out, clickable even while busy.
import { h, type ComponentChild } from 'preact';
import { button } from '../act';
import { t } from '../derived';
import { signOutNow } from '../flows';
import { askDisconnect } from './way-out';

export function signOutRow(): ComponentChild {
  return h(
    'div',
    { class: 'sign-out-row' },
    button(t('Sign out'), signOutNow, { kind: 'link', wayOut: true }),
    h('span', { class: 'muted', 'aria-hidden': 'true' }, '·'),
    button(t('Disconnect this computer'), askDisconnect, {
      kind: 'link',
      wayOut: true,
    }),
  );
}
