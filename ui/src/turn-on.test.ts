// @vitest-environment happy-dom
// Turn on, Accept, Stop and asking again, against a scripted host, drawn in the real window.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { act } from './act';
import { onConsoleNav } from './events';
import { recheck, recheckIfWaiting } from './recheck';
import type { Lang } from './i18n';
import { state, update } from './state';
import { host, never } from './testing/fake-bridge';
import { freshWindow, settle } from './testing/window';
import { acceptAudit, control, turnOn } from './turn-on';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

const LOCKED = { locked: true, audit_day: 2, audit_days: 14 };
const ON = { enrolled: true, connected: true, running: true, capture: { state: 'recording' } };
const OFF = { enrolled: true, connected: true, running: true, capture: { state: 'off', reason: 'no_config' } };
const PAUSED = { enrolled: true, connected: true, running: true, capture: { state: 'paused' } };

let app: HTMLElement;

beforeEach(() => {
  app = freshWindow();
  host.onAgent('consent', () => state.consent ?? {});
  host.onAgent('watching_today', () => ({ steps: 12, apps: 3 }));
  host.onAgent('needs_you', () => ({ roles: ['member'] }));
  host.on('app_info', () => ({}));
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

const text = () => app.querySelector('main')?.textContent ?? '';
const buttons = () => [...app.querySelectorAll('main button')].map((b) => b.textContent);
function click(label: string): void {
  const found = [...app.querySelectorAll<HTMLButtonElement>('main button')].find(
    (b) => b.textContent === label,
  );
  if (!found) {
    throw new Error(`no button ${label} among ${buttons().join(', ')}`);
  }
  found.click();
}

function show(status: object, consent: object = { consent: 'accepted', notice_version: 1 }): void {
  update({ status, live: true, consentTried: true, consent, tab: 'computer', info: { features: [] } });
}

describe('the recording card per kind', () => {
  test.each([
    [ON, 'Recording your work: On', ['Turn off', 'Pause for 1 hour', 'Mark the last hour as personal', 'Mark the last 24 hours as personal', 'See what was recorded']],
    [PAUSED, 'Recording your work: Paused', ['Turn on', 'Mark the last hour as personal', 'Mark the last 24 hours as personal', 'See what was recorded']],
    [OFF, 'Recording your work: Off', ['Turn on', 'Mark the last hour as personal', 'Mark the last 24 hours as personal', 'See what was recorded']],
    [{ enrolled: true, connected: true, capture: { state: 'not_set_up' } }, 'Recording is not set up on this computer', []],
  ])('%j', (status, heading, labels) => {
    state.today = { steps: 12, apps: 3 };
    show(status);
    expect(app.querySelector('.recording-card h2')?.textContent).toBe(heading);
    const inCard = [...app.querySelectorAll('.recording-card button')].map((b) => b.textContent);
    expect(inCard).toEqual(labels);
    const none = heading.includes('not set up');
    expect(text().includes('Today: 12 steps in 3 apps')).toBe(!none);
  });

  test.each<[Lang, number, string]>([
    ['en', 1, '1 event waiting to upload'],
    ['en', 2, '2 events waiting to upload'],
    ['fr', 1, '1 événement en attente de téléversement'],
    ['fr', 2, '2 événements en attente de téléversement'],
  ])('queued events in %s: %i', (lang, queued, line) => {
    state.lang = lang;
    show({ ...ON, capture: { state: 'recording', queued } });
    expect(app.querySelector('.recording-card .small.muted')?.textContent).toBe(line);
  });

  test('queued events, the message as sent, and the answered line', () => {
    show(
      { ...ON, capture: { state: 'recording', queued: 5, message: '<i>plain</i>' } },
      { consent: 'accepted' },
    );
    expect(text()).toContain('5 events waiting to upload');
    expect(app.querySelector('.recording-card i')).toBeNull();
    expect(text()).toContain('<i>plain</i>');
    expect(text()).toContain('You said yes. Recording is on, and you can pause or stop at any time.');
  });

  test.each([
    ['the AI note alone: the owner accepts there', OFF, undefined, 1],
    ['asked below as well: one button for one notice', OFF, { state: 'ai_notice', ai: { held: true, is_owner: true, version: 2, providers: ['Alpha'] } }, 1],
    ['recording on: the note holds the button', ON, { state: 'ai_notice', ai: { held: true, is_owner: true, version: 2 } }, 1],
  ])('%s', (_name, status, watch, count) => {
    state.watch = watch ?? { ai: { held: true, is_owner: true, version: 2 } };
    show({ ...status, ai_paused: true });
    expect(buttons().filter((b) => b === 'Accept the AI notice')).toHaveLength(count);
    expect(text()).toContain('Your AI team is paused until you accept the updated notice');
  });

  test('the AI note without a watch record: the non-owner wording and Review & accept', () => {
    show({ ...ON, ai_paused: true });
    expect(text()).toContain('Your AI team is paused until your owner accepts the updated AI notice');
    expect(buttons()).toContain('Review & accept');
  });
});

describe('Turn on', () => {
  test('asked the notice: inline, no outcome note; Accept and turn on sends the version and team', async () => {
    let started = false;
    host.onAgent('watch_start', (args) => {
      if (args.notice_version === 3) {
        started = true;
        return { watch: null, permission: { needed: false } };
      }
      return {
        watch: {
          state: 'needs_notice',
          notice_version: 3,
          notice_title: 'Acme',
          notice_body: 'Body\nline two',
          needs_cohort: true,
          other_computers: ['old-pc'],
        },
      };
    });
    host.onAgent('status', () => (started ? ON : OFF));
    show(OFF);
    click('Turn on');
    await settle();
    await settle();
    expect(state.turnOn).toBeUndefined();
    expect(app.querySelector('.turn-on-note')).toBeNull();
    expect(text()).toContain('Acme · version 3');
    expect(text()).toContain('Your yes moves to this computer from: old-pc. Recording stops there.');
    const box = app.querySelector<HTMLInputElement>('#cohort');
    expect(box?.maxLength).toBe(80);
    (box as HTMLInputElement).value = 'accounting';
    click('Accept and turn on');
    await settle();
    await settle();
    const sent = host.callsOf('agent').filter((c) => c.args.cmd === 'watch_start');
    expect(sent.map((c) => c.args.args)).toEqual([{}, { notice_version: 3, cohort: 'accounting' }]);
    expect(state.watch).toBeUndefined();
    expect(app.querySelector('.recording-card h2')?.textContent).toBe('Recording your work: On');
  });

  test('Not now forgets the ask', async () => {
    host.onAgent('watch_start', () => ({ watch: { state: 'not_synced' } }));
    host.onAgent('status', () => OFF);
    show(OFF);
    click('Turn on');
    await settle();
    await settle();
    expect(buttons()).toContain('Try again');
    update({ watch: { state: 'needs_notice', notice_version: 1 } });
    click('Not now');
    expect(state.watch).toBeUndefined();
    expect(buttons()).toContain('Turn on');
  });

  test.each([
    [true, 'Accept the agreement', 1],
    [false, undefined, 0],
  ])('the agreement held, fixable %s', async (fixer, label, opened) => {
    host.onAgent('watch_start', () => ({
      watch: { state: 'waiting', waiting_for: { code: 'dpa', you_can_fix: fixer, path: '/onboarding' } },
    }));
    host.onAgent('status', () => OFF);
    host.on('open_dashboard', () => null);
    show(OFF);
    click('Turn on');
    await settle();
    await settle();
    const note = app.querySelector('.turn-on-note');
    expect(note?.getAttribute('role')).toBe('status');
    if (label) {
      click(label);
      await settle();
    }
    expect(host.callsOf('open_dashboard').map((c) => c.args)).toEqual(
      opened ? [{ path: '/onboarding' }] : [],
    );
  });

  test('a failing request ends the act and keeps what was kept', async () => {
    host.onAgent('watch_start', () => ({ watch: { state: 'needs_notice', notice_version: 2 } }));
    host.onAgent('status', () => {
      throw new Error('[network] the server is down');
    });
    show(OFF);
    await act(() => turnOn());
    expect(state.watch).toEqual({ state: 'needs_notice', notice_version: 2 });
    expect(state.error).toBe('[network] the server is down');
  });

  test.each(['pause', 'snooze_1h', 'personal_1h', 'personal_24h'] as const)(
    '%s, then the status and the count',
    async (cmd) => {
      host.onAgent(cmd, () => ({}));
      host.onAgent('status', () => PAUSED);
      show(ON);
      await act(() => control(cmd));
      expect(host.agentCalls()).toEqual([cmd, 'status', 'watching_today']);
      expect(state.status).toEqual(PAUSED);
    },
  );
});

describe('the audit period', () => {
  const PENDING = { consent: 'pending', notice_version: 4, notice_title: 'Acme audit', notice_body: 'Text', org_name: 'Acme', person_name: 'Ann', journey: LOCKED };

  test('Accept against an older server: decide follows, then the status', async () => {
    host.onAgent('watch_start', () => ({}));
    host.onAgent('decide', () => ({ ...PENDING, consent: 'accepted' }));
    host.onAgent('status', () => ON);
    state.consent = PENDING;
    state.reread = true;
    await act(() => acceptAudit(null));
    expect(host.agentCalls().slice(0, 3)).toEqual(['watch_start', 'decide', 'status']);
    expect(host.callsOf('agent')[1].args.args).toEqual({ accept: true, notice_version: 4, cohort: null });
    expect(state.reread).toBe(false);
    expect(state.error).toBe('');
  });

  test('Accept with the box: watch_start takes null for an empty box, decide the text as typed', async () => {
    host.onAgent('watch_start', () => ({ watch: null }));
    host.onAgent('decide', () => PENDING);
    host.onAgent('status', () => ON);
    state.consent = PENDING;
    await act(() => acceptAudit(''));
    expect(host.callsOf('agent')[0].args.args).toEqual({ notice_version: 4, cohort: null });
    expect(host.callsOf('agent')[1].args.args).toEqual({ accept: true, notice_version: 4, cohort: '' });
  });

  test('Accept when the notice changed meanwhile: the sentence alone, nothing more', async () => {
    host.onAgent('watch_start', () => ({ watch: { state: 'needs_notice', notice_version: 5 } }));
    host.onAgent('consent', () => ({ ...PENDING, notice_version: 5 }));
    state.consent = PENDING;
    state.reread = true;
    await act(() => acceptAudit(null));
    expect(state.error).toBe('[plain] The notice changed while you read it. Read it again, then accept.');
    expect(host.agentCalls()).toEqual(['watch_start', 'consent']);
    expect(state.consent?.notice_version).toBe(5);
    expect(state.reread).toBe(true);
  });

  test('the notice screen, Accept and start, then the status recording with its controls', async () => {
    let accepted = false;
    host.onAgent('watch_start', () => {
      accepted = true;
      return { watch: null };
    });
    host.onAgent('decide', () => ({ ...PENDING, consent: 'accepted' }));
    host.onAgent('consent', () => (accepted ? { ...PENDING, consent: 'accepted' } : PENDING));
    host.onAgent('status', () => (accepted ? ON : OFF));
    show(OFF, PENDING);
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('audit_notice');
    expect(text()).toContain('Acme · Ann');
    expect(text()).toContain('for 14 days (day 2 of 14)');
    expect(app.querySelector<HTMLDetailsElement>('.notice-fold')?.open).toBe(true);
    click('Accept and start');
    await settle();
    await settle();
    await settle();
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('audit');
    expect(app.querySelector('.audit-status h2')?.textContent).toBe(
      "Recording for your company's audit: day 2 of 14",
    );
    expect(buttons().slice(0, 3)).toEqual(['Pause', 'Pause for 1 hour', 'Stop']);
    expect(app.querySelector<HTMLDetailsElement>('.reread .notice-fold')?.open).toBe(false);
  });

  test('Stop asks once, then Stop and delete withdraws; the declined screen reads again and goes back', async () => {
    const withdrawn = { ...PENDING, consent: 'withdrawn' };
    host.onAgent('decide', () => withdrawn);
    host.onAgent('status', () => OFF);
    show(ON, { ...PENDING, consent: 'accepted' });
    click('Stop');
    expect(app.querySelector('.stop-question')?.getAttribute('role')).toBe('alert');
    click('Stop and delete');
    await settle();
    await settle();
    expect(host.callsOf('agent').find((c) => c.args.cmd === 'decide')?.args.args).toEqual({ accept: false });
    expect(state.confirmStop).toBe(false);
    expect(text()).toContain('You declined. Nothing is recorded on this computer.');
    click('Read the notice again');
    expect(buttons()).toEqual(expect.arrayContaining(['Accept and start', 'Decline', 'Back']));
    click('Back');
    expect(text()).toContain('You declined. Nothing is recorded on this computer.');
  });

  test('no notice published: the company has not agreed, Refresh, and the hint for an owner only', async () => {
    show(OFF, { consent: 'pending', notice_version: null, journey: LOCKED });
    expect(text()).toContain('Your company has not agreed to the data processing terms yet');
    expect(buttons()).toContain('Refresh');
    expect(buttons()).not.toContain('Open onboarding');
    update({ needs: { roles: ['owner'] } });
    expect(buttons()).toContain('Open onboarding');
  });

  test('paused until a time: the heading says it, the controls are Resume and Stop', () => {
    show({ ...PAUSED, capture: { state: 'paused', until: '2026-03-04T15:07:00Z' } }, { ...PENDING, consent: 'accepted' });
    expect(app.querySelector('.audit-status h2')?.textContent).toMatch(/^Recording paused until /);
    expect(buttons().slice(0, 2)).toEqual(['Resume', 'Stop']);
  });
});

describe('asking again', () => {
  const WAITING = { consent: 'pending', notice_version: null, journey: LOCKED };

  test('one refresh at a time: Refresh reads Checking… and stays clickable while an act runs', async () => {
    let answer: (value: unknown) => void = () => {};
    host.onAgent('status', () => new Promise((resolve) => (answer = resolve)));
    show(OFF, WAITING);
    state.busy = true;
    update();
    const first = recheck();
    const second = recheck();
    expect(second).toBe(first);
    expect(buttons()).toContain('Checking…');
    const refresh = [...app.querySelectorAll<HTMLButtonElement>('main button')].find((b) => b.textContent === 'Checking…');
    expect(refresh?.disabled).toBe(true);
    answer(OFF);
    await first;
    const again = [...app.querySelectorAll<HTMLButtonElement>('main button')].find((b) => b.textContent === 'Refresh');
    expect(again?.disabled).toBe(false);
    expect(host.agentCalls().filter((c) => c === 'status')).toHaveLength(1);
  });

  test.each([
    ['waiting on the company', OFF, WAITING, 1],
    ['said yes, nothing waits', ON, { consent: 'accepted', notice_version: 2, journey: LOCKED }, 0],
    ['not in the audit period', OFF, { consent: 'accepted', notice_version: 2 }, 0],
  ])('focus coming back, %s', async (_name, status, consent, asked) => {
    host.onAgent('status', () => status);
    show(status, consent);
    recheckIfWaiting();
    await settle();
    await settle();
    expect(host.agentCalls().filter((c) => c === 'status')).toHaveLength(asked);
  });

  test('the onboarding form leaving its address asks again', async () => {
    host.onAgent('status', () => never());
    show(OFF, WAITING);
    onConsoleNav({ path: '/onboarding' });
    onConsoleNav({ path: '/onboarding?sent=1' });
    onConsoleNav({ path: '/account' });
    expect(host.agentCalls().filter((c) => c === 'status')).toHaveLength(1);
  });
});

test('a watch record of hostile size and shape is drawn as plain text', async () => {
  const body = '<script>x</script>'.repeat(12_000);
  host.onAgent('watch_start', () => ({
    watch: { state: 'needs_notice', notice_version: { nested: true }, notice_body: body, other_computers: Array.from({ length: 1000 }, (_, i) => `pc-${i}`), ai: { held: true, is_owner: true, providers: [], categories: 'x' } },
  }));
  host.onAgent('status', () => OFF);
  show(OFF);
  await act(() => turnOn());
  expect(state.error).toBe('');
  expect(app.querySelector('main script')).toBeNull();
  expect(app.querySelector('.notice-body')?.textContent).toBe(body);
  expect(text()).toContain('pc-999');
  expect(buttons()).toEqual(expect.arrayContaining(['Accept and turn on', 'Not now']));
});
