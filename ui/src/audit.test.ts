import { describe, expect, test } from 'vitest';
import {
  auditCase,
  auditFacts,
  auditHeading,
  auditIntro,
  auditSubline,
  onboardingHint,
  oneAtATime,
} from './audit';
import { FR, PRIVACY_CONTACT, translate } from './i18n';

const DAY3 = { locked: true, audit_day: 3, audit_days: 14 };

describe('auditHeading', () => {
  test.each([
    [DAY3, { state: 'recording' }, "Recording for your company's audit: day 3 of 14"],
    [{ locked: true }, { state: 'recording' }, "Recording for your company's audit"],
    [undefined, { state: 'teach' }, "Recording for your company's audit"],
    [DAY3, { state: 'paused' }, 'Recording paused'],
    [DAY3, { state: 'snoozed', until: 'soon' }, 'Recording paused'],
    [DAY3, { state: 'off' }, 'Recording is not running on this computer'],
    [DAY3, { state: 'not_set_up' }, 'Recording is not running on this computer'],
    [DAY3, undefined, 'Recording is not running on this computer'],
  ])('%j %j', (journey, capture, heading) => {
    expect(auditHeading(journey, capture, 'en')).toBe(heading);
  });

  test('paused until a time', () => {
    expect(auditHeading(DAY3, { state: 'paused', until: '2026-03-04T15:07:00Z' }, 'en')).toMatch(
      /^Recording paused until \d\d:\d\d/,
    );
  });

  test('in French, the day is French too', () => {
    expect(auditHeading(DAY3, { state: 'recording' }, 'fr')).toBe(
      'Enregistrement pour l’audit de votre entreprise : jour 3 sur 14',
    );
  });
});

describe('the notice screen', () => {
  test.each([
    [DAY3, 'Acme is mapping how its work is done, with Harlune, for 14 days (day 3 of 14). If you accept, Harlune records your work on this computer from now on.'],
    [{ locked: true, audit_day: 2, audit_days: 30 }, 'Acme is mapping how its work is done, with Harlune, for 14 days (day 2 of 30). If you accept, Harlune records your work on this computer from now on.'],
    [{ locked: true }, 'Acme is mapping how its work is done, with Harlune, for 14 days. If you accept, Harlune records your work on this computer from now on.'],
  ])('%j', (journey, sentence) => {
    expect(auditIntro('Acme', journey, 'en')).toBe(sentence);
  });

  test('five facts, the last ending with the privacy contact, each in French', () => {
    const facts = auditFacts();
    expect(facts).toHaveLength(5);
    expect(facts[4].text.endsWith(`${PRIVACY_CONTACT}.`)).toBe(true);
    for (const fact of facts) {
      expect(FR[fact.lead], fact.lead).toBeTruthy();
      expect(translate('fr', fact.text)).not.toBe(fact.text);
    }
  });
});

describe('auditCase', () => {
  const CONNECTED = { connected: true };
  test.each([
    ['removed', { consent: 'accepted', notice_version: 1 }, { connected: false, link_error: 'revoked' }, 'removed'],
    ['declined', { consent: 'declined', notice_version: 1 }, CONNECTED, 'declined'],
    ['withdrawn', { consent: 'withdrawn', notice_version: null }, CONNECTED, 'declined'],
    ['no notice, no answer', { consent: 'pending', notice_version: null }, CONNECTED, 'no_notice'],
    ['no notice key, no answer', {}, CONNECTED, 'no_notice'],
    ['no consent at all', undefined, CONNECTED, 'no_notice'],
    ['accepted without a notice', { consent: 'accepted', notice_version: null }, CONNECTED, 'status'],
    ['paused', { consent: 'paused', notice_version: 2 }, CONNECTED, 'status'],
    ['a notice, not answered', { consent: 'pending', notice_version: 2 }, CONNECTED, 'status'],
  ])('%s', (_name, consent, status, expected) => {
    expect(auditCase(consent, status)).toBe(expected);
  });
});

describe('auditSubline', () => {
  const BEGINS = "Your yes is recorded. Recording starts here when your company's audit begins.";
  test.each([
    [{ state: 'recording' }, 'Work as usual. You can pause or stop at any time.'],
    [{ state: 'off', reason: 'no_config' }, BEGINS],
    [{ state: 'off', reason: 'kill_switch' }, 'Your organization stopped all recording for now.'],
    [{ state: 'off', reason: 'odd_one' }, 'Why: {reason}'],
    [{ state: 'off' }, BEGINS],
    [{ state: 'paused' }, BEGINS],
    [undefined, BEGINS],
  ])('%j', (capture, text) => {
    expect(auditSubline(capture).text).toBe(text);
  });
});

describe('onboardingHint', () => {
  test.each([
    [['owner'], true, true, 'Accept the data processing agreement in Onboarding: it is'],
    [['admin'], true, false, 'Accept the data processing agreement in Onboarding on the web'],
    [['owner'], false, true, undefined],
    [['member'], true, true, undefined],
    [undefined, true, true, undefined],
  ])('%j waiting %s embed %s', (roles, waiting, embed, start) => {
    const hint = onboardingHint({ roles, waiting, embed });
    if (start === undefined) {
      expect(hint).toBeUndefined();
    } else {
      expect(hint?.startsWith(start)).toBe(true);
    }
  });
});

describe('oneAtATime', () => {
  test('a call while one runs gets that one; a later call runs again', async () => {
    let runs = 0;
    let finish: () => void = () => {};
    const once = oneAtATime(() => {
      runs += 1;
      return new Promise<void>((resolve) => (finish = resolve));
    });
    const first = once();
    const second = once();
    expect(second).toBe(first);
    expect(runs).toBe(1);
    finish();
    await first;
    const third = once();
    expect(third).not.toBe(first);
    expect(runs).toBe(2);
    finish();
    await third;
  });

  test('a failing run lets the next call run', async () => {
    let runs = 0;
    const once = oneAtATime(() => {
      runs += 1;
      return Promise.reject(new Error('down'));
    });
    await expect(once()).rejects.toThrow('down');
    await expect(once()).rejects.toThrow('down');
    expect(runs).toBe(2);
  });
});
