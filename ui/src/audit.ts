// The audit period's rules: the facts the person reads, the status screen's heading and what the
// screen holds, the admin's onboarding hint, and one refresh at a time while the screen waits.
// Plain values in, plain values out.

import { isAdminRole, type Roles } from './console-nav';
import { RIGHTS_SENTENCE, translate, type Lang } from './i18n';
import { auditDayLine, reasonWords, watching, type Line, type WatchKind } from './model';
import type { Capture, ConsentReply, Journey, Status } from './records';
import { timeOfDay } from './recording';

type Maybe<T> = T | null | undefined;

/** One of the facts: a bold lead and its text, both English keys. */
export interface Fact {
  lead: string;
  text: string;
}

/** The same five facts on the notice and on the status screen. */
export function auditFacts(): Fact[] {
  return [
    {
      lead: 'What is recorded:',
      text: 'the full record of your work on this computer: which app and window you use, what you click, the text you type and what is on screen.',
    },
    {
      lead: 'What is never recorded:',
      text: 'password fields (and PIN or one-time-code fields), payment card numbers and password-manager windows, for everyone; nothing at all while you pause or after you stop. What is kept is deleted after 90 days by default.',
    },
    {
      lead: 'Who sees it:',
      text: 'the Harlune audit team, to map how the work is done. During the audit your company sees only how many people take part, never what you do.',
    },
    {
      lead: 'How to pause or stop:',
      text: 'from this window or the Harlune icon, at any time. Stopping deletes what was kept about you.',
    },
    { lead: 'Your rights and questions:', text: RIGHTS_SENTENCE },
  ];
}

function dayText(journey: Maybe<Journey>, lang: Lang): string | undefined {
  const day = auditDayLine(journey);
  return day && translate(lang, day.text, day.values);
}

/** The status screen's heading, in the page's language. */
export function auditHeading(
  journey: Maybe<Journey>,
  capture: Maybe<Pick<Capture, 'state' | 'until'>>,
  lang: Lang,
): string {
  const kind = watching(capture).kind;
  if (kind === 'on') {
    const day = dayText(journey, lang);
    return day === undefined
      ? translate(lang, "Recording for your company's audit")
      : translate(lang, "Recording for your company's audit: {day}", { day });
  }
  if (kind === 'paused') {
    const time = timeOfDay(capture?.until, lang);
    return time === undefined
      ? translate(lang, 'Recording paused')
      : translate(lang, 'Recording paused until {time}', { time });
  }
  return translate(lang, 'Recording is not running on this computer');
}

/** The notice screen's opening sentence, in the page's language. */
export function auditIntro(org: string, journey: Maybe<Journey>, lang: Lang): string {
  const day = dayText(journey, lang);
  return day === undefined
    ? translate(
        lang,
        '{org} is mapping how its work is done, with Harlune, for 14 days. If you accept, Harlune records your work on this computer from now on.',
        { org },
      )
    : translate(
        lang,
        '{org} is mapping how its work is done, with Harlune, for 14 days ({day}). If you accept, Harlune records your work on this computer from now on.',
        { org, day },
      );
}

const YES = ['accepted', 'paused'];

/** The person's answer; "pending" when the consent says none. */
export function answerOf(consent: Maybe<Pick<ConsentReply, 'consent'>>): string {
  return consent?.consent ?? 'pending';
}

export function saidYes(consent: Maybe<Pick<ConsentReply, 'consent'>>): boolean {
  return YES.includes(answerOf(consent));
}

export function saidNo(consent: Maybe<Pick<ConsentReply, 'consent'>>): boolean {
  const answer = answerOf(consent);
  return answer === 'declined' || answer === 'withdrawn';
}

/** Which of its forms the status screen takes; each but the last holds nothing more. */
export type AuditCase = 'removed' | 'declined' | 'no_notice' | 'status';

export function auditCase(
  consent: Maybe<Pick<ConsentReply, 'consent' | 'notice_version'>>,
  status: Maybe<Pick<Status, 'connected' | 'link_error'>>,
): AuditCase {
  if (status?.connected !== true && status?.link_error === 'revoked') {
    return 'removed';
  }
  if (saidNo(consent)) {
    return 'declined';
  }
  if (consent?.notice_version == null && !saidYes(consent)) {
    return 'no_notice';
  }
  return 'status';
}

const NOT_BEGUN = "Your yes is recorded. Recording starts here when your company's audit begins.";

/** The muted line under the heading. */
export function auditSubline(capture: Maybe<Pick<Capture, 'state' | 'reason'>>): Line {
  const kind: WatchKind = watching(capture).kind;
  if (kind === 'on') {
    return { text: 'Work as usual. You can pause or stop at any time.', values: {} };
  }
  const reason = capture?.reason;
  if (kind === 'off' && reason !== undefined && reason !== 'no_config') {
    return reasonWords(reason) ?? { text: NOT_BEGUN, values: {} };
  }
  return { text: NOT_BEGUN, values: {} };
}

export interface HintInput {
  roles: Roles;
  /** The screen waits on someone else (`isWaiting`). */
  waiting: boolean;
  /** The host has the console pane. */
  embed: boolean;
}

/** The admin's own step while the screen waits; none for anyone else or once it records. */
export function onboardingHint({ roles, waiting, embed }: HintInput): string | undefined {
  if (!isAdminRole(roles) || !waiting) {
    return undefined;
  }
  return embed
    ? 'Accept the data processing agreement in Onboarding: it is the only step the observation needs. The website and the meeting are optional.'
    : 'Accept the data processing agreement in Onboarding on the web: it is the only step the observation needs. The website and the meeting are optional.';
}

export const ONBOARDING_PATH = '/onboarding';

/** One run of `task` at a time: a call while one runs gets that one. */
export function oneAtATime(task: () => Promise<void>): () => Promise<void> {
  let running: Promise<void> | undefined;
  return () => {
    if (!running) {
      running = task().finally(() => {
        running = undefined;
      });
    }
    return running;
  };
}
