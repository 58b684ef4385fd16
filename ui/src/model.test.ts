import { describe, expect, it } from 'vitest';
import {
  auditActions,
  auditDayLine,
  auditLanding,
  captureActions,
  computerFirst,
  consoleAllowed,
  decideTab,
  firstTab,
  isAuditLocked,
  isWaiting,
  needsPermission,
  onboardingMoved,
  onboardingSubmitted,
  paneAlone,
  placesKnown,
  screen,
  sessionScreen,
  signedOutPage,
  waitingNow,
  watchAsks,
  type AloneInput,
  type Screen,
  type ScreenInput,
  type TabContext,
  type TabState,
} from './model';
import type { ConsentReply, Journey, Status, Watch } from './records';

const NO_EXTRAS = { platformAdmin: false, hqOrg: false };
const LOCKED: Journey = { locked: true };
const OPEN: Journey = { locked: false };
const connected: Status = { enrolled: true, connected: true };
const removed: Status = { enrolled: true, connected: false, link_error: 'revoked' };

describe('isAuditLocked', () => {
  it.each<[string, Journey | undefined, boolean]>([
    ['no journey', undefined, false],
    ['locked true', { locked: true }, true],
    [
      'locked false wins over a transformation door',
      { locked: false, door: 'transformation', state: 'qualification' },
      false,
    ],
    [
      'locked true wins over production',
      { locked: true, door: 'transformation', state: 'production' },
      true,
    ],
    ['transformation before production', { door: 'transformation', state: 'qualification' }, true],
    ['transformation without a state', { door: 'transformation' }, true],
    ['transformation in production', { door: 'transformation', state: 'production' }, false],
    ['the platform door', { door: 'platform', state: 'qualification' }, false],
  ])('%s', (_, journey, locked) => {
    expect(isAuditLocked(journey)).toBe(locked);
  });
});

describe('screen', () => {
  const base: ScreenInput = {
    status: connected,
    consent: undefined,
    agentDown: false,
    reread: false,
  };
  const consent = (c: ConsentReply): ScreenInput => ({ ...base, consent: c });
  it.each<[string, ScreenInput, Screen]>([
    ['agent down while connected', { ...base, agentDown: true }, 'down'],
    ['agent down before any status', { ...base, status: undefined, agentDown: true }, 'down'],
    ['no status', { ...base, status: undefined }, 'starting'],
    ['not enrolled', { ...base, status: { enrolled: false } }, 'enrol'],
    ['enrolled missing', { ...base, status: {} }, 'enrol'],
    ['no consent reply', base, 'home'],
    ['unanswered with a notice', consent({ consent: 'pending', notice_version: 3 }), 'consent'],
    ['never asked, no consent key', consent({ notice_version: '2' }), 'consent'],
    ['a key-less notice version counts as published', consent({ consent: 'none' }), 'consent'],
    ['no notice published', consent({ consent: 'none', notice_version: null }), 'home'],
    ['answered', consent({ consent: 'declined', notice_version: 3 }), 'home'],
    [
      'reread outside the audit period',
      { ...consent({ consent: 'accepted', notice_version: 3 }), reread: true },
      'home',
    ],
    [
      'locked and unanswered',
      consent({ consent: 'pending', notice_version: 1, journey: LOCKED }),
      'audit_notice',
    ],
    [
      'locked, unanswered, no notice',
      consent({ consent: 'pending', notice_version: null, journey: LOCKED }),
      'audit',
    ],
    [
      'locked and answered',
      consent({ consent: 'accepted', notice_version: 1, journey: LOCKED }),
      'audit',
    ],
    [
      'locked, answered, reread',
      { ...consent({ consent: 'withdrawn', notice_version: 1, journey: LOCKED }), reread: true },
      'audit_notice',
    ],
    [
      'locked, accepted, reread but no notice',
      { ...consent({ consent: 'accepted', notice_version: null, journey: LOCKED }), reread: true },
      'audit',
    ],
    ['journey open', consent({ consent: 'pending', notice_version: 1, journey: OPEN }), 'consent'],
  ])('%s', (_, input, expected) => {
    expect(screen(input)).toBe(expected);
  });
});

describe('sessionScreen', () => {
  it.each<[Screen, { locked: boolean } | undefined, Screen]>([
    ['home', undefined, 'home'],
    ['audit', undefined, 'audit'],
    ['home', { locked: true }, 'audit'],
    ['consent', { locked: true }, 'audit'],
    ['audit_notice', { locked: true }, 'audit_notice'],
    ['audit', { locked: true }, 'audit'],
    ['audit', { locked: false }, 'home'],
    ['audit_notice', { locked: false }, 'home'],
    ['consent', { locked: false }, 'consent'],
    ['home', { locked: false }, 'home'],
    ['enrol', { locked: true }, 'enrol'],
    ['starting', { locked: true }, 'starting'],
    ['down', { locked: false }, 'down'],
  ])('%s with session %j', (which, session, expected) => {
    expect(sessionScreen(which, session)).toBe(expected);
  });
});

describe('placesKnown', () => {
  it.each([
    [false, true, true, false],
    [true, false, false, false],
    [true, true, false, true],
    [true, false, true, true],
  ])('connected %s, consent tried %s, session %s: %s', (c, tried, session, known) => {
    expect(placesKnown({ connected: c, consentTried: tried, sessionKnown: session })).toBe(known);
  });
});

describe('computerFirst and firstTab', () => {
  it.each<[Screen, Status | undefined, boolean, string | undefined]>([
    ['starting', undefined, false, undefined],
    ['enrol', { enrolled: false }, true, 'computer'],
    ['consent', connected, true, 'computer'],
    ['down', connected, true, 'computer'],
    ['audit_notice', connected, true, 'computer'],
    ['audit', connected, true, 'computer'],
    ['home', connected, false, 'home'],
    ['home', removed, true, 'computer'],
    ['home', { enrolled: true, connected: false, link_error: 'offline' }, false, 'home'],
    ['home', { enrolled: true, connected: true, link_error: 'revoked' }, false, 'home'],
  ])('%s, status %j', (which, status, first, tab) => {
    expect(computerFirst(which, status)).toBe(first);
    expect(firstTab(which, status)).toBe(tab);
  });
});

describe('onboardingSubmitted', () => {
  it.each<[Journey | undefined, boolean]>([
    [undefined, false],
    [{ kickoff_asked: true }, true],
    [{ kickoff_asked: false, door: 'transformation', state: 'production' }, false],
    [{ door: 'transformation', state: 'kickoff' }, true],
    [{ door: 'transformation', state: 'qualification' }, false],
    [{ door: 'transformation' }, false],
    [{ door: 'transformation', state: '' }, false],
    [{ door: 'platform', state: 'kickoff' }, false],
  ])('%j: %s', (journey, sent) => {
    expect(onboardingSubmitted(journey)).toBe(sent);
  });
});

describe('auditLanding', () => {
  const notSent: Journey = { door: 'transformation', state: 'qualification' };
  it.each<[string, string[] | undefined, Journey, boolean, string]>([
    ['an owner before the form is sent', ['owner'], notSent, true, 'onboarding'],
    ['an admin before the form is sent', ['member', 'admin'], notSent, true, 'onboarding'],
    ['an owner without the pane', ['owner'], notSent, false, 'computer'],
    ['an owner after the form is sent', ['owner'], { kickoff_asked: true }, true, 'computer'],
    ['an approver', ['approver'], notSent, true, 'computer'],
    ['unknown roles', undefined, notSent, true, 'computer'],
  ])('%s', (_, roles, journey, embed, tab) => {
    expect(auditLanding({ roles, journey, embed })).toBe(tab);
  });
});

describe('consoleAllowed', () => {
  it.each<[string, Screen, Status | undefined, string, string[], boolean]>([
    ['no status', 'starting', undefined, 'home', ['owner'], false],
    ['not connected', 'enrol', { enrolled: false }, 'home', ['owner'], false],
    ['connected home', 'home', connected, 'work', ['owner'], true],
    ['a removed computer', 'home', removed, 'work', ['owner'], false],
    ['a notice to answer', 'consent', connected, 'work', ['owner'], false],
    ['audit, an owner on onboarding', 'audit', connected, 'onboarding', ['owner'], true],
    ['audit, a member on onboarding', 'audit', connected, 'onboarding', ['member'], false],
    ['audit, anyone on the account', 'audit_notice', connected, 'account', ['viewer'], true],
    ['audit, a page the pane went to', 'audit', connected, 'console', ['member'], true],
    ['audit, work stays closed', 'audit', connected, 'work', ['owner'], false],
  ])('%s', (_, which, status, tab, roles, allowed) => {
    expect(consoleAllowed({ screen: which, status, tab, roles, extras: NO_EXTRAS })).toBe(allowed);
  });

  it('lets a platform admin keep the operator places during the audit period', () => {
    const input = {
      screen: 'audit' as const,
      status: connected,
      tab: 'platform/orgs',
      roles: ['owner'],
    };
    expect(consoleAllowed({ ...input, extras: { platformAdmin: true, hqOrg: false } })).toBe(true);
    expect(consoleAllowed({ ...input, extras: NO_EXTRAS })).toBe(false);
  });
});

describe('decideTab', () => {
  const state = (s: Partial<TabState>): TabState => ({
    status: connected,
    consent: undefined,
    tab: undefined,
    needed: false,
    consentTried: true,
    ...s,
  });
  const ctx = (c: Partial<TabContext>): TabContext => ({
    screen: 'home',
    embed: true,
    roles: ['owner'],
    extras: NO_EXTRAS,
    ...c,
  });
  const noForm: Journey = { locked: true, door: 'transformation', state: 'qualification' };

  it.each<[string, TabState, TabContext, ReturnType<typeof decideTab>]>([
    [
      'starting changes nothing',
      state({ status: undefined, needed: true }),
      ctx({ screen: 'starting' }),
      { needed: true },
    ],
    ['waits for the consent', state({ consentTried: false }), ctx({}), { needed: false }],
    [
      'does not wait for the consent when the agent is down',
      state({ consentTried: false }),
      ctx({ screen: 'down' }),
      { open: 'computer', needed: true, sync: {} },
    ],
    [
      'opens the console home',
      state({}),
      ctx({}),
      { open: 'home', needed: false, sync: { path: '' } },
    ],
    [
      'opens the computer without the pane',
      state({}),
      ctx({ embed: false }),
      { open: 'computer', needed: false, sync: {} },
    ],
    [
      'opens the computer when it comes first',
      state({ status: removed }),
      ctx({}),
      { open: 'computer', needed: true, sync: {} },
    ],
    [
      'lands an owner on the onboarding form in the audit period',
      state({ consent: { journey: noForm } }),
      ctx({ screen: 'audit' }),
      { open: 'onboarding', needed: true, sync: { path: '/onboarding' } },
    ],
    [
      'lands a member on the computer in the audit period',
      state({ consent: { journey: noForm } }),
      ctx({ screen: 'audit_notice', roles: ['member'] }),
      { open: 'computer', needed: true, sync: {} },
    ],
    [
      'moves to the computer when a need starts on a console tab',
      state({ tab: 'work' }),
      ctx({ screen: 'consent' }),
      { open: 'computer', needed: true, sync: {} },
    ],
    [
      'does not move again while the need lasts',
      state({ tab: 'work', needed: true }),
      ctx({ screen: 'consent' }),
      { needed: true },
    ],
    [
      'moves every time in the audit period',
      state({ tab: 'work', needed: true }),
      ctx({ screen: 'audit' }),
      { open: 'computer', needed: true, sync: {} },
    ],
    [
      'stays on an allowed tab in the audit period',
      state({ tab: 'onboarding', needed: true }),
      ctx({ screen: 'audit' }),
      { needed: true },
    ],
    [
      'stays on settings when a need starts',
      state({ tab: 'settings' }),
      ctx({ screen: 'consent' }),
      { needed: true },
    ],
    [
      'moves on to the console home once the need ends',
      state({ tab: 'computer', needed: true }),
      ctx({}),
      { open: 'home', needed: false, sync: { path: '' } },
    ],
    [
      'waits for the consent before it moves on to the console home',
      state({ tab: 'computer', needed: true, consentTried: false }),
      ctx({}),
      { needed: true },
    ],
    [
      'stays on the computer without the pane',
      state({ tab: 'computer', needed: true }),
      ctx({ embed: false }),
      { needed: false },
    ],
    [
      'stays on the computer when it was not needed',
      state({ tab: 'computer', needed: false }),
      ctx({}),
      { needed: false },
    ],
  ])('%s', (_, s, c, decision) => {
    expect(decideTab(s, c)).toEqual(decision);
  });

  it('moves to the computer once per need, and again when a new need starts', () => {
    // A notice arrives while the console shows: one move; the person goes back to a console tab.
    let s = state({ tab: 'work' });
    const consent = ctx({ screen: 'consent' });
    let d = decideTab(s, consent);
    expect(d.open).toBe('computer');
    s = { ...s, tab: 'work', needed: d.needed };
    expect(decideTab(s, consent).open).toBeUndefined();
    // The need ends, then starts anew.
    d = decideTab(s, ctx({}));
    s = { ...s, needed: d.needed };
    expect(decideTab(s, consent).open).toBe('computer');
  });
});

describe('paneAlone', () => {
  const base: AloneInput = {
    signingIn: false,
    paneError: '',
    tab: 'work',
    paneShown: true,
    bare: true,
  };
  it.each<[string, Partial<AloneInput>, boolean]>([
    ['signing in', { signingIn: true, bare: false, paneShown: false }, true],
    ['signing in after a pane error', { signingIn: true, paneError: '[network] down' }, false],
    ['a signed-out page on a console tab', {}, true],
    ['a signed-in page', { bare: false }, false],
    ['the pane hidden', { paneShown: false }, false],
    ['an app tab', { tab: 'settings' }, false],
    ['no tab', { tab: undefined }, false],
  ])('%s', (_, change, alone) => {
    expect(paneAlone({ ...base, ...change })).toBe(alone);
  });
});

describe('signedOutPage', () => {
  it.each([
    ['/login', true],
    ['/login?next=%2Fwork', true],
    ['/login#top', true],
    ['/login/', true],
    ['/join', true],
    ['/join/abc/def', true],
    ['/use-app?x=1', true],
    ['/mfa-challenge', true],
    ['/loginx', false],
    ['/login-help', false],
    ['/account/login', false],
    ['', false],
    ['/work', false],
  ])('%s: %s', (path, out) => {
    expect(signedOutPage(path)).toBe(out);
  });
});

describe('watchAsks', () => {
  it.each<[string, Watch | undefined, string | undefined]>([
    ['no record', undefined, undefined],
    ['a notice to read', { state: 'needs_notice', ai: { held: true, is_owner: true } }, 'notice'],
    ['not synced', { state: 'not_synced' }, 'not_synced'],
    ['no notice', { state: 'no_notice' }, 'no_notice'],
    [
      'no notice, but someone publishes it',
      { state: 'no_notice', waiting_for: { code: 'dpa' } },
      undefined,
    ],
    [
      'a held AI notice for the owner',
      { state: 'ready', ai: { held: true, is_owner: true } },
      'ai',
    ],
    ['a held AI notice for someone else', { ai: { held: true, is_owner: false } }, undefined],
    ['an AI notice not held', { ai: { held: false, is_owner: true } }, undefined],
    ['nothing to ask', { state: 'ready' }, undefined],
  ])('%s', (_, watch, ask) => {
    expect(watchAsks(watch)).toBe(ask);
  });
});

describe('isWaiting', () => {
  const waitingStatus: Status = { enrolled: true, watch: { waiting_for: { code: 'dpa' } } };
  it.each<[string, ConsentReply | undefined, Status | undefined, boolean]>([
    ['declined', { consent: 'declined', notice_version: null }, waitingStatus, false],
    ['withdrawn', { consent: 'withdrawn' }, waitingStatus, false],
    ['no notice, never asked', { consent: 'pending', notice_version: null }, connected, true],
    ['a missing notice key counts as no notice', { consent: 'none' }, connected, true],
    ['no consent reply at all', undefined, undefined, true],
    ['no notice, but accepted', { consent: 'accepted', notice_version: null }, connected, false],
    ['no notice, but paused', { consent: 'paused' }, connected, false],
    [
      'accepted, waiting for the company',
      { consent: 'accepted', notice_version: 1 },
      waitingStatus,
      true,
    ],
    [
      'accepted, the notice not published',
      { consent: 'accepted', notice_version: 1 },
      { watch: { state: 'no_notice' } },
      true,
    ],
    [
      'accepted, nothing waits',
      { consent: 'accepted', notice_version: 1 },
      { watch: { state: 'ready' } },
      false,
    ],
    ['a notice to answer', { consent: 'pending', notice_version: 1 }, connected, false],
  ])('%s', (_, consent, status, waiting) => {
    expect(isWaiting(consent, status)).toBe(waiting);
  });

  it.each<[string | undefined, Screen, boolean]>([
    ['computer', 'audit', true],
    ['settings', 'audit', false],
    ['computer', 'audit_notice', false],
  ])('asks again by itself on tab %s, screen %s: %s', (tab, which, asks) => {
    expect(waitingNow(tab, which, { consent: 'pending', notice_version: null }, connected)).toBe(
      asks,
    );
  });
});

describe('onboardingMoved', () => {
  it.each<[string | undefined, string, boolean]>([
    [undefined, '/work', false],
    ['/onboarding', '/onboarding?step=2', true],
    ['/onboarding?step=1', '/work', true],
    ['/onboarding/', '/onboarding/done', true],
    ['/onboarding#form', '/', true],
    ['/onboarding', '/onboarding', false],
    ['/onboarding-help', '/work', false],
    ['/work', '/onboarding', false],
    ['', '/work', false],
  ])('%s then %s: %s', (previous, next, moved) => {
    expect(onboardingMoved(previous, next)).toBe(moved);
  });
});

describe('auditDayLine', () => {
  it.each<[Journey | undefined, [string, string] | undefined]>([
    [undefined, undefined],
    [{ audit_day: 0 }, undefined],
    [{ audit_day: 0.5, audit_days: 10 }, undefined],
    [{}, undefined],
    [{ audit_day: 1 }, ['1', '14']],
    [{ audit_day: 3, audit_days: 10 }, ['3', '10']],
    [{ audit_day: 20 }, ['14', '14']],
    [{ audit_day: 12, audit_days: 10 }, ['10', '10']],
    [{ audit_day: 5, audit_days: 0 }, ['5', '14']],
    [{ audit_day: 5, audit_days: -3 }, ['5', '14']],
  ])('%j', (journey, line) => {
    const got = auditDayLine(journey);
    expect(got && [got.values.day, got.values.days]).toEqual(line);
    if (got) {
      expect(got.text).toBe('day {day} of {days}');
    }
  });
});

describe('recording controls', () => {
  it.each<[string | undefined, string[], string[]]>([
    [undefined, ['stop'], []],
    ['not_set_up', ['stop'], []],
    [
      'recording',
      ['pause', 'snooze_1h', 'stop'],
      ['pause', 'snooze_1h', 'personal_1h', 'personal_24h'],
    ],
    [
      'teach',
      ['pause', 'snooze_1h', 'stop'],
      ['pause', 'snooze_1h', 'personal_1h', 'personal_24h'],
    ],
    ['paused', ['resume', 'stop'], ['resume', 'personal_1h', 'personal_24h']],
    ['snoozed', ['resume', 'stop'], ['resume', 'personal_1h', 'personal_24h']],
    ['off', ['start', 'stop'], ['personal_1h', 'personal_24h']],
  ])('capture state %s', (state, audit, card) => {
    const capture = state === undefined ? undefined : { state };
    expect(auditActions(capture)).toEqual(audit);
    expect(captureActions(capture)).toEqual(card);
  });

  it('offers Turn on for a state it does not know, whatever the reason', () => {
    expect(auditActions({ state: 'blocked' })).toEqual(['start', 'stop']);
  });
});

describe('needsPermission', () => {
  it.each([
    [{ state: 'off', reason: 'needs_permission' }, true],
    [{ state: 'off', reason: 'policy' }, false],
    [{ state: 'off' }, false],
    [{ state: 'paused', reason: 'needs_permission' }, false],
    [undefined, false],
  ])('%j: %s', (capture, needs) => {
    expect(needsPermission(capture)).toBe(needs);
  });
});
