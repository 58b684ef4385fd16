// The connect screen: a link that waits for the person's word, or the form for a personal link or
// a six-digit code from an administrator.
import { h, type ComponentChild } from 'preact';
import { act, actButton, button } from '../act';
import { agent } from '../agent';
import { signInToConnect } from '../autoenrol';
import { invoke } from '../bridge';
import { syncConsole } from '../console-show';
import { current, t } from '../derived';
import { plainError } from '../errors';
import { readStatus, type PendingLink } from '../records';
import { loadConsent } from '../refresh';
import { cleanSecret } from '../secret';
import { has, stage, state, update } from '../state';

/** The text box's id: the drawing gives it the focus and keeps what was typed in it. */
export const SECRET_BOX = 'secret';

/** Shown when a link has no host of its own: the service built into this program. */
export const SERVICE_HOST = 'app.harlune.com';

const HELP =
  'Paste the personal link from your invitation, or type the six-digit code shown on that page.';

/** What connecting answered: the agent's new status, then the person's answer is read again. */
async function connected(reply: unknown): Promise<void> {
  const status = readStatus(reply);
  stage((s) => {
    s.status = status ?? s.status;
    s.useCode = false;
    s.clip = undefined;
  });
  await loadConsent();
}

function submit(event: Event): void {
  event.preventDefault();
  if (state.busy) {
    return;
  }
  const box = document.getElementById(SECRET_BOX);
  const typed = box instanceof HTMLInputElement ? box.value : '';
  const { kind, secret } = cleanSecret(typed);
  if (kind === 'invalid') {
    update({ error: plainError(t(HELP)) });
    return;
  }
  void act(async () => {
    const reply =
      kind === 'code'
        ? await agent('enrol', { secret })
        : await agent('connect_text', { text: secret });
    await connected(reply);
  });
}

function connectLink(): Promise<void> {
  return invoke('connect_link').then(async (reply) => {
    stage((s) => {
      if (s.info) {
        delete s.info.pending_link;
      }
    });
    await connected(reply);
  });
}

/** The host keeps no link for this page to turn down: the page lets it go by itself. */
function cancelLink(): void {
  update((s) => {
    if (s.info) {
      delete s.info.pending_link;
    }
    s.error = '';
  });
}

function linkCard(link: PendingLink): ComponentChild {
  const host = link.host || SERVICE_HOST;
  return h(
    'section',
    { class: 'card large link-card' },
    h('h2', null, t('Connect this computer')),
    h('p', null, t('Connect this computer to the Harlune account at {host}?', { host })),
    h(
      'p',
      { class: 'muted small' },
      t('Only continue if you just clicked Connect this computer in your Harlune console.'),
    ),
    h(
      'div',
      { class: 'row' },
      // Only a host that keeps the link can connect with it.
      has('connect_link')
        ? actButton(state.busy ? t('Connecting…') : t('Connect'), connectLink, {
            kind: 'primary',
            size: 'large',
          })
        : null,
      button(t('Cancel'), cancelLink),
    ),
  );
}

function clipHost(clip: unknown): string | undefined {
  if (typeof clip !== 'object' || clip === null) {
    return undefined;
  }
  const found = (clip as Record<string, unknown>).host;
  return typeof found === 'string' && found !== '' ? found : undefined;
}

function useClipboard(): Promise<void> {
  return invoke('connect_clipboard').then(connected);
}

function clipNote(): ComponentChild {
  if (!has('clipboard') || state.clip === undefined || state.clip === null) {
    return null;
  }
  const host = clipHost(state.clip);
  return h(
    'div',
    { class: 'note clip-note', role: 'status' },
    h(
      'p',
      null,
      host === undefined
        ? t('A Harlune code is on your clipboard.')
        : t('A Harlune link for {host} is on your clipboard.', { host }),
    ),
    actButton(t('Use it'), useClipboard, { kind: 'primary' }),
  );
}

function signInInstead(): void {
  stage({ useCode: false, error: '', paneTab: undefined });
  update();
  void syncConsole();
}

function formCard(): ComponentChild {
  const canSignIn = state.useCode && signInToConnect(current(), state.status, has('embed'));
  return h(
    'section',
    { class: 'card enrol-card' },
    h('h2', null, t('Connect this computer')),
    has('link')
      ? h(
          'p',
          null,
          t(
            'In your Harlune console, click Connect this computer: this window connects by itself.',
          ),
        )
      : null,
    clipNote(),
    h(
      'form',
      { class: 'secret-form', onSubmit: submit, noValidate: true },
      h('p', { class: 'muted', id: 'secret-help' }, t(HELP)),
      h('label', { for: SECRET_BOX }, t('Personal link or code')),
      h('input', {
        id: SECRET_BOX,
        type: 'text',
        autocomplete: 'off',
        autocapitalize: 'off',
        spellcheck: false,
        'aria-describedby': 'secret-help',
        'data-autofocus': '',
      }),
      h(
        'div',
        { class: 'row' },
        button(state.busy ? t('Connecting…') : t('Connect'), undefined, {
          kind: 'primary',
          type: 'submit',
        }),
      ),
    ),
    canSignIn
      ? button(t('Sign in with my account instead'), signInInstead, { kind: 'link', wayOut: true })
      : null,
  );
}

export function enrolScreen(): ComponentChild {
  const link = state.info?.pending_link;
  return link ? linkCard(link) : formCard();
}
