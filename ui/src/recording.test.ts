import { describe, expect, test } from 'vitest';
import { FR, hhmm } from './i18n';
import { REASONS } from './model';
import type { Watch } from './records';
import {
  BLOCKERS,
  aiFacts,
  aiNote,
  cohortArg,
  noteOpensInPane,
  readPermission,
  turnOnAsks,
  turnOnOutcome,
  watchingLine,
  type OutcomeInput,
} from './recording';

const ON = { state: 'recording' };
const OFF = { state: 'off' };
const PAUSED = { state: 'paused' };
const NONE = { state: 'not_set_up' };

const AGREEMENT_OWNER =
  'Your yes is recorded. Accept the data processing agreement in the console, then click Turn on again.';
const AGREEMENT_OTHER =
  'Your yes is recorded. Recording starts once your owner accepts the data processing agreement in the Harlune console. Ask them.';
const NO_NOTICE_OTHER =
  'Your owner has not published the privacy notice yet. Nothing can be recorded until they do and you agree. Ask them.';
const MAC =
  'One step left on this Mac: in System Settings, open Privacy & Security, then Accessibility, and turn on Harlune. Recording starts by itself.';
const NOT_READY =
  "Your yes is recorded, but your organization has not finished setting up recording (the data processing agreement). Your owner sees what is missing on the Harlune console's onboarding page.";
const NOT_STARTED =
  'Recording did not start. Run a check in Settings and send it to your administrator.';

const input = (over: Partial<OutcomeInput>): OutcomeInput => ({
  capture: OFF,
  watch: undefined,
  permission: undefined,
  ...over,
});

describe('turnOnOutcome, first match wins', () => {
  test.each<[string, OutcomeInput | undefined, object | undefined]>([
    ['1 no input', undefined, undefined],
    ['2 needs_notice', input({ watch: { state: 'needs_notice' } }), undefined],
    ['2 not_synced', input({ watch: { state: 'not_synced', waiting_for: { code: 'dpa' } } }), undefined],
    [
      '3 a known blocker for its fixer, with a path',
      input({ watch: { state: 'waiting', waiting_for: { code: 'dpa', you_can_fix: true, path: '/onboarding' } } }),
      { text: AGREEMENT_OWNER, path: '/onboarding', label: 'Accept the agreement' },
    ],
    [
      '3 a known blocker for anyone else: no button',
      input({ watch: { waiting_for: { code: 'dpa', you_can_fix: false, path: '/onboarding' } } }),
      { text: AGREEMENT_OTHER },
    ],
    [
      '3 an older server says audit_not_confirmed: the agreement',
      input({ watch: { waiting_for: { code: 'audit_not_confirmed', you_can_fix: true, path: '/onboarding' } } }),
      { text: AGREEMENT_OWNER, path: '/onboarding', label: 'Accept the agreement' },
    ],
    [
      '3 stopped has no button of its own',
      input({ watch: { waiting_for: { code: 'stopped', you_can_fix: true, path: '/computers' } } }),
      {
        text: 'An admin stopped recording for you. Turn it back on from Computers in the console.',
        path: '/computers',
        label: 'Open in browser',
      },
    ],
    [
      '3 an unknown code, fixable, with a path',
      input({ watch: { waiting_for: { code: 'billing', you_can_fix: true, path: '/billing', message: 'the plan ended' } } }),
      { text: 'Recording cannot start yet: {why}', values: { why: 'the plan ended' }, path: '/billing', label: 'Open in browser' },
    ],
    [
      '3 an unknown code without a message: the code in words',
      input({ watch: { waiting_for: { code: 'plan_ended' } } }),
      { text: 'Recording cannot start yet: {why}', values: { why: 'plan ended' } },
    ],
    [
      '3 a blocker that says nothing at all',
      input({ watch: { waiting_for: {} } }),
      { text: NOT_STARTED },
    ],
    [
      '3 a path that is not a console page gets no button',
      input({ watch: { waiting_for: { code: 'dpa', you_can_fix: true, path: 'https://evil.example/' } } }),
      { text: AGREEMENT_OWNER },
    ],
    [
      '3 no_notice with a waiting_for reads as its blocker',
      input({ watch: { state: 'no_notice', waiting_for: { code: 'no_notice', you_can_fix: false } } }),
      { text: NO_NOTICE_OTHER },
    ],
    ['4 no_notice', input({ watch: { state: 'no_notice' } }), { text: NO_NOTICE_OTHER }],
    ['5 the Mac permission', input({ capture: ON, permission: { needed: true, granted: false } }), { text: MAC }],
    ['5 granted is no step', input({ capture: ON, permission: { needed: true, granted: true } }), undefined],
    ['6 on', input({ capture: ON }), undefined],
    ['6 teach is on', input({ capture: { state: 'teach' } }), undefined],
    [
      '7 none',
      input({ capture: NONE }),
      {
        text: 'Recording is not set up on this computer. Restart Harlune; if this stays, run a check in Settings and send it to your administrator.',
      },
    ],
    ['7 no capture at all', input({ capture: undefined }), { text: expect.stringContaining('not set up') }],
    ['8 paused', input({ capture: PAUSED }), { text: 'Still paused: click Turn on again in a moment.' }],
    ['8 snoozed', input({ capture: { state: 'snoozed' } }), { text: 'Still paused: click Turn on again in a moment.' }],
    ['9 off for the permission', input({ capture: { state: 'off', reason: 'needs_permission' } }), { text: MAC }],
    ['10 no_config', input({ capture: { state: 'off', reason: 'no_config' } }), { text: NOT_READY }],
    ['10 config_expired', input({ capture: { state: 'off', reason: 'config_expired' } }), { text: NOT_READY }],
    ['10 recording_disabled', input({ capture: { state: 'off', reason: 'recording_disabled' } }), { text: NOT_READY }],
    [
      '11 another reason',
      input({ capture: { state: 'off', reason: 'kill_switch' } }),
      { text: 'Your organization stopped all recording for now.' },
    ],
    [
      '11 a reason unknown to the table',
      input({ capture: { state: 'off', reason: 'solar_flare' } }),
      { text: 'Why: {reason}', values: { reason: 'solar flare' } },
    ],
    ['12 off without a reason', input({ capture: OFF }), { text: NOT_STARTED }],
    ['an unknown state reads as off', input({ capture: { state: 'sideways' } }), { text: NOT_STARTED }],
  ])('%s', (_name, given, expected) => {
    const result = turnOnOutcome(given);
    if (expected === undefined) {
      expect(result).toBeUndefined();
    } else {
      expect(result).toEqual(expected);
    }
  });

  test('recording on after Turn on: no outcome, whatever the reply carried', () => {
    expect(turnOnOutcome(input({ capture: ON, watch: { state: 'ok' } }))).toBeUndefined();
  });

  test('a code named like a property of every object is no blocker', () => {
    const result = turnOnOutcome(input({ watch: { waiting_for: { code: 'constructor', you_can_fix: true, path: '/x' } } }));
    expect(result).toEqual({ text: 'Recording cannot start yet: {why}', values: { why: 'constructor' }, path: '/x', label: 'Open in browser' });
  });
});

describe('BLOCKERS per role', () => {
  test.each(Object.entries(BLOCKERS))('%s: the owner and everyone else', (code, blocker) => {
    const owner = turnOnOutcome(input({ watch: { waiting_for: { code, you_can_fix: true, path: '/p' } } }));
    const other = turnOnOutcome(input({ watch: { waiting_for: { code, you_can_fix: false, path: '/p' } } }));
    const missing = turnOnOutcome(input({ watch: { waiting_for: { code, path: '/p' } } }));
    expect(owner).toEqual({ text: blocker.owner, path: '/p', label: blocker.button ?? 'Open in browser' });
    expect(other).toEqual({ text: blocker.other });
    expect(missing).toEqual({ text: blocker.other });
  });

  test('every text has its French', () => {
    for (const blocker of Object.values(BLOCKERS)) {
      for (const text of [blocker.owner, blocker.other, blocker.button].filter(Boolean)) {
        expect(FR[text as string], text).toBeTruthy();
      }
    }
    for (const text of Object.values(REASONS)) {
      expect(FR[text], text).toBeTruthy();
    }
  });
});

describe('watchingLine', () => {
  const until = '2026-03-04T15:07:00Z';
  test.each([
    [ON, 'Recording your work: On', {}],
    [{ state: 'teach' }, 'Recording your work: On', {}],
    [PAUSED, 'Recording your work: Paused', {}],
    [{ state: 'snoozed', until: 'not a time' }, 'Recording your work: Paused', {}],
    [{ state: 'paused', until: '' }, 'Recording your work: Paused', {}],
    [NONE, 'Recording is not set up on this computer', {}],
    [undefined, 'Recording is not set up on this computer', {}],
    [OFF, 'Recording your work: Off', {}],
    [{ state: 'whatever' }, 'Recording your work: Off', {}],
  ])('%j', (capture, text, values) => {
    expect(watchingLine(capture, 'en')).toEqual({ text, values });
  });

  test('paused until a time reads the time of day', () => {
    const line = watchingLine({ state: 'snoozed', until }, 'en');
    expect(line.text).toBe('Paused until {time}');
    expect(line.values.time).toBe(hhmm(Date.parse(until), 'en'));
  });
});

const NOTICE: Watch = {
  state: 'needs_notice',
  notice_version: 7,
  notice_title: 'Acme notice',
  notice_body: '<b>not markup</b>',
};
const HELD = { held: true, is_owner: true, version: 4, providers: ['OpenAI'], categories: ['mail'] };

describe('turnOnAsks', () => {
  test.each<[string, Watch | undefined, unknown]>([
    ['no record', undefined, undefined],
    ['nothing asked', { state: 'waiting', waiting_for: { code: 'dpa' } }, undefined],
    ['not synced', { state: 'not_synced' }, { kind: 'not_synced' }],
    ['no notice, nobody named', { state: 'no_notice' }, { kind: 'no_notice' }],
    ['no notice, someone named: the outcome says it', { state: 'no_notice', waiting_for: { code: 'no_notice' } }, undefined],
    [
      'the notice',
      NOTICE,
      {
        kind: 'notice',
        notice: { title: 'Acme notice', version: '7', body: '<b>not markup</b>', others: [], cohortBox: false },
        ai: undefined,
        accept: 'Accept and turn on',
        args: { notice_version: 7 },
      },
    ],
    [
      'the notice with other computers and a team, and the held AI notice of an owner',
      { ...NOTICE, other_computers: ['pc-a', 'pc-b'], needs_cohort: true, ai: HELD },
      {
        kind: 'notice',
        notice: { title: 'Acme notice', version: '7', body: '<b>not markup</b>', others: ['pc-a', 'pc-b'], cohortBox: true },
        ai: { facts: aiFacts(HELD) },
        accept: 'Accept and turn on',
        args: { notice_version: 7, disclosure_version: 4 },
      },
    ],
    [
      'the AI notice alone',
      { state: 'ai_notice', ai: HELD },
      { kind: 'ai', notice: undefined, ai: { facts: aiFacts(HELD) }, accept: 'Accept the AI notice', args: { disclosure_version: 4 } },
    ],
    ['an AI notice held for someone else asks nothing', { ai: { ...HELD, is_owner: false } }, undefined],
    ['an unknown state asks nothing', { state: 'sideways' }, undefined],
  ])('%s', (_name, watch, expected) => {
    expect(turnOnAsks(watch)).toEqual(expected);
  });

  test('a thousand other computers are all named', () => {
    const names = Array.from({ length: 1000 }, (_, i) => `pc-${i}`);
    const asks = turnOnAsks({ ...NOTICE, other_computers: names });
    expect(asks?.kind === 'notice' && asks.notice?.others.length).toBe(1000);
  });
});

describe('the AI note and its facts', () => {
  test.each([
    [HELD, ['AI providers: {list}', 'Sent to them: {list}', "Version {v} of your organization's AI data-sharing notice."]],
    [{ version: 2, providers: [], categories: [] }, ["Version {v} of your organization's AI data-sharing notice."]],
    [{}, ["Version {v} of your organization's AI data-sharing notice."]],
  ])('%j', (ai, texts) => {
    expect(aiFacts(ai).map((l) => l.text)).toEqual(texts);
  });

  test.each<[string, Watch | undefined, object]>([
    ['no record: not the owner, review in the console', undefined, { owner: false }],
    ['the owner with a held notice accepts here', { ai: HELD }, { owner: true, accept: { ai: HELD, version: 4 } }],
    ['the owner, nothing held', { ai: { ...HELD, held: false } }, { owner: true }],
    ['the owner, no version to accept', { ai: { held: true, is_owner: true } }, { owner: true }],
    ['someone else', { ai: { ...HELD, is_owner: false } }, { owner: false }],
  ])('%s', (_name, watch, expected) => {
    expect(aiNote(watch)).toEqual(expected);
  });
});

describe('small rules', () => {
  test.each([
    [{ embed: true, auditing: true, allowed: true }, true],
    [{ embed: true, auditing: false, allowed: true }, false],
    [{ embed: true, auditing: true, allowed: false }, false],
    [{ embed: false, auditing: true, allowed: true }, false],
  ])('the note opens in the pane: %j', (where, inPane) => {
    expect(noteOpensInPane(where)).toBe(inPane);
  });

  test.each([
    ['', null],
    ['   ', null],
    [undefined, null],
    [null, null],
    [' accounting ', ' accounting '],
  ])('cohort %j', (text, arg) => {
    expect(cohortArg(text)).toBe(arg);
  });

  test.each([
    [{ needed: true, granted: false }, { needed: true, granted: false }],
    [{ needed: 'yes' }, {}],
    ['broken', undefined],
    [null, undefined],
  ])('permission %j', (value, read) => {
    expect(readPermission(value)).toEqual(read);
  });
});
