// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { ERROR_TEXT, plainError } from './errors';
import { FR } from './i18n';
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

const text = (selector: string) => app.querySelector(selector)?.textContent ?? null;

describe('render', () => {
  test('says Starting… until the agent says where to open', () => {
    update();
    expect(text('.pane')).toBe('Starting…');
    expect(app.querySelector('[data-screen]')).toBeNull();
  });

  test('the stopped agent offers Restart, which asks the host and clears the stop', async () => {
    let restarted: () => void = () => {};
    host.on('restart_agent', () => new Promise<null>((r) => (restarted = () => r(null))));
    state.agentDown = true;
    update();
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('down');
    expect(text('h2')).toBe('Harlune stopped');
    const restart = app.querySelector('main button') as HTMLButtonElement;
    expect(restart.textContent).toBe('Restart');
    restart.click();
    expect(host.callsOf('restart_agent')).toHaveLength(1);
    expect((app.querySelector('main button') as HTMLButtonElement).disabled).toBe(true);
    restarted();
    await settle();
    expect(state.agentDown).toBe(false);
    expect(app.querySelector('[data-screen]')?.getAttribute('data-screen')).toBe('starting');
  });

  test('a failed Restart shows the error block, with the raw text folded away', async () => {
    host.on('restart_agent', () => {
      throw new Error('[install] the agent could not start: no such file');
    });
    state.agentDown = true;
    update();
    (app.querySelector('main button') as HTMLButtonElement).click();
    await settle();
    expect(app.querySelector('[role=alert] p')?.textContent).toBe(ERROR_TEXT.install);
    const fold = app.querySelector('details') as HTMLDetailsElement;
    expect(fold.open).toBe(false);
    expect(fold.querySelector('summary')?.textContent).toBe('Details for support');
    expect(fold.querySelector('.detail')?.textContent).toBe('the agent could not start: no such file');
  });

  test.each([
    ['en', 'windows', 'Harlune stopped', 'notification area'],
    ['fr', 'macos', FR['Harlune stopped'], FR['Close this window any time: Harlune keeps running in the menu bar.']],
  ] as const)('in %s on %s', (lang, os, heading, footer) => {
    Object.assign(state, { lang, agentDown: true, info: { os } });
    update();
    expect(text('h2')).toBe(heading);
    expect(text('.footer')).toContain(footer);
  });

  test("the page's own sentence shows alone, without details", () => {
    Object.assign(state, { agentDown: true, error: plainError('Type the six digits.') });
    update();
    expect(text('[role=alert]')).toBe('Type the six digits.');
    expect(app.querySelector('details')).toBeNull();
  });

  test.each([
    [{ enrolled: false }, undefined, '.enrol-card'],
    [{ enrolled: true }, { consent: 'accepted', notice_version: 1, journey: { locked: true } }, '.audit-status'],
  ])('%j with consent %j draws its screen, not a stand-in', (status, consent, selector) => {
    Object.assign(state, { status, consent, consentTried: true });
    update();
    expect(state.tab).toBe('computer');
    expect(app.querySelector('[data-placeholder]')).toBeNull();
    expect(app.querySelector(`main ${selector}`)).not.toBeNull();
  });

  test('outside text is drawn as text, never as markup', () => {
    Object.assign(state, { agentDown: true, error: '[unknown] <img src=x onerror=alert(1)>' });
    update();
    expect(app.querySelector('img')).toBeNull();
    expect(text('.detail')).toBe('<img src=x onerror=alert(1)>');
  });

  test('a record that breaks the drawing shows the failure instead of throwing', () => {
    state.agentDown = true;
    state.info = {
      get os(): string {
        throw new Error('odd facts');
      },
    };
    expect(() => update()).not.toThrow();
    expect(text('[role=alert] p')).toBe(ERROR_TEXT.unknown);
    expect(text('.detail')).toBe('odd facts');
  });

  test('the host version stays readable under the hood', () => {
    state.info = { version: '0.1.74' };
    update();
    expect(app.querySelector('#version')?.textContent).toBe('0.1.74');
  });
});
