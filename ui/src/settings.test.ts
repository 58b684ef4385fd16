// @vitest-environment happy-dom
// The Settings screen: its sections for each state, and what its controls ask of the host.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { ERROR_TEXT } from './errors';
import { FR } from './i18n';
import { loadConsent } from './refresh';
import { state, update, type State } from './state';
import { host } from './testing/fake-bridge';
import { freshWindow, settle } from './testing/window';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

let app: HTMLElement;

beforeEach(() => {
  app = freshWindow();
  document.documentElement.lang = 'en';
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

const all = (selector: string) =>
  [...app.querySelectorAll(selector)].map((element) => element.textContent ?? '');
const text = (selector: string) => app.querySelector(selector)?.textContent ?? null;

function buttonNamed(label: string): HTMLButtonElement {
  const found = [...app.querySelectorAll('main button')].find((b) => b.textContent === label);
  if (!found) {
    throw new Error(`no button ${label} among ${all('main button').join(', ')}`);
  }
  return found as HTMLButtonElement;
}

const CONNECTED = { enrolled: true, connected: true, running: true };
const OPEN_CONSENT = { consent: 'accepted', notice_version: 1, org_name: 'Maple', person_name: 'Marc' };
const AUDIT_CONSENT = { ...OPEN_CONSENT, journey: { locked: true } };

function settings(more: Partial<State> = {}): void {
  Object.assign(state, {
    info: { version: '1.4.0', autostart: true, updates: true, features: ['embed'] },
    status: CONNECTED,
    consent: OPEN_CONSENT,
    consentTried: true,
    tab: 'settings',
    ...more,
  });
  update();
}

describe('the Settings card', () => {
  test.each<[string, Partial<State>, string[], string[]]>([
    [
      'connected, open, with the pane',
      {},
      ['Settings'],
      ['Your organization', 'Updates'],
    ],
    [
      'connected, in the audit period',
      { consent: AUDIT_CONSENT },
      ['Settings'],
      ['Your account', 'Updates'],
    ],
    [
      'connected, without the pane',
      { info: { version: '1.4.0', updates: true, features: [] } },
      ['Settings'],
      ['Updates'],
    ],
    ['not connected', { status: { enrolled: false } }, ['Settings'], ['Updates']],
  ])('%s', (_, more, headings, sections) => {
    settings(more);
    expect(app.querySelector('[data-screen]')).not.toBeNull();
    expect(all('.settings h2')).toEqual(headings);
    expect(all('.settings h3')).toEqual(sections);
    expect(all('.way-out h2')).toEqual(['This computer']);
    expect(text('.version')).toBe('Version 1.4.0');
    expect(app.querySelector('.sign-out-row')).toBeNull();
  });

  test('a host that says nothing of notifications has no switch; one that does, has it', () => {
    settings();
    expect(app.querySelector('#notifications')).toBeNull();
    expect((app.querySelector('#autostart') as HTMLInputElement).checked).toBe(true);
    settings({ info: { notifications: false, features: [] } });
    expect((app.querySelector('#notifications') as HTMLInputElement).checked).toBe(false);
    expect(text('label[for=notifications]')).toBe(
      'Tell me when something needs my approval or a task is done',
    );
  });

  test.each<[string, string, keyof NonNullable<State['info']>]>([
    ['autostart', 'set_autostart', 'autostart'],
    ['notifications', 'set_notify', 'notifications'],
  ])('%s follows the host’s answer', async (id, command, fact) => {
    host.on(command, (args) => args.on);
    settings({ info: { autostart: true, notifications: true, features: [] } });
    const box = app.querySelector(`#${id}`) as HTMLInputElement;
    box.checked = false;
    box.dispatchEvent(new Event('change'));
    await settle();
    expect(host.callsOf(command).map((c) => c.args)).toEqual([{ on: false }]);
    expect(state.info?.[fact]).toBe(false);
    expect((app.querySelector(`#${id}`) as HTMLInputElement).checked).toBe(false);
  });

  test('a refused change redraws the box from the host’s facts and says why', async () => {
    host.on('set_autostart', () => {
      throw new Error('[disk] could not write the autostart entry');
    });
    settings();
    const box = app.querySelector('#autostart') as HTMLInputElement;
    box.checked = false;
    box.dispatchEvent(new Event('change'));
    await settle();
    expect(text('[role=alert] p')).toBe(ERROR_TEXT.disk);
    expect(state.info?.autostart).toBe(true);
    expect((app.querySelector('#autostart') as HTMLInputElement).checked).toBe(true);
  });

  test('French redraws at once, is kept as chosen, and the pane reloads its next page', async () => {
    host.on('set_lang', () => null);
    host.onAgent('consent', () => ({ ...OPEN_CONSENT, language: 'en' }));
    settings({ info: { lang_chosen: false, features: ['embed'] }, paneTab: 'home' });
    const choice = app.querySelector('#lang') as HTMLSelectElement;
    expect(choice.value).toBe('en');
    expect([...choice.options].map((o) => [o.value, o.textContent])).toEqual([
      ['en', 'English'],
      ['fr', 'Français (Canada)'],
    ]);
    choice.value = 'fr';
    choice.dispatchEvent(new Event('change'));
    await settle();
    expect(host.callsOf('set_lang').map((c) => c.args)).toEqual([{ lang: 'fr' }]);
    expect(state.lang).toBe('fr');
    expect(document.documentElement.lang).toBe('fr-CA');
    expect(state.info?.lang_chosen).toBe(true);
    expect(state.paneTab).toBeUndefined();
    expect(text('.settings h2')).toBe(FR.Settings);
    await loadConsent();
    update();
    expect(state.lang).toBe('fr');
    expect(text('.settings h2')).toBe(FR.Settings);
  });

  test('in the audit period: the person, the organization and My account', () => {
    settings({ consent: AUDIT_CONSENT });
    expect(all('.settings p')).toContain('Marc · Maple');
    expect(all('.settings button')).toEqual(['My account', 'Check for updates']);
  });

  test('open: Organization settings and My account, which opens the account menu', () => {
    settings();
    expect(all('.settings button')).toEqual([
      'Organization settings',
      'My account',
      'Check for updates',
    ]);
    buttonNamed('My account').click();
    expect(state.acctOpen).toBe(true);
  });
});

describe('updates', () => {
  test('not set up in this build', () => {
    settings({ info: { updates: false, features: [] } });
    expect(all('.settings p.muted')).toEqual(['Updates are not set up in this build.']);
    expect(all('.settings button')).toEqual([]);
  });

  test.each<[unknown, string, string[]]>([
    [{ available: null }, 'Harlune is up to date.', ['Check for updates']],
    [{}, 'Harlune is up to date.', ['Check for updates']],
    [{ available: '2.0.1' }, 'Version 2.0.1 is available.', ['Check for updates', 'Install and restart']],
  ])('a check answering %j', async (answer, note, buttons) => {
    host.on('check_update', () => answer);
    settings({ info: { updates: true, features: [] } });
    buttonNamed('Check for updates').click();
    await settle();
    expect(host.callsOf('check_update').map((c) => c.args)).toEqual([{ install: false }]);
    expect(text('.note[role=status]')).toBe(note);
    expect(all('.settings button')).toEqual(buttons);
  });

  test('install and restart asks the host to install', async () => {
    host.on('check_update', () => null);
    settings({ info: { updates: true, features: [] }, update: '2.0.1' });
    buttonNamed('Install and restart').click();
    await settle();
    expect(host.callsOf('check_update').map((c) => c.args)).toEqual([{ install: true }]);
  });

  test.each<[string, () => never, string, string]>([
    [
      'a host without the command',
      () => {
        throw new Error('Command check_update not found');
      },
      ERROR_TEXT.unknown,
      'Command check_update not found',
    ],
    [
      'a failed install',
      () => {
        throw new Error('[update] the signature did not match');
      },
      ERROR_TEXT.update,
      'the signature did not match',
    ],
  ])('%s shows in the error block', async (_, answer, shown, detail) => {
    host.on('check_update', answer);
    settings({ info: { updates: true, features: [] } });
    buttonNamed('Check for updates').click();
    await settle();
    expect(text('[role=alert] p')).toBe(shown);
    expect(text('.detail')).toBe(detail);
    expect(all('.settings button')).toEqual(['Check for updates']);
  });
});

describe('this computer', () => {
  test('Disconnect asks first; Cancel goes back and sends nothing', () => {
    settings();
    expect(all('.way-out button')).toEqual(['Sign out', 'Disconnect this computer']);
    buttonNamed('Disconnect this computer').click();
    expect(text('.way-out .note')).toContain('This stops Harlune on this computer');
    expect(all('.way-out button')).toEqual(['Disconnect and delete', 'Cancel']);
    expect(app.querySelector('.way-out .danger')?.textContent).toBe('Disconnect and delete');
    buttonNamed('Cancel').click();
    expect(all('.way-out button')).toEqual(['Sign out', 'Disconnect this computer']);
    expect(host.calls).toEqual([]);
  });

  test.each<[string, Partial<State>, string[]]>([
    ['not connected, with the pane', { status: { enrolled: false } }, ['Sign in', 'Use a code from your administrator']],
    ['not connected, without the pane', { status: { enrolled: false }, info: { features: [] } }, []],
  ])('%s', (_, more, buttons) => {
    settings(more);
    expect(all('.way-out button')).toEqual(buttons);
  });
});
