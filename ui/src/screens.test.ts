// @vitest-environment happy-dom
// The computer's screens drawn from the state record, and what their buttons ask of the agent.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { ERROR_TEXT } from './errors';
import { FR } from './i18n';
import type { ConsentReply, Status } from './records';
import { state, update } from './state';
import { host } from './testing/fake-bridge';
import { freshWindow, settle } from './testing/window';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

let app: HTMLElement;

beforeEach(() => {
  app = freshWindow();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

const all = (selector: string) =>
  [...app.querySelectorAll(selector)].map((element) => element.textContent ?? '');
const text = (selector: string) => app.querySelector(selector)?.textContent ?? null;

function buttonNamed(label: string): HTMLButtonElement {
  const found = [...app.querySelectorAll('button')].find((b) => b.textContent === label);
  if (!found) {
    throw new Error(`no button ${label} among ${all('button').join(', ')}`);
  }
  return found as HTMLButtonElement;
}

function agentArgs(cmd: string): unknown[] {
  return host
    .callsOf('agent')
    .filter((call) => call.args.cmd === cmd)
    .map((call) => call.args.args);
}

describe('the connect screen', () => {
  function typeAndSubmit(typed: string): HTMLInputElement {
    const box = app.querySelector('#secret') as HTMLInputElement;
    box.value = typed;
    (app.querySelector('form') as HTMLFormElement).dispatchEvent(
      new Event('submit', { cancelable: true }),
    );
    return box;
  }

  beforeEach(() => {
    state.info = { features: [] };
    state.status = { enrolled: false, running: true };
  });

  test('draws the form with the box focused, and no sign-in way without the pane', () => {
    update();
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('enrol');
    expect(text('h2')).toBe('Connect this computer');
    expect(text('label')).toBe('Personal link or code');
    const box = app.querySelector('#secret') as HTMLInputElement;
    expect(box.getAttribute('autocomplete')).toBe('off');
    expect(document.activeElement).toBe(box);
    expect(all('button')).not.toContain('Sign in with my account instead');
    expect(all('p')).not.toContain(
      'In your Harlune console, click Connect this computer: this window connects by itself.',
    );
  });

  test.each<[string, string, Record<string, unknown>]>([
    [' 123-456 ', 'enrol', { secret: '123456' }],
    ['12 34 56', 'enrol', { secret: '123456' }],
    ['https://app.harlune.com/join/hl_inv_x', 'connect_text', { text: 'https://app.harlune.com/join/hl_inv_x' }],
    ['hl_ct_abcdefghijklmnopq', 'connect_text', { text: 'hl_ct_abcdefghijklmnopq' }],
    ['harlune-agent.exe" enrol 123456', 'connect_text', { text: 'harlune-agent.exe" enrol 123456' }],
  ])('%j goes to the agent as %s', async (typed, cmd, args) => {
    const enrolled: Status = { enrolled: true, connected: true, computer: 'Front desk' };
    host.onAgent(cmd, () => enrolled).onAgent('consent', () => ({ consent: 'accepted', notice_version: 1 }));
    update();
    typeAndSubmit(typed);
    await settle();
    await settle();
    expect(agentArgs(cmd)).toEqual([args]);
    expect(state.status).toEqual(enrolled);
    expect(host.agentCalls()).toContain('consent');
    expect(state.consent?.consent).toBe('accepted');
  });

  test.each([
    ['five digits', '12345'],
    ['seven digits', '1234567'],
    ['a link without a name after its join segment', 'https://app.harlune.com/join/'],
    ['a word', 'hello'],
    ['markup', '<img src=x onerror=alert(1)>'],
    ['control characters and marks', '\u0000\u0007\u202e123456'],
    ['a megabyte', 'x'.repeat(1 << 20)],
  ])('%s never reaches the agent: the help is the error, the text stays', (_, typed) => {
      update();
      const box = typeAndSubmit(typed);
      expect(host.calls.filter((c) => c.name === 'agent')).toEqual([]);
      expect(text('[role=alert] p')).toBe(
        'Paste the personal link from your invitation, or type the six-digit code shown on that page.',
      );
      expect(box.value).toBe(typed);
      expect(app.querySelector('main img')).toBeNull();
  });

  test('a refused code shows the refused sentence above, the box keeping what was typed', async () => {
    host.onAgent('enrol', () => {
      throw new Error('[refused] this code is not valid or has expired');
    });
    update();
    const box = typeAndSubmit('999 999');
    expect(buttonNamed('Connecting…').disabled).toBe(true);
    await settle();
    expect(text('[role=alert] p')).toBe(ERROR_TEXT.refused);
    expect(text('.detail')).toBe('this code is not valid or has expired');
    expect((app.querySelector('#secret') as HTMLInputElement).value).toBe('999 999');
    expect(app.querySelector('#secret')).toBe(box);
    expect(buttonNamed('Connect').disabled).toBe(false);
  });

  test('with a code chosen and the pane: the way back to the sign-in', () => {
    Object.assign(state, { info: { features: ['embed', 'link'] }, useCode: true, error: '[plain] x' });
    update();
    expect(all('p')).toContain(
      'In your Harlune console, click Connect this computer: this window connects by itself.',
    );
    buttonNamed('Sign in with my account instead').click();
    expect(state.useCode).toBe(false);
    expect(state.error).toBe('');
    expect(app.querySelector('#secret')).toBeNull();
  });

  test('a pending link is let go by Cancel, and Connect shows only where the host keeps it', () => {
    state.info = { features: [], pending_link: {} };
    update();
    expect(all('.link-card p')[0]).toBe(
      'Connect this computer to the Harlune account at app.harlune.com?',
    );
    expect(all('main button')).toEqual(['Cancel']);
    buttonNamed('Cancel').click();
    expect(state.info.pending_link).toBeUndefined();
    expect(app.querySelector('#secret')).not.toBeNull();
    expect(host.calls).toEqual([]);

    state.info = { features: ['connect_link'], pending_link: { host: 'acme.example' } };
    update();
    expect(all('.link-card p')[0]).toBe('Connect this computer to the Harlune account at acme.example?');
    expect(all('.link-card button')).toEqual(['Connect', 'Cancel']);
  });

  test('the clipboard note, only on a host that looks', () => {
    Object.assign(state, { clip: { host: 'acme.example' } });
    update();
    expect(app.querySelector('.clip-note')).toBeNull();
    state.info = { features: ['clipboard'] };
    update();
    expect(text('.clip-note p')).toBe('A Harlune link for acme.example is on your clipboard.');
    state.clip = { kind: 'code' };
    update();
    expect(text('.clip-note p')).toBe('A Harlune code is on your clipboard.');
  });
});

describe('the consent screen', () => {
  const consent: ConsentReply = {
    consent: 'pending',
    notice_version: 3,
    notice_title: 'Maple notice',
    notice_body: 'Line one\n<b>Line two</b>',
    org_name: 'Maple Dental',
    person_name: 'Marc Member',
  };

  beforeEach(() => {
    Object.assign(state, { status: { enrolled: true, connected: true }, consentTried: true, tab: 'computer' });
  });

  test('draws the facts, the open notice as plain text and the answer line', () => {
    state.consent = consent;
    update();
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('consent');
    expect(text('.consent > p.muted')).toBe('Maple Dental · Marc Member');
    expect(all('.facts li')).toHaveLength(5);
    const fold = app.querySelector('details.notice') as HTMLDetailsElement;
    expect(fold.open).toBe(true);
    expect(fold.querySelector('summary')?.textContent).toBe('Maple notice · version 3');
    expect(fold.querySelector('.notice-body')?.textContent).toBe('Line one\n<b>Line two</b>');
    expect(fold.querySelector('b')).toBeNull();
    expect(text('.answer')).toBe('You have not answered yet.');
    expect(app.querySelector('#cohort')).toBeNull();
  });

  test('a notice of 200 KB with markup and long lines is drawn whole as text', () => {
    const body = `<script>alert(1)</script>${'x'.repeat(200_000)}\n<img src=x>`;
    state.consent = { ...consent, notice_title: '', notice_body: body };
    update();
    expect(text('summary')).toBe('The full privacy notice · version 3');
    expect(text('.notice-body')).toBe(body);
    expect(app.querySelector('script, img')).toBeNull();
  });

  test.each<[string, boolean, boolean, string | undefined, unknown]>([
    ['I agree', true, false, undefined, null],
    ['No thanks', false, false, undefined, null],
    ['I agree', true, true, '', ''],
    ['I agree', true, true, ' accounting ', ' accounting '],
  ])('%s with the team box %s sends accept %s', async (label, accept, needsCohort, typed, cohort) => {
    host.onAgent('decide', (args) => ({ ...consent, consent: args.accept ? 'accepted' : 'declined' }));
    state.consent = { ...consent, needs_cohort: needsCohort };
    update();
    const box = app.querySelector('#cohort') as HTMLInputElement | null;
    expect(box !== null).toBe(needsCohort);
    if (box) {
      expect(box.maxLength).toBe(80);
      expect(text('label[for=cohort]')).toBe('Your team (for example: accounting)');
      box.value = typed ?? '';
    }
    buttonNamed(label).click();
    await settle();
    expect(agentArgs('decide')).toEqual([{ accept, notice_version: 3, cohort }]);
    expect(state.consent?.consent).toBe(accept ? 'accepted' : 'declined');
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('home');
  });
});

describe('the home', () => {
  const NOW = Date.now();

  function home(status: Status, more: Partial<typeof state> = {}): void {
    Object.assign(state, {
      status: { enrolled: true, ...status },
      consent: { consent: 'accepted', notice_version: 1, org_name: 'Maple Dental', person_name: 'Marc' },
      consentTried: true,
      tab: 'computer',
      info: { features: [] },
      ...more,
    });
    update();
  }

  test.each<[Status, string, string, string[]]>([
    [{ connected: true, running: true, computer: 'PC-1', last_sync: NOW / 1000 - 90 * 60 }, 'dot-ok', 'Connected', ['Marc · Last sync 2 hours ago']],
    [{ connected: false, running: true, computer: 'PC-1' }, 'dot-off', 'Connecting…', ['Marc · Never synced yet']],
    [{ connected: false, running: true, link_error: 'network', computer: 'PC-1' }, 'dot-warn', 'Offline', ['Harlune cannot reach your organization right now. It keeps trying; nothing is lost.', 'Marc · Never synced yet']],
    [{ connected: false, running: false, computer: 'PC-1', last_sync: NOW / 1000 + 3600 }, 'dot-off', 'Starting…', ['Marc · Last sync this minute']],
  ])('%j: dot %s, pill %s', (status, tone, word, lines) => {
    home(status);
    expect(text('.connection h2')).toBe('Connected to Maple Dental as PC-1');
    expect(app.querySelector('.connection .dot')?.classList.contains(tone)).toBe(true);
    expect(text('.connection .pill')).toBe(word);
    expect(all('.connection > p')).toEqual(lines);
    expect(all('.connection button')).toEqual(['Open Harlune console']);
    expect(all('section.card h2')).toEqual([
      'Recording is not set up on this computer',
      'Connected to Maple Dental as PC-1',
      'Needs you',
    ]);
  });

  test('without an organization name, and with the name from the host', () => {
    home({ connected: true }, { info: { computer: 'Host name', features: [] } });
    state.consent = { consent: 'accepted', notice_version: 1 };
    update();
    expect(text('.connection h2')).toBe('Connected as Host name');
    expect(all('.connection > p')).toEqual([expect.stringMatching(/^Never synced yet$/)]);
  });

  test('removed: the connection card alone, with Connect again as a way out', () => {
    home({ connected: false, running: true, link_error: 'revoked', computer: 'PC-1' }, { busy: true });
    expect(all('section.card')).toHaveLength(1);
    expect(text('.connection .pill')).toBe('Removed');
    expect(text('.connection .note')).toBe(
      'This computer was removed from your organization. Connect it again with a new invitation.',
    );
    expect(all('.connection button')).toEqual(['Connect again']);
    expect(buttonNamed('Connect again').disabled).toBe(false);
  });

  test.each<[object, string[]]>([
    [{}, []],
    [{ inbox: 1, sign_in_codes: 3 }, ['1 thing in your inbox', '3 sign-in codes needed']],
  ])('needs you %j', (needs, lines) => {
    home({ connected: true }, { needs });
    expect(all('.needs li button')).toEqual(lines);
    expect(all('.needs p')).toEqual(lines.length === 0 ? ['Nothing needs you right now.'] : []);
  });

  test('Run a check shows the checks, fixes only when not ok, and Hide empties them', async () => {
    const checks = [
      { status: 'ok', title: 'Agent files', detail: 'Kept here.', fix: 'never shown' },
      { status: 'warn', title: 'Recording', detail: 'Off.', fix: 'Turn it on.' },
      { status: 'fail', title: 'Server', detail: '<b>down</b>', fix: 'Call us.' },
      { status: 'odd', title: 'Observer', detail: 'None.' },
      ...Array.from({ length: 497 }, (_, i) => ({ status: 'ok', title: `Row ${i}`, detail: '' })),
    ];
    host.onAgent('doctor', () => ({ status: 'warn', checks }));
    home({ connected: true }, { info: { features: ['doctor'] } });
    buttonNamed('Run a check').click();
    await settle();
    expect(agentArgs('doctor')).toEqual([{ online: true }]);
    expect(text('.check-list > p')).toBe('Harlune works; a few things need a look.');
    const rows = app.querySelectorAll('.checks li');
    expect(rows).toHaveLength(200);
    expect([...rows].slice(0, 4).map((row) => row.querySelector('.check-mark')?.textContent)).toEqual(['✓', '!', '✕', 'i']);
    expect(rows[0].textContent).toBe('✓Agent files Kept here.');
    expect(rows[1].textContent).toBe('!Recording Off.Turn it on.');
    expect(rows[2].querySelector('b')).toBeNull();
    buttonNamed('Hide').click();
    expect(app.querySelector('.check-list')).toBeNull();
  });

  test('a failing check leaves what was shown and says why', async () => {
    host.onAgent('doctor', () => {
      throw new Error('[timeout] the agent did not answer in time');
    });
    home({ connected: true }, { info: { features: ['doctor'] }, doctor: { status: 'ok', checks: [] } });
    buttonNamed('Run a check').click();
    await settle();
    expect(text('[role=alert] p')).toBe(ERROR_TEXT.timeout);
    expect(text('.check-list > p')).toBe('Everything looks good.');
  });

  test('what was recorded: loaded, listed, hidden', async () => {
    const at = new Date(2026, 0, 15, 10, 42).toISOString();
    host.onAgent('captured', () => ({
      events: [
        { ts: at, app: 'Excel', kind: 'click', target: 'Post invoice', content: [{ text: 'Invoice 42' }, { fields: 2 }] },
        { app: 7, kind: ['x'], content: 'none' },
        'not an event',
      ],
    }));
    home({ connected: true, capture: { state: 'recording' } });
    buttonNamed('See what was recorded').click();
    await settle();
    expect(agentArgs('captured')).toEqual([{ limit: 50 }]);
    const items = [...app.querySelectorAll('.captured-list > li')];
    expect(items).toHaveLength(2);
    expect(items[0].firstChild?.textContent?.replace(/\u202f/g, ' ')).toBe('10:42 a.m. · Excel · click · Post invoice');
    expect([...items[0].querySelectorAll('.content')].map((e) => e.textContent)).toEqual([
      'Invoice 42',
      'the names of 2 fields on the screen',
    ]);
    expect(items[1].textContent).toBe('');
    buttonNamed('Hide what was recorded').click();
    expect(app.querySelector('.captured-list')).toBeNull();
  });

  test.each<[unknown, string[]]>([
    [{ events: [] }, ['Nothing recorded yet.']],
    ['odd', ['Nothing recorded yet.']],
  ])('nothing recorded (%j)', async (reply, lines) => {
    host.onAgent('captured', () => reply);
    home({ connected: true, capture: { state: 'off', reason: 'no_config' } });
    buttonNamed('See what was recorded').click();
    await settle();
    expect(all('.captured-list li')).toEqual(lines);
  });

  test.each<[string, Status['capture'], boolean, boolean]>([
    ['not set up', { state: 'not_set_up' }, false, false],
    ['no capture', undefined, false, false],
    ['needs the permission', { state: 'off', reason: 'needs_permission' }, true, true],
    ['recording', { state: 'recording' }, false, true],
  ])('%s: permission card %s, captured %s', (_, capture, permission, captured) => {
    home({ connected: true, capture });
    expect(app.querySelector('.permission') !== null).toBe(permission);
    expect(app.querySelector('.captured') !== null).toBe(captured);
  });

  test.each<[unknown, string]>([
    [{ granted: false }, 'Not yet: turn on Harlune in Accessibility, then try again.'],
    [{ granted: true }, ''],
  ])('I turned it on with %j', async (reply, note) => {
    host.onAgent('permission_request', () => reply).onAgent('status', () => ({
      enrolled: true,
      connected: true,
      capture: { state: 'recording' },
    }));
    home({ connected: true, capture: { state: 'off', reason: 'needs_permission' } }, { note: 'old' });
    buttonNamed('I turned it on').click();
    await settle();
    expect(host.agentCalls()).toEqual(['permission_request', 'status']);
    expect(state.note).toBe(note);
    expect(state.status?.capture?.state).toBe('recording');
  });

  test('French throughout', () => {
    home({ connected: true, running: true, computer: 'PC' }, { lang: 'fr', needs: {} });
    expect(text('.connection .pill')).toBe(FR.Connected);
    expect(text('.needs h2')).toBe(FR['Needs you']);
  });
});
