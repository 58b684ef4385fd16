import { describe, expect, it } from 'vitest';
import {
  readAppInfo,
  readCapture,
  readConsent,
  readJourney,
  readNeedsYou,
  readPendingLink,
  readStatus,
  readWatch,
  readWatchingToday,
} from './records';

const READERS = {
  readAppInfo,
  readCapture,
  readConsent,
  readJourney,
  readNeedsYou,
  readPendingLink,
  readStatus,
  readWatch,
  readWatchingToday,
};

describe.each(Object.entries(READERS))('%s', (_, read) => {
  it.each([
    ['undefined', undefined],
    ['null', null],
    ['a text', 'status'],
    ['a number', 7],
    ['a boolean', true],
    ['a list', [{ enrolled: true }]],
  ])('reads %s as nothing', (_, value) => {
    expect(read(value)).toBeUndefined();
  });

  it('never throws on a hostile object', () => {
    const hostile = Object.create(null) as Record<string, unknown>;
    hostile.enrolled = Symbol('x');
    hostile.capture = { state: { toString: null } };
    hostile.journey = [];
    expect(() => read(hostile)).not.toThrow();
  });
});

describe('readStatus', () => {
  it('keeps the fields of the right type and drops the rest', () => {
    expect(
      readStatus({
        enrolled: true,
        running: 'yes',
        connected: null,
        link_error: 'revoked',
        last_sync: 1765620000,
        computer: 42,
        capture: { state: 'recording', queued: 3, until: null, reason: 7 },
        ai_paused: false,
        watch: { state: 'needs_notice', notice_version: 4, other_computers: ['A', 1, 'B'] },
        dashboard_url: null,
        extra: { anything: true },
      }),
    ).toEqual({
      enrolled: true,
      link_error: 'revoked',
      last_sync: 1765620000,
      capture: { state: 'recording', queued: 3 },
      ai_paused: false,
      watch: { state: 'needs_notice', notice_version: 4, other_computers: ['A', 'B'] },
    });
  });

  it('reads a status that holds only enrolled', () => {
    expect(readStatus({ enrolled: true })).toEqual({ enrolled: true });
  });

  it('drops a capture without a state but keeps the status', () => {
    expect(readStatus({ enrolled: true, capture: { queued: 1 } })).toEqual({ enrolled: true });
  });

  it.each([Number.NaN, Number.POSITIVE_INFINITY])('drops a last sync of %s', (value) => {
    expect(readStatus({ last_sync: value })).toEqual({});
  });
});

describe('readCapture', () => {
  it.each([
    [
      { state: 'paused', until: '2026-12-13T13:00:00Z' },
      { state: 'paused', until: '2026-12-13T13:00:00Z' },
    ],
    [
      { state: 'off', reason: 'needs_permission', message: 'Allow it' },
      { state: 'off', reason: 'needs_permission', message: 'Allow it' },
    ],
    [{ state: 'recording', queued: 2.5 }, { state: 'recording' }],
    [{ state: 'recording', queued: -1 }, { state: 'recording' }],
    [
      { state: 'recording', queued: 0 },
      { state: 'recording', queued: 0 },
    ],
    [{ state: 3 }, undefined],
    [{}, undefined],
  ])('%j', (value, expected) => {
    expect(readCapture(value)).toEqual(expected);
  });
});

describe('readWatch', () => {
  it('reads what Turn on waits for and the AI notice', () => {
    expect(
      readWatch({
        state: 'no_notice',
        waiting_for: { code: 'dpa', you_can_fix: 'true', path: '/onboarding', message: 'Sign it' },
        ai: { held: true, is_owner: true, version: '2', providers: 'openai', categories: ['mail'] },
        needs_cohort: 1,
      }),
    ).toEqual({
      state: 'no_notice',
      waiting_for: { code: 'dpa', path: '/onboarding', message: 'Sign it' },
      ai: { held: true, is_owner: true, version: '2', categories: ['mail'] },
    });
  });

  it('drops a waiting_for that is not an object', () => {
    expect(readWatch({ state: 'no_notice', waiting_for: 'dpa' })).toEqual({ state: 'no_notice' });
  });
});

describe('readConsent', () => {
  it.each<[string, unknown, unknown]>([
    [
      'keeps a null notice version apart from a missing one',
      { notice_version: null },
      { notice_version: null },
    ],
    ['a missing notice version stays missing', { consent: 'none' }, { consent: 'none' }],
    ['a notice version as a number', { notice_version: 3 }, { notice_version: 3 }],
    ['drops a notice version of another type', { notice_version: { v: 3 } }, {}],
    [
      'reads ids given as numbers as texts',
      { person_id: 12, org_id: 'org_maple' },
      { person_id: '12', org_id: 'org_maple' },
    ],
    ['drops ids of another type', { person_id: true, org_id: null }, {}],
    [
      'reads the journey, dropping its wrong types',
      {
        journey: {
          locked: 'yes',
          door: 'transformation',
          state: 'production',
          audit_day: '3',
          audit_days: 14,
          kickoff_asked: false,
        },
      },
      {
        journey: {
          door: 'transformation',
          state: 'production',
          audit_days: 14,
          kickoff_asked: false,
        },
      },
    ],
    ['drops a journey that is not an object', { journey: 'locked' }, {}],
    [
      'keeps the texts of the notice and the people',
      {
        notice_title: 'Notice',
        notice_body: 'Body',
        org_name: 'Maple',
        person_name: 'Ada',
        language: 'fr',
        needs_cohort: true,
      },
      {
        notice_title: 'Notice',
        notice_body: 'Body',
        org_name: 'Maple',
        person_name: 'Ada',
        language: 'fr',
        needs_cohort: true,
      },
    ],
  ])('%s', (_, value, expected) => {
    expect(readConsent(value)).toEqual(expected);
  });
});

describe('readNeedsYou', () => {
  it.each<[unknown, unknown]>([
    [
      { inbox: 3, roles: ['owner'] },
      { inbox: 3, roles: ['owner'] },
    ],
    [{ inbox: -1, sign_in_codes: 1.5, approvals: '2' }, {}],
    [{ roles: 'owner', platform_admin: 'true', hq_org: true }, { hq_org: true }],
    [{ roles: ['member', null, 5, 'viewer'] }, { roles: ['member', 'viewer'] }],
  ])('%j', (value, expected) => {
    expect(readNeedsYou(value)).toEqual(expected);
  });
});

describe('readAppInfo', () => {
  it('reads the present host', () => {
    const info = {
      version: '0.1.74',
      os: 'windows',
      lang: 'fr',
      lang_chosen: false,
      autostart: true,
      notifications: true,
      updates: true,
      agent_down: false,
      server: 'https://api.example/api',
      features: ['embed'],
    };
    const { server: _server, ...read } = info;
    expect(readAppInfo(info)).toEqual(read);
  });

  it.each<[unknown, unknown]>([
    [{ features: 'embed' }, {}],
    [{ features: ['embed', 1, 'doctor'] }, { features: ['embed', 'doctor'] }],
    [{ pending_link: { host: 'maple.example' } }, { pending_link: { host: 'maple.example' } }],
    [{ pending_link: { host: 4 } }, { pending_link: {} }],
    [{ pending_link: 'maple.example' }, {}],
    [
      { link_refused: 'expired', computer: 'DESK-1' },
      { link_refused: 'expired', computer: 'DESK-1' },
    ],
    [{ lang_chosen: 'false', agent_down: 1 }, {}],
  ])('%j', (value, expected) => {
    expect(readAppInfo(value)).toEqual(expected);
  });
});

describe('readWatchingToday', () => {
  it.each<[unknown, unknown]>([
    [
      { steps: 120, apps: 4 },
      { steps: 120, apps: 4 },
    ],
    [{ steps: '120', apps: -4 }, {}],
  ])('%j', (value, expected) => {
    expect(readWatchingToday(value)).toEqual(expected);
  });
});
