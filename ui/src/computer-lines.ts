// What the computer's screens say about the agent's records: each rule takes plain values and the
// page's language and gives the words to draw.
import type { ContentItem, RecordedEvent } from './computer-records';
import { hhmm, pluralOf, timeAgo, translate, type Lang } from './i18n';
import { reasonWords, todayWords } from './model';
import type { NeedsYou, Status, WatchingToday } from './records';

type Maybe<T> = T | null | undefined;

/** "Connected to {org} as {computer}", or without an organization "Connected as {computer}". */
export function connectedLine(org: Maybe<string>, computer: string, lang: Lang): string {
  return org
    ? translate(lang, 'Connected to {org} as {computer}', { org, computer })
    : translate(lang, 'Connected as {computer}', { computer });
}

/** When this computer last spoke with its organization, in the locale's relative time. */
export function syncLine(
  status: Maybe<Pick<Status, 'last_sync'>>,
  now: number,
  lang: Lang,
): string {
  const last = status?.last_sync;
  if (typeof last !== 'number' || !Number.isFinite(last)) {
    return translate(lang, 'Never synced yet');
  }
  const minutes = (now - last * 1000) / 60_000;
  return translate(lang, 'Last sync {time}', { time: timeAgo(minutes, lang) });
}

/** One thing that waits for the person, and the console page where it waits. */
export interface NeedsLine {
  text: string;
  path: string;
}

/** The inbox, then the sign-in codes; none of either, no line. */
export function needsLines(needs: Maybe<NeedsYou>, lang: Lang): NeedsLine[] {
  const lines: NeedsLine[] = [];
  const inbox = needs?.inbox ?? 0;
  if (inbox > 0) {
    lines.push({
      text:
        inbox === 1
          ? translate(lang, '1 thing in your inbox')
          : translate(lang, '{n} things in your inbox', { n: inbox }),
      path: '/inbox',
    });
  }
  const codes = needs?.sign_in_codes ?? 0;
  if (codes > 0) {
    lines.push({
      text:
        codes === 1
          ? translate(lang, '1 sign-in code needed')
          : translate(lang, '{n} sign-in codes needed', { n: codes }),
      path: '/sign-in-codes',
    });
  }
  return lines;
}

/** Today's count of recorded steps; empty without a reply. */
export function todayLine(today: Maybe<WatchingToday>, lang: Lang): string {
  const words = todayWords(today, lang);
  return words ? translate(lang, words.text, words.values) : '';
}

/** The sentence for a reason code; an unknown code shows itself, its underscores as spaces. */
export function reasonLine(reason: Maybe<string>, lang: Lang): string {
  const words = reasonWords(reason);
  return words ? translate(lang, words.text, words.values) : '';
}

export type MarkTone = 'good' | 'warn' | 'bad' | 'plain';

/** A check's mark and how it is shown. */
export function checkMark(status: Maybe<string>): { mark: string; tone: MarkTone } {
  switch (status) {
    case 'ok':
      return { mark: '✓', tone: 'good' };
    case 'warn':
      return { mark: '!', tone: 'warn' };
    case 'fail':
      return { mark: '✕', tone: 'bad' };
    default:
      return { mark: 'i', tone: 'plain' };
  }
}

/** The check list's state line. */
export function doctorLine(status: Maybe<string>, lang: Lang): string {
  switch (status) {
    case 'ok':
      return translate(lang, 'Everything looks good.');
    case 'warn':
      return translate(lang, 'Harlune works; a few things need a look.');
    default:
      return translate(lang, 'Something needs fixing.');
  }
}

/** The kinds of event that have words of their own in French. */
const KINDS: readonly string[] = [
  'focus',
  'click',
  'input',
  'submit',
  'navigate',
  'copy',
  'paste',
  'screen',
];

function kindWord(kind: string, lang: Lang): string {
  return KINDS.includes(kind) ? translate(lang, kind) : kind;
}

/** "10:42 · Excel · click · Post invoice": what is missing is left out. */
export function capturedLine(event: RecordedEvent, lang: Lang): string {
  const parts = [
    event.at === undefined ? undefined : hhmm(event.at, lang),
    event.app,
    event.kind === undefined ? undefined : kindWord(event.kind, lang),
    event.target || event.window_title,
  ];
  return parts.filter((part): part is string => !!part).join(' · ');
}

function itemLine(item: ContentItem, lang: Lang): string | undefined {
  if (item.text !== undefined) {
    return item.text;
  }
  if (item.image) {
    return translate(lang, 'a screenshot, sensitive areas painted over');
  }
  if (item.fields !== undefined) {
    return translate(
      lang,
      pluralOf(lang, item.fields) === 'one'
        ? 'the name of {n} field on the screen'
        : 'the names of {n} fields on the screen',
      { n: item.fields },
    );
  }
  if (item.descriptor) {
    return translate(lang, 'a value was typed: {type}, {length}', {
      type: item.descriptor.value_type ?? 'text',
      length: item.descriptor.length ?? '',
    });
  }
  return undefined;
}

/** One line per content item, as stored: never a raw typed value. */
export function capturedContent(event: RecordedEvent, lang: Lang): string[] {
  return event.content
    .map((item) => itemLine(item, lang))
    .filter((line): line is string => line !== undefined);
}

export type Link = 'connected' | 'removed' | 'offline' | 'connecting' | 'starting';

/** How this computer stands with its organization. */
export function linkState(
  status: Maybe<Pick<Status, 'connected' | 'running' | 'link_error' | 'last_sync'>>,
): Link {
  if (status?.connected === true) {
    return 'connected';
  }
  if (status?.link_error === 'revoked') {
    return 'removed';
  }
  if (status?.running === true) {
    return status.link_error !== undefined || status.last_sync !== undefined
      ? 'offline'
      : 'connecting';
  }
  return 'starting';
}

/** The pill's word for the connection. */
export function linkWord(link: Link, lang: Lang): string {
  switch (link) {
    case 'connected':
      return translate(lang, 'Connected');
    case 'removed':
      return translate(lang, 'Removed');
    case 'offline':
      return translate(lang, 'Offline');
    case 'connecting':
      return translate(lang, 'Connecting…');
    case 'starting':
      return translate(lang, 'Starting…');
  }
}
