// The page's pure decision rules: which screen the window shows for what the agent said, whether
// the organization is in its audit period, which tab the window opens on and when it moves, whether
// the console pane may show, and which recording controls a screen offers. Plain values in, plain
// values out; each rule takes only the fields it reads, so the state record satisfies it.

import {
  auditTabAllowed,
  isAdminRole,
  isConsoleTab,
  cutPath,
  tabPath,
  type NavExtras,
  type Roles,
} from './console-nav';
import { appLangPath, pluralOf, type Lang } from './i18n';
import type { Capture, ConsentReply, Journey, Status, Watch, WatchingToday } from './records';

export type Screen = 'down' | 'starting' | 'enrol' | 'consent' | 'audit_notice' | 'audit' | 'home';

/** "computer", "settings", or a console tab (console-nav's `CONSOLE_TABS`). */
export type Tab = string;

type Maybe<T> = T | null | undefined;

/** The audit period's screens. */
export function auditScreen(screen: Maybe<Screen>): boolean {
  return screen === 'audit_notice' || screen === 'audit';
}

const ANSWERS = ['accepted', 'paused', 'declined', 'withdrawn'];

/** Whether the person answered the notice; "none", "pending" or anything else means never asked. */
export function answered(consent: Maybe<string>): boolean {
  return consent != null && ANSWERS.includes(consent);
}

/** Whether the organization is in its audit period: the console's own rule. */
export function isAuditLocked(journey: Maybe<Journey>): boolean {
  if (!journey) {
    return false;
  }
  if (typeof journey.locked === 'boolean') {
    return journey.locked;
  }
  return journey.door === 'transformation' && journey.state !== 'production';
}

export interface ScreenInput {
  status: Maybe<Pick<Status, 'enrolled'>>;
  consent: Maybe<Pick<ConsentReply, 'consent' | 'notice_version' | 'journey'>>;
  agentDown: boolean;
  reread: boolean;
}

/** The screen for what the agent said. A missing consent reply never blocks the home. */
export function screen({ status, consent, agentDown, reread }: ScreenInput): Screen {
  if (agentDown) {
    return 'down';
  }
  if (!status) {
    return 'starting';
  }
  if (status.enrolled !== true) {
    return 'enrol';
  }
  if (!consent) {
    return 'home';
  }
  // A reply without the key counts as published here; only the JSON null says there is none.
  const published = consent.notice_version !== null;
  const unanswered = !answered(consent.consent);
  if (isAuditLocked(consent.journey)) {
    return published && (unanswered || reread) ? 'audit_notice' : 'audit';
  }
  return published && unanswered ? 'consent' : 'home';
}

/** The console's session when it is someone else: its organization decides the audit period. */
export interface SessionLock {
  locked: boolean;
}

const SESSION_SCREENS: readonly Screen[] = ['home', 'consent', 'audit_notice', 'audit'];

export function sessionScreen(which: Screen, session: Maybe<SessionLock>): Screen {
  if (!session || !SESSION_SCREENS.includes(which)) {
    return which;
  }
  if (session.locked) {
    return auditScreen(which) ? which : 'audit';
  }
  return auditScreen(which) ? 'home' : which;
}

export interface PlacesInput {
  /** The status says `enrolled`. */
  connected: boolean;
  consentTried: boolean;
  /** A console session naming its organization is known. */
  sessionKnown: boolean;
}

/** Whether the console's places may be drawn: not before an audit period can be told apart. */
export function placesKnown({ connected, consentTried, sessionKnown }: PlacesInput): boolean {
  return connected && (consentTried || sessionKnown);
}

type FirstStatus = Maybe<Pick<Status, 'connected' | 'link_error'>>;

const COMPUTER_SCREENS: readonly Screen[] = ['enrol', 'consent', 'down', 'audit_notice', 'audit'];

/** Whether "This computer" needs the person before the console. */
export function computerFirst(which: Screen, status: FirstStatus): boolean {
  if (COMPUTER_SCREENS.includes(which)) {
    return true;
  }
  // The computer was removed from its organization.
  return status?.connected !== true && status?.link_error === 'revoked';
}

/** The tab the window first opens on; none while starting. */
export function firstTab(which: Screen, status: FirstStatus): Tab | undefined {
  if (which === 'starting') {
    return undefined;
  }
  return computerFirst(which, status) ? 'computer' : 'home';
}

/** Whether the onboarding form was sent: the console's own test. */
export function onboardingSubmitted(journey: Maybe<Journey>): boolean {
  if (!journey) {
    return false;
  }
  if (typeof journey.kickoff_asked === 'boolean') {
    return journey.kickoff_asked;
  }
  return journey.door === 'transformation' && !!journey.state && journey.state !== 'qualification';
}

export interface LandingInput {
  roles: Roles;
  journey: Maybe<Journey>;
  /** The host has the console pane. */
  embed: boolean;
}

/** Where an owner or an admin lands in the audit period: the onboarding form until it is sent. */
export function auditLanding({ roles, journey, embed }: LandingInput): Tab {
  return embed && isAdminRole(roles) && !onboardingSubmitted(journey) ? 'onboarding' : 'computer';
}

export interface AllowInput {
  screen: Screen;
  status: Maybe<Pick<Status, 'enrolled' | 'connected' | 'link_error'>>;
  tab: Maybe<Tab>;
  roles: Roles;
  extras: NavExtras;
}

/** Whether the console pane may show on the open tab. */
export function consoleAllowed({ screen: which, status, tab, roles, extras }: AllowInput): boolean {
  if (status?.enrolled !== true) {
    return false;
  }
  if (!computerFirst(which, status)) {
    return true;
  }
  return auditScreen(which) && auditTabAllowed(tab, roles, extras);
}

/** The fields of the state record that the tab rule reads. */
export interface TabState {
  status: Maybe<Pick<Status, 'enrolled' | 'connected' | 'link_error'>>;
  consent: Maybe<Pick<ConsentReply, 'journey'>>;
  tab: Maybe<Tab>;
  needed: boolean;
  consentTried: boolean;
}

export interface TabContext {
  screen: Screen;
  embed: boolean;
  roles: Roles;
  extras: NavExtras;
}

/**
 * What the tab rule decided: the tab to open (none when it stays), the new `needed`, and, when
 * asked, a pane sync to run right after the drawing, with the console path it should show.
 */
export interface TabDecision {
  open?: Tab;
  needed: boolean;
  sync?: { path?: string };
}

/**
 * The tab rule, run at the start of every drawing. The window moves to "This computer" once each
 * time the computer starts to need the person (every time during the audit period), never again
 * while the person stays on a console tab, and moves on to the console's home once the need ends.
 */
export function decideTab(s: TabState, ctx: TabContext): TabDecision {
  const which = ctx.screen;
  const unchanged: TabDecision = { needed: s.needed };
  if (which === 'starting') {
    return unchanged;
  }
  const first = computerFirst(which, s.status);
  if (!s.tab) {
    // Wait for the person's yes or no, so that the console does not flash before it.
    if (s.status?.enrolled === true && !s.consentTried && which !== 'down') {
      return unchanged;
    }
    let open: Tab | undefined;
    if (!ctx.embed) {
      open = 'computer';
    } else if (auditScreen(which)) {
      open = auditLanding({ roles: ctx.roles, journey: s.consent?.journey, embed: ctx.embed });
    } else {
      open = firstTab(which, s.status);
    }
    if (!open) {
      return unchanged;
    }
    const sync = isConsoleTab(open) ? { path: tabPath(open, ctx.roles) } : {};
    return { open, needed: first, sync };
  }
  const allowed = consoleAllowed({
    screen: which,
    status: s.status,
    tab: s.tab,
    roles: ctx.roles,
    extras: ctx.extras,
  });
  if (first && (!s.needed || auditScreen(which)) && isConsoleTab(s.tab) && !allowed) {
    return { open: 'computer', needed: first, sync: {} };
  }
  if (!first && s.needed && s.tab === 'computer' && which === 'home' && ctx.embed) {
    // Just connected, the agent's status may come before the answer to the consent request,
    // which may yet show an audit period: the move waits for it, the need kept.
    if (!s.consentTried) {
      return unchanged;
    }
    return { open: 'home', needed: first, sync: { path: '' } };
  }
  return { needed: first };
}

export interface AloneInput {
  /** Signing in to connect, on the "computer" tab. */
  signingIn: boolean;
  paneError: string;
  tab: Maybe<Tab>;
  paneShown: boolean;
  /** The pane is on a signed-out console page. */
  bare: boolean;
}

/** Whether the pane fills the window alone, without the sidebar. */
export function paneAlone({ signingIn, paneError, tab, paneShown, bare }: AloneInput): boolean {
  if (signingIn) {
    return paneError === '';
  }
  return bare && isConsoleTab(tab) && paneShown;
}

export interface WantInput {
  live: boolean;
  /** The palette, or a narrow window's account menu, lies over the pane's place. */
  covered: boolean;
  signingOut: boolean;
  /** Signing in to connect, on the "computer" tab. */
  signIn: boolean;
  paneError: string;
  tab: Maybe<Tab>;
  /** The console may show on the open tab (`consoleAllowed`). */
  consoleAllowed: boolean;
}

/** Whether the pane is wanted. The host opens the console from the agent's own status: not before. */
export function paneWanted(i: WantInput): boolean {
  const signIn = i.signIn && i.paneError === '';
  const onConsole = isConsoleTab(i.tab) && i.consoleAllowed;
  return i.live && !i.covered && !i.signingOut && (signIn || onConsole);
}

export interface SyncInput extends WantInput {
  /** The host has the pane. */
  embed: boolean;
  paneShown: boolean;
  paneTab: Maybe<Tab>;
  /** The pane element has a rectangle. */
  placed: boolean;
  /** The console page the sync was asked to open, if any. */
  path: Maybe<string>;
  /** The open tab's first page for the person (`tabPath`). */
  tabPage: string;
  /** The page the sign-in opens: the connect page, or the sign-out before it while held. */
  signInPage: string;
  lang: Lang;
}

/** What one pane sync does: nothing, hide the pane, or show it on a page (none: where it is). */
export type SyncPlan = { kind: 'nothing' } | { kind: 'hide' } | { kind: 'show'; path?: string };

/** The pane sync's decision, from the state at its start. */
export function syncPlan(i: SyncInput): SyncPlan {
  if (!i.embed) {
    return { kind: 'nothing' };
  }
  if (!paneWanted(i)) {
    return { kind: i.paneShown ? 'hide' : 'nothing' };
  }
  if (!i.placed || !i.tab) {
    return { kind: 'nothing' };
  }
  // The pane that shows this tab already keeps its page: the sign-in or a form may be half done.
  const kept = i.paneTab === i.tab;
  let page: string | undefined;
  if (i.signIn) {
    page = kept ? undefined : i.signInPage;
  } else {
    page = i.path ?? (kept ? undefined : i.tabPage);
  }
  if (page === undefined) {
    return { kind: 'show' };
  }
  // The console's home goes as it is; every other page carries the app's language.
  return { kind: 'show', path: page === '' ? '' : appLangPath(page, i.lang) };
}

export type PlaceholderCase = 'browser' | 'connect-first' | 'error' | 'skeleton';

/** What lies under the pane on a console tab. */
export function placeholderCase(i: {
  embed: boolean;
  consoleAllowed: boolean;
  paneError: string;
}): PlaceholderCase {
  if (!i.embed) {
    return 'browser';
  }
  if (!i.consoleAllowed) {
    return 'connect-first';
  }
  return i.paneError === '' ? 'skeleton' : 'error';
}

export const SIGNED_OUT_PAGES: readonly string[] = [
  '/login',
  '/mfa-challenge',
  '/signup',
  '/forgot-password',
  '/reset-password',
  '/first-owner',
  '/verify-email',
  '/change-password',
  '/join',
  '/use-app',
];

/** Whether a console path is one of the pages shown to nobody signed in. */
export function signedOutPage(path: string): boolean {
  const cut = cutPath(path);
  return SIGNED_OUT_PAGES.some((page) => cut === page || cut.startsWith(`${page}/`));
}

export type WatchAsk = 'notice' | 'not_synced' | 'no_notice' | 'ai';

/** What Turn on still asks of the person, if anything. */
export function watchAsks(watch: Maybe<Watch>): WatchAsk | undefined {
  if (!watch) {
    return undefined;
  }
  switch (watch.state) {
    case 'needs_notice':
      return 'notice';
    case 'not_synced':
      return 'not_synced';
    case 'no_notice':
      // A newer server names who publishes the notice: the outcome words it, nothing is asked.
      return watch.waiting_for ? undefined : 'no_notice';
  }
  return watch.ai?.held === true && watch.ai.is_owner === true ? 'ai' : undefined;
}

/** Whether the audit screen waits on someone else (the company, an owner). */
export function isWaiting(
  consent: Maybe<Pick<ConsentReply, 'consent' | 'notice_version'>>,
  status: Maybe<Pick<Status, 'watch'>>,
): boolean {
  const answer = consent?.consent ?? 'pending';
  if (answer === 'declined' || answer === 'withdrawn') {
    return false;
  }
  // Here a missing key counts as no notice, unlike in `screen`.
  if (consent?.notice_version == null && answer !== 'accepted' && answer !== 'paused') {
    return true;
  }
  const watch = status?.watch;
  return !!watch && (!!watch.waiting_for || watch.state === 'no_notice');
}

/** Whether the page asks again by itself: on the audit status while it waits on someone else. */
export function waitingNow(
  tab: Maybe<Tab>,
  which: Screen,
  consent: Maybe<Pick<ConsentReply, 'consent' | 'notice_version'>>,
  status: Maybe<Pick<Status, 'watch'>>,
): boolean {
  return tab !== 'settings' && which === 'audit' && isWaiting(consent, status);
}

/** Whether the pane left the onboarding form: after a submit it leaves or reloads elsewhere. */
export function onboardingMoved(previous: Maybe<string>, next: string): boolean {
  return !!previous && /\/onboarding(?:[/?#]|$)/.test(previous) && next !== previous;
}

/** The audit period's length when the journey does not say it. */
export const AUDIT_DAYS = 14;

/** A line of the page: its English key and the values of its placeholders. */
export interface Line {
  text: string;
  values: Record<string, string>;
}

/** "day {day} of {days}" of the audit period; none before it starts. */
export function auditDayLine(journey: Maybe<Journey>): Line | undefined {
  const day = journey?.audit_day;
  if (typeof day !== 'number' || !(day >= 1)) {
    return undefined;
  }
  const given = journey?.audit_days;
  const days = typeof given === 'number' && given > 0 ? given : AUDIT_DAYS;
  return {
    text: 'day {day} of {days}',
    values: { day: String(Math.min(day, days)), days: String(days) },
  };
}

export type WatchKind = 'none' | 'on' | 'paused' | 'off';

/** How recording goes. */
export function watching(capture: Maybe<Pick<Capture, 'state'>>): { kind: WatchKind; on: boolean } {
  switch (capture?.state ?? 'not_set_up') {
    case 'not_set_up':
      return { kind: 'none', on: false };
    case 'recording':
    case 'teach':
      return { kind: 'on', on: true };
    case 'paused':
    case 'snoozed':
      return { kind: 'paused', on: false };
    default:
      return { kind: 'off', on: false };
  }
}

export type AuditAction = 'pause' | 'snooze_1h' | 'stop' | 'resume' | 'start';

/**
 * The audit status screen's controls. Turn on ("start") is offered whenever recording is off: it
 * either starts or says what is missing, where a hidden button would read as doing nothing.
 */
export function auditActions(capture: Maybe<Pick<Capture, 'state'>>): AuditAction[] {
  switch (watching(capture).kind) {
    case 'on':
      return ['pause', 'snooze_1h', 'stop'];
    case 'paused':
      return ['resume', 'stop'];
    case 'off':
      return ['start', 'stop'];
    case 'none':
      return ['stop'];
  }
}

export type CaptureAction = 'resume' | 'personal_1h' | 'personal_24h' | 'pause' | 'snooze_1h';

/** The recording card's actions; never "pause" while nothing is recorded. */
export function captureActions(capture: Maybe<Pick<Capture, 'state'>>): CaptureAction[] {
  switch (capture?.state ?? 'not_set_up') {
    case 'not_set_up':
      return [];
    case 'paused':
    case 'snoozed':
      return ['resume', 'personal_1h', 'personal_24h'];
    case 'off':
      return ['personal_1h', 'personal_24h'];
    default:
      return ['pause', 'snooze_1h', 'personal_1h', 'personal_24h'];
  }
}

/** Whether the macOS Accessibility permission stands between the yes and recording. */
export function needsPermission(capture: Maybe<Pick<Capture, 'state' | 'reason'>>): boolean {
  return capture?.state === 'off' && capture.reason === 'needs_permission';
}

/** Why recording is off, keyed by the `Capture` reason code. */
export const REASONS: Readonly<Record<string, string>> = {
  needs_permission: 'Harlune needs your permission to see which app and window are in front.',
  missing_library:
    'This copy of Harlune is missing the part that reads the screen. Tell your administrator.',
  wrong_platform: 'Recording runs on macOS and Windows only.',
  observer_stopped: 'The screen observer stopped. Harlune restarts it on its own.',
  unavailable: 'The screen observer is not available on this computer.',
  simulator_refused: 'This copy of Harlune was set up for testing. Tell your administrator.',
  no_config: 'Your organization has not turned recording on for you yet.',
  config_expired: "Waiting for your organization's recording settings.",
  recording_disabled: 'Your organization has stopped recording for you.',
  notice_outdated: 'The privacy notice changed: read it again and answer.',
  kill_switch: 'Your organization stopped all recording for now.',
  participation_declined: 'You said no, so nothing is recorded.',
  participation_withdrawn: 'You withdrew, so nothing is recorded.',
  participation_pending: 'You have not answered yet, so nothing is recorded.',
  participation_paused: 'You paused your participation.',
};

/** The sentence for why recording is off, untranslated; none without a code. */
export function reasonWords(reason: Maybe<string>): Line | undefined {
  if (typeof reason !== 'string' || reason === '') {
    return undefined;
  }
  if (Object.prototype.hasOwnProperty.call(REASONS, reason)) {
    return { text: REASONS[reason], values: {} };
  }
  return { text: 'Why: {reason}', values: { reason: reason.replace(/_/g, ' ') } };
}

/** Today's count, untranslated, in the forms `lang` gives the two counts; none without a reply. */
export function todayWords(today: Maybe<WatchingToday>, lang: Lang): Line | undefined {
  if (!today) {
    return undefined;
  }
  const steps = today.steps ?? 0;
  if (steps === 0) {
    return { text: 'Nothing observed yet today.', values: {} };
  }
  const apps = today.apps ?? 0;
  const oneStep = pluralOf(lang, steps) === 'one';
  const oneApp = pluralOf(lang, apps) === 'one';
  const text = oneApp
    ? oneStep
      ? 'Today: {steps} step in {apps} app'
      : 'Today: {steps} steps in {apps} app'
    : oneStep
      ? 'Today: {steps} step in {apps} apps'
      : 'Today: {steps} steps in {apps} apps';
  return { text, values: { steps: String(steps), apps: String(apps) } };
}
