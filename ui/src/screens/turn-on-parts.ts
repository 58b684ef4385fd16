// What the recording card and the audit status share: Turn on's inline asks, the outcome note of
// the last Turn on, the AI note, and the notice as a fold.
import { h, type ComponentChild } from 'preact';
import { act, actButton, button } from '../act';
import { invoke } from '../bridge';
import { auditPathAllowed } from '../console-nav';
import { openConsole } from '../console-show';
import { auditing, myExtras, myRoles, t } from '../derived';
import type { Line } from '../model';
import {
  AI_REVIEW_PATH,
  COHORT_MAX,
  aiFacts,
  aiNote,
  noteOpensInPane,
  noticeTitle,
  turnOnAsks,
  type Asks,
} from '../recording';
import { has, state, update } from '../state';
import { turnOn } from '../turn-on';

export const COHORT_BOX = 'cohort';

function say(text: Line): string {
  return t(text.text, text.values);
}

/** The notice: its title line, and its text as plain text with its line breaks kept. */
export function noticeFold(
  title: string | undefined,
  version: string,
  body: string,
  open: boolean,
): ComponentChild {
  return h(
    'details',
    { class: 'notice-fold', open },
    h('summary', null, `${say(noticeTitle(title))} · ${t('version {v}', { v: version })}`),
    h('div', { class: 'notice-body' }, body),
  );
}

/** The box for the person's team. */
export function cohortBox(): ComponentChild[] {
  return [
    h('label', { for: COHORT_BOX }, t('Your team (for example: accounting)')),
    h('input', {
      id: COHORT_BOX,
      type: 'text',
      maxLength: COHORT_MAX,
      autocomplete: 'off',
      spellcheck: false,
    }),
  ];
}

/** What the team box holds at the click; null when the screen has none. */
export function cohortText(): string | null {
  const box = document.getElementById(COHORT_BOX);
  return box instanceof HTMLInputElement ? box.value : null;
}

function factsList(lines: Line[]): ComponentChild {
  return h('ul', { class: 'ai-facts' }, ...lines.map((fact) => h('li', null, say(fact))));
}

function notNow(): void {
  update({ watch: undefined });
}

function asksOf(asks: Exclude<Asks, { kind: 'not_synced' } | { kind: 'no_notice' }>) {
  const parts: ComponentChild[] = [];
  const notice = asks.notice;
  if (notice) {
    parts.push(h('p', null, t('Before recording starts here, read what is recorded and say yes.')));
    parts.push(noticeFold(notice.title, notice.version, notice.body, true));
    if (notice.others.length > 0) {
      parts.push(
        h(
          'p',
          { class: 'small muted' },
          t('Your yes moves to this computer from: {list}. Recording stops there.', {
            list: notice.others.join(', '),
          }),
        ),
      );
    }
    if (notice.cohortBox) {
      parts.push(...cohortBox());
    }
  }
  if (asks.ai) {
    parts.push(
      h(
        'p',
        null,
        h('strong', null, t("Your organization's AI notice was updated.")),
        ' ',
        t('As the owner, accepting it lets your AI team work again.'),
      ),
      factsList(asks.ai.facts),
    );
  }
  const withBox = notice?.cohortBox === true;
  parts.push(
    h(
      'div',
      { class: 'row' },
      actButton(
        t(asks.accept),
        () => turnOn({ ...asks.args, cohort: withBox ? cohortOrNull() : null }),
        { kind: 'primary', size: 'large' },
      ),
      button(t('Not now'), notNow, { size: 'large' }),
    ),
  );
  return parts;
}

function cohortOrNull(): string | null {
  const text = cohortText();
  return text !== null && text.trim() !== '' ? text : null;
}

/** Turn on's inline asks, or nothing when the watch record asks nothing. */
export function asksView(): ComponentChild[] | undefined {
  const asks = turnOnAsks(state.watch);
  if (!asks) {
    return undefined;
  }
  const tryAgain = () =>
    h(
      'div',
      { class: 'row' },
      actButton(t('Try again'), () => turnOn(), { kind: 'primary', size: 'large' }),
    );
  switch (asks.kind) {
    case 'not_synced':
      return [
        h(
          'p',
          { class: 'note' },
          t('This computer is still being set up with your organization. Try again in a moment.'),
        ),
        tryAgain(),
      ];
    case 'no_notice':
      return [
        h(
          'p',
          { class: 'note' },
          t(
            'Your organization has not published its privacy notice yet. Nothing can be recorded until it does and you agree.',
          ),
        ),
        tryAgain(),
      ];
    default:
      return [h('div', { class: 'asks' }, ...asksOf(asks))];
  }
}

function openNotePath(path: string): void {
  const inPane = noteOpensInPane({
    embed: has('embed'),
    auditing: auditing(),
    allowed: auditPathAllowed(path, myRoles(), myExtras()),
  });
  if (inPane) {
    openConsole(path);
  } else {
    void act(() => invoke('open_dashboard', { path }));
  }
}

/** The outcome note of the last Turn on; nothing once recording is on. */
export function outcomeNote(on: boolean): ComponentChild {
  const outcome = state.turnOn;
  if (!outcome || on) {
    return null;
  }
  const path = outcome.path;
  return h(
    'div',
    { class: 'note turn-on-note', role: 'status' },
    h('p', null, t(outcome.text, outcome.values)),
    path === undefined
      ? null
      : h(
          'div',
          { class: 'row' },
          button(t(outcome.label ?? 'Open in browser'), () => openNotePath(path), {
            kind: 'primary',
          }),
        ),
  );
}

function aiWhy(owner: boolean): ComponentChild[] {
  return [
    h(
      'strong',
      null,
      owner
        ? t('Your AI team is paused until you accept the updated notice')
        : t('Your AI team is paused until your owner accepts the updated AI notice'),
    ),
    ' ',
    t('Messages and tasks are kept and run once it is accepted.'),
  ];
}

/**
 * The AI note: the AI team waits for the updated AI notice; nothing is lost. While the asks below
 * it hold the same AI notice, the note only says why, so that one notice has one button.
 */
export function aiNoteView(askedBelow: boolean): ComponentChild {
  const note = aiNote(state.watch);
  const accept = note.accept;
  if (askedBelow) {
    return h('div', { class: 'note ai-note' }, h('p', null, aiWhy(note.owner)));
  }
  return h(
    'div',
    { class: 'note ai-note' },
    h('p', null, aiWhy(note.owner)),
    accept ? factsList(aiFacts(accept.ai)) : null,
    accept
      ? actButton(t('Accept the AI notice'), () => turnOn({ disclosure_version: accept.version }), {
          kind: 'primary',
        })
      : button(t('Review & accept'), () => openConsole(AI_REVIEW_PATH), { kind: 'link' }),
  );
}
