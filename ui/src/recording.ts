// The recording card's rules: its heading, what Turn on did when recording did not start, and
// what Turn on still asks of the person. Plain values in, plain values out; texts are English keys
// with their values, translated when drawn.

import { hhmm, type Lang } from './i18n';
import { reasonWords, watching, watchAsks, type Line } from './model';
import type { Capture, Version, Watch, WatchAi } from './records';
import type { TurnOn } from './state';

type Maybe<T> = T | null | undefined;

function line(text: string, values: Record<string, string> = {}): Line {
  return { text, values };
}

/** A time the agent sent as text, as a time of day; none when it is not a time. */
export function timeOfDay(when: Maybe<string>, lang: Lang): string | undefined {
  if (typeof when !== 'string' || when === '') {
    return undefined;
  }
  const ms = Date.parse(when);
  return Number.isNaN(ms) ? undefined : hhmm(ms, lang);
}

/** The recording card's heading. */
export function watchingLine(capture: Maybe<Pick<Capture, 'state' | 'until'>>, lang: Lang): Line {
  switch (watching(capture).kind) {
    case 'on':
      return line('Recording your work: On');
    case 'paused': {
      const time = timeOfDay(capture?.until, lang);
      return time === undefined
        ? line('Recording your work: Paused')
        : line('Paused until {time}', { time });
    }
    case 'none':
      return line('Recording is not set up on this computer');
    case 'off':
      return line('Recording your work: Off');
  }
}

/** What a blocker of Turn on says, to whom the server says can fix it and to anyone else. */
export interface Blocker {
  owner: string;
  other: string;
  button?: string;
}

const AGREEMENT: Blocker = {
  owner:
    'Your yes is recorded. Accept the data processing agreement in the console, then click Turn on again.',
  other:
    'Your yes is recorded. Recording starts once your owner accepts the data processing agreement in the Harlune console. Ask them.',
  button: 'Accept the agreement',
};

const NO_NOTICE_OTHER =
  'Your owner has not published the privacy notice yet. Nothing can be recorded until they do and you agree. Ask them.';

const MAC_STEP =
  'One step left on this Mac: in System Settings, open Privacy & Security, then Accessibility, and turn on Harlune. Recording starts by itself.';

/** Keyed by the code of the watch record's `waiting_for`. Older servers say audit_not_confirmed. */
export const BLOCKERS: Readonly<Record<string, Blocker>> = {
  audit_not_confirmed: AGREEMENT,
  dpa: AGREEMENT,
  no_notice: {
    owner:
      'Publish the privacy notice first: open onboarding in the console, then click Turn on again.',
    other: NO_NOTICE_OTHER,
    button: 'Open onboarding',
  },
  stopped: {
    owner: 'An admin stopped recording for you. Turn it back on from Computers in the console.',
    other: 'An admin stopped recording for you. Ask them to turn it back on.',
  },
};

function blockerOf(code: Maybe<string>): Blocker | undefined {
  return typeof code === 'string' && Object.prototype.hasOwnProperty.call(BLOCKERS, code)
    ? BLOCKERS[code]
    : undefined;
}

/** A console page's path as the console takes it: from its root, never another host. */
export function consolePathOk(path: Maybe<string>): path is string {
  return typeof path === 'string' && path.startsWith('/') && !path.startsWith('//');
}

const NOT_STARTED =
  'Recording did not start. Run a check in Settings and send it to your administrator.';

/** What `watch_start` says of the macOS permission. */
export interface Permission {
  needed?: boolean;
  granted?: boolean;
}

export function readPermission(value: unknown): Permission | undefined {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    return undefined;
  }
  const f = value as Record<string, unknown>;
  const permission: Permission = {};
  if (typeof f.needed === 'boolean') {
    permission.needed = f.needed;
  }
  if (typeof f.granted === 'boolean') {
    permission.granted = f.granted;
  }
  return permission;
}

export interface OutcomeInput {
  capture: Maybe<Pick<Capture, 'state' | 'reason'>>;
  watch: Maybe<Watch>;
  permission: Maybe<Permission>;
}

function outcome(text: string, values?: Record<string, string>): TurnOn {
  return values && Object.keys(values).length > 0 ? { text, values } : { text };
}

function blockedBy(waiting: NonNullable<Watch['waiting_for']>): TurnOn {
  const known = blockerOf(waiting.code);
  const fixer = waiting.you_can_fix === true;
  let result: TurnOn;
  if (known) {
    result = outcome(fixer ? known.owner : known.other);
  } else {
    // A code this page does not know: the server's own words, else the code itself.
    const why = waiting.message ?? waiting.code?.replace(/_/g, ' ');
    result = why ? outcome('Recording cannot start yet: {why}', { why }) : outcome(NOT_STARTED);
  }
  if (fixer && consolePathOk(waiting.path)) {
    result.path = waiting.path;
    result.label = known ? (known.button ?? 'Open in browser') : 'Open in browser';
  }
  return result;
}

const ORGANIZATION_NOT_READY = ['no_config', 'config_expired', 'recording_disabled'];

/** What the last Turn on did when recording did not start; none when it runs or asks inline. */
export function turnOnOutcome(input: Maybe<OutcomeInput>): TurnOn | undefined {
  if (!input) {
    return undefined;
  }
  const { capture, watch, permission } = input;
  if (watch?.state === 'needs_notice' || watch?.state === 'not_synced') {
    return undefined;
  }
  if (watch?.waiting_for) {
    return blockedBy(watch.waiting_for);
  }
  if (watch?.state === 'no_notice') {
    return outcome(NO_NOTICE_OTHER);
  }
  if (permission?.needed === true && permission.granted !== true) {
    return outcome(MAC_STEP);
  }
  const reason = capture?.reason;
  switch (watching(capture).kind) {
    case 'on':
      return undefined;
    case 'none':
      return outcome(
        'Recording is not set up on this computer. Restart Harlune; if this stays, run a check in Settings and send it to your administrator.',
      );
    case 'paused':
      return outcome('Still paused: click Turn on again in a moment.');
    case 'off':
      break;
  }
  if (reason === 'needs_permission') {
    return outcome(MAC_STEP);
  }
  if (reason !== undefined && ORGANIZATION_NOT_READY.includes(reason)) {
    return outcome(
      "Your yes is recorded, but your organization has not finished setting up recording (the data processing agreement). Your owner sees what is missing on the Harlune console's onboarding page.",
    );
  }
  const why = reasonWords(reason);
  return why ? outcome(why.text, why.values) : outcome(NOT_STARTED);
}

/** Where the outcome's button opens its console page. */
export interface NoteWhere {
  /** The host has the console pane. */
  embed: boolean;
  /** The window is in the audit period. */
  auditing: boolean;
  /** The audit period lets the pane show the path. */
  allowed: boolean;
}

/** Inside the window only in the audit period, for a page it allows; elsewhere in the browser. */
export function noteOpensInPane(where: NoteWhere): boolean {
  return where.embed && where.auditing && where.allowed;
}

/** The AI notice's facts, each as a line. */
export function aiFacts(ai: WatchAi): Line[] {
  const facts: Line[] = [];
  if (ai.providers && ai.providers.length > 0) {
    facts.push(line('AI providers: {list}', { list: ai.providers.join(', ') }));
  }
  if (ai.categories && ai.categories.length > 0) {
    facts.push(line('Sent to them: {list}', { list: ai.categories.join(', ') }));
  }
  facts.push(
    line("Version {v} of your organization's AI data-sharing notice.", {
      v: ai.version === undefined ? '' : String(ai.version),
    }),
  );
  return facts;
}

/** The AI note: who waits for whom, and whether this person can accept here. */
export interface AiNote {
  owner: boolean;
  /** The held AI notice that this owner can accept here; otherwise the console's page. */
  accept?: { ai: WatchAi; version: Version };
}

export const AI_REVIEW_PATH = '/privacy?tab=sharing';

export function aiNote(watch: Maybe<Watch>): AiNote {
  const ai = watch?.ai;
  const owner = ai?.is_owner === true;
  if (ai && owner && ai.held === true && ai.version !== undefined) {
    return { owner, accept: { ai, version: ai.version } };
  }
  return { owner };
}

/** The arguments of `watch_start`; `cohort` is added from the team box when the click comes. */
export interface WatchArgs {
  notice_version?: Version;
  disclosure_version?: Version;
  cohort?: string | null;
}

/** The most a team name may hold. */
export const COHORT_MAX = 80;

/** What the notice ask shows. */
export interface NoticeAsk {
  title: string;
  version: string;
  body: string;
  others: string[];
  cohortBox: boolean;
}

/** What Turn on still asks, as the card draws it. */
export type Asks =
  | { kind: 'not_synced' }
  | { kind: 'no_notice' }
  | {
      kind: 'notice' | 'ai';
      notice?: NoticeAsk;
      /** The owner's held AI notice accepted with the same click. */
      ai?: { facts: Line[] };
      accept: 'Accept and turn on' | 'Accept the AI notice';
      args: WatchArgs;
    };

/** The fold title's notice name: the notice's own, or the generic one when it has none. */
export function noticeTitle(title: Maybe<string>): Line {
  return title ? line(title) : line('The full privacy notice');
}

/** "version {v}" with a notice version; empty when there is none. */
export function versionText(v: Maybe<Version>): string {
  return v === undefined || v === null ? '' : String(v);
}

/** What the card asks inline, or none when Turn on asks nothing. */
export function turnOnAsks(watch: Maybe<Watch>): Asks | undefined {
  const ask = watchAsks(watch);
  if (!watch || ask === undefined) {
    return undefined;
  }
  if (ask === 'not_synced' || ask === 'no_notice') {
    return { kind: ask };
  }
  const args: WatchArgs = {};
  let notice: NoticeAsk | undefined;
  if (ask === 'notice') {
    notice = {
      title: watch.notice_title ?? '',
      version: versionText(watch.notice_version),
      body: watch.notice_body ?? '',
      others: watch.other_computers ?? [],
      cohortBox: watch.needs_cohort === true,
    };
    if (watch.notice_version !== undefined) {
      args.notice_version = watch.notice_version;
    }
  }
  const held = aiNote(watch).accept;
  if (held) {
    args.disclosure_version = held.version;
  }
  return {
    kind: ask,
    notice,
    ai: held ? { facts: aiFacts(held.ai) } : undefined,
    accept: ask === 'notice' ? 'Accept and turn on' : 'Accept the AI notice',
    args,
  };
}

/** The team box's text as `watch_start` takes it: null when empty or absent. */
export function cohortArg(text: Maybe<string>): string | null {
  return typeof text === 'string' && text.trim() !== '' ? text : null;
}
