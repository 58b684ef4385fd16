// Failure texts worded for the person. A text may carry its kind in front, "[kind] rest"; the
// page keeps the raw text and words it only when drawn, with the raw text kept for support.
import { failureText } from './devlog';
import type { Lang } from './state';
import { translate } from './i18n';

export type ErrorKind =
  | 'network'
  | 'timeout'
  | 'refused'
  | 'permission'
  | 'disk'
  | 'update'
  | 'starting'
  | 'install'
  | 'location'
  | 'not_connected'
  | 'unknown';

/** Each kind's sentence, in English: the key of its French. */
export const ERROR_TEXT: Record<ErrorKind, string> = {
  network:
    'Harlune cannot reach the internet or your organization right now. Check your connection and try again.',
  timeout: 'Harlune took too long to answer. Try again.',
  refused:
    'Your link or code was not accepted. It may have expired or already been used. Ask your administrator for a new one.',
  permission:
    'Your computer did not allow this. Open its privacy settings, allow Harlune (screen recording, accessibility or files), then try again.',
  disk: 'Harlune could not save a file. Your disk may be full or protected. Make some room and try again.',
  update:
    'The update could not be installed. Harlune will try again later, and you can try again now.',
  starting: 'Harlune is starting. Try again in a moment.',
  install:
    'Part of Harlune is missing from this installation. Install Harlune again, or tell your administrator.',
  location: 'Move Harlune to your Applications folder first, then try again.',
  not_connected: 'This computer is not connected to your organization yet. Connect it first.',
  unknown: 'Something went wrong. Try again. If it keeps happening, tell your administrator.',
};

/** Words that tell a failure's kind when the text does not carry one, tried in this order. */
const KIND_WORDS: [ErrorKind, string[]][] = [
  ['timeout', ['timed out', 'timeout', 'took too long']],
  ['disk', ['no space', 'disk full', 'not enough space', 'enospc', 'quota exceeded']],
  [
    'permission',
    [
      'permission denied',
      'access is denied',
      'not permitted',
      'screen recording',
      'accessibility',
      'eacces',
    ],
  ],
  [
    'network',
    [
      'failed to fetch',
      'networkerror',
      'network',
      'internet',
      'offline',
      'dns',
      'connection',
      'unreachable',
      'error sending request',
      'could not reach',
      'certificate',
    ],
  ],
  ['not_connected', ['not connected']],
  [
    'refused',
    [
      'expired',
      'revoked',
      'invalid',
      'not valid',
      'unauthor',
      'forbidden',
      'personal link',
      'invitation',
      'not accepted',
    ],
  ],
  ['starting', ['is starting', 'restarted']],
];

/** Guesses the kind of a failure text from its words. */
export function kindOfText(text: string): ErrorKind {
  const lower = text.toLowerCase();
  for (const [kind, words] of KIND_WORDS) {
    if (words.some((word) => lower.includes(word))) {
      return kind;
    }
  }
  return 'unknown';
}

/** The page's own failure of a step that waited too long. */
export const TIMEOUT_FAILURE = '[timeout] the window stopped waiting';

/** A sentence the page wrote itself, already in the person's language, kept as a failure. */
export function plainError(sentence: string): string {
  return `[plain] ${sentence}`;
}

/** A refused connect link is a refused sign-in, whatever words came with it. */
export function refusedError(text: string): string {
  return `[refused] ${text}`;
}

export interface Worded {
  message: string;
  detail: string;
}

const CODED = /^\[([a-z_]+)\]\s*([\s\S]*)$/;

function isKind(word: string): word is ErrorKind {
  return Object.prototype.hasOwnProperty.call(ERROR_TEXT, word);
}

/** A failure in the person's words, with the raw text kept as the detail for support. */
export function friendlyError(failure: unknown, lang: Lang): Worded {
  const text = failureText(failure).trim();
  const coded = CODED.exec(text);
  const [kind, detail] =
    coded && (coded[1] === 'plain' || isKind(coded[1]))
      ? [coded[1], coded[2].trim()]
      : [kindOfText(text), text];
  if (!isKind(kind)) {
    return { message: detail, detail: '' };
  }
  return { message: translate(lang, ERROR_TEXT[kind]), detail };
}
