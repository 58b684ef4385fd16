// The recording card: how recording goes on this computer, and its one control, Turn on.
import { h, type ComponentChild } from 'preact';
import { actButton } from '../act';
import { t } from '../derived';
import { pluralOf } from '../i18n';
import { answered, captureActions, needsPermission, reasonWords, todayWords, watching, type Line } from '../model';
import { turnOnAsks, watchingLine } from '../recording';
import { state } from '../state';
import { control, turnOn } from '../turn-on';
import { capturedCard, capturedShown } from './captured-card';
import { permissionCard } from './permission-card';
import { aiNoteView, asksView, outcomeNote } from './turn-on-parts';

function say(text: Line): string {
  return t(text.text, text.values);
}

/** The dot of each kind: green with its halo while recording, amber when paused, else grey. */
const DOTS: Record<string, string> = { on: 'dot-ok live', paused: 'dot-warn' };

/** The head: a dot coloured by the kind, and the heading. */
export function recordingHead(kind: string, heading: string): ComponentChild {
  return h(
    'div',
    { class: 'card-head' },
    h('span', { class: `dot ${DOTS[kind] ?? 'dot-off'}`, 'aria-hidden': 'true' }),
    h('h2', null, heading),
  );
}

function controls(kind: string): ComponentChild {
  if (kind === 'on') {
    return h(
      'div',
      { class: 'row' },
      actButton(t('Turn off'), () => control('pause'), { size: 'large' }),
      actButton(t('Pause for 1 hour'), () => control('snooze_1h'), { size: 'large' }),
    );
  }
  if (kind === 'none') {
    return null;
  }
  return h(
    'div',
    { class: 'row' },
    actButton(t('Turn on'), () => turnOn(), { kind: 'primary', size: 'large' }),
  );
}

const SEEN = [
  'Seen: which app and window you use, and what you click.',
  'Also kept: the text you type and what is on screen, as they are.',
  'Never: password fields, card numbers, password managers, or anything while it is off.',
];

function personalRow(): ComponentChild {
  const offered = captureActions(state.status?.capture);
  const marks: ComponentChild[] = [];
  if (offered.includes('personal_1h')) {
    marks.push(
      actButton(t('Mark the last hour as personal'), () => control('personal_1h'), {
        size: 'small',
      }),
    );
  }
  if (offered.includes('personal_24h')) {
    marks.push(
      actButton(t('Mark the last 24 hours as personal'), () => control('personal_24h'), {
        size: 'small',
      }),
    );
  }
  return marks.length === 0 ? null : h('div', { class: 'row' }, ...marks);
}

function answeredLine(): ComponentChild {
  const answer = state.consent?.consent;
  if (!answered(answer)) {
    return null;
  }
  return h(
    'p',
    { class: 'small muted' },
    answer === 'accepted' || answer === 'paused'
      ? t('You said yes. Recording is on, and you can pause or stop at any time.')
      : t('You said no. Nothing is recorded for you. You can still change your mind here.'),
  );
}

/** The lines above the controls: today's count, why it is off, or that it is not set up. */
function statusLines(kind: string): ComponentChild[] {
  const capture = state.status?.capture;
  const lines: ComponentChild[] = [];
  const today = todayWords(state.today, state.lang);
  if (today && kind !== 'none') {
    lines.push(h('p', { class: 'today' }, say(today)));
  }
  const reason = kind === 'off' ? reasonWords(capture?.reason) : undefined;
  if (reason) {
    lines.push(h('p', { class: 'muted reason' }, say(reason)));
  }
  if (kind === 'none') {
    lines.push(
      h(
        'p',
        { class: 'muted' },
        t(
          'Your organization turns recording on from the Harlune console. It starts here once you say yes.',
        ),
      ),
    );
  }
  return lines;
}

function afterControls(): ComponentChild[] {
  const capture = state.status?.capture;
  const queued = capture?.queued ?? 0;
  return [
    h('ul', { class: 'seen' }, ...SEEN.map((text) => h('li', null, t(text)))),
    queued > 0
      ? h(
          'p',
          { class: 'small muted' },
          t(
            pluralOf(state.lang, queued) === 'one'
              ? '{n} event waiting to upload'
              : '{n} events waiting to upload',
            { n: queued },
          ),
        )
      : null,
    capture?.message === undefined ? null : h('p', { class: 'note' }, capture.message),
    personalRow(),
    capturedShown(capture) ? capturedCard() : null,
    answeredLine(),
  ];
}

export function recordingCard(): ComponentChild {
  const capture = state.status?.capture;
  const { kind, on } = watching(capture);
  const parts: ComponentChild[] = [
    recordingHead(kind, say(watchingLine(capture, state.lang))),
    ...statusLines(kind),
    needsPermission(capture) ? permissionCard() : null,
  ];
  const asks = on ? undefined : asksView();
  if (state.status?.ai_paused === true) {
    const asked = on ? undefined : turnOnAsks(state.watch);
    parts.push(aiNoteView(asked !== undefined && 'ai' in asked && asked.ai !== undefined));
  }
  if (asks) {
    parts.push(...asks);
  } else {
    parts.push(controls(kind), outcomeNote(on), ...afterControls());
  }
  return h('section', { class: `card recording-card kind-${kind}`, 'data-kind': kind }, ...parts);
}
