// Settings' way out of this computer: sign out, or disconnect after one question; before
// connecting, back to the sign-in. Every button here is a way out, clickable while busy.
import { h, type ComponentChild } from 'preact';
import { button } from '../act';
import { selectTab } from '../console-show';
import { t } from '../derived';
import { signOutNow } from '../flows';
import { has, stage, state, update } from '../state';

/** "Disconnect this computer", from anywhere: Settings with its question. */
export function askDisconnect(): void {
  stage({ confirmDisconnect: true });
  selectTab('settings');
}

function signInAgain(): void {
  stage({ useCode: false, paneTab: undefined });
  selectTab('computer');
}

function useCode(): void {
  stage({ useCode: true });
  selectTab('computer');
}

function choices(): ComponentChild[] {
  const connected = state.status?.enrolled === true;
  if (connected && !state.confirmDisconnect) {
    return [
      h(
        'div',
        { class: 'row' },
        button(t('Sign out'), signOutNow, { wayOut: true }),
        button(t('Disconnect this computer'), () => update({ confirmDisconnect: true }), {
          wayOut: true,
        }),
      ),
    ];
  }
  if (connected) {
    return [
      h(
        'p',
        { class: 'note' },
        t(
          'This stops Harlune on this computer and deletes what it keeps here: its connection, and anything not uploaded yet. Your administrator still sees the computer until they remove it.',
        ),
      ),
      h(
        'div',
        { class: 'row' },
        button(t('Disconnect and delete'), signOutNow, { kind: 'danger', wayOut: true }),
        button(t('Cancel'), () => update({ confirmDisconnect: false }), { wayOut: true }),
      ),
    ];
  }
  if (state.status && has('embed')) {
    return [
      h(
        'div',
        { class: 'row' },
        button(t('Sign in'), signInAgain, { kind: 'primary', wayOut: true }),
        button(t('Use a code from your administrator'), useCode, { kind: 'link', wayOut: true }),
      ),
    ];
  }
  return [];
}

export function wayOutCard(): ComponentChild {
  return h('section', { class: 'card way-out' }, h('h2', null, t('This computer')), ...choices());
}
