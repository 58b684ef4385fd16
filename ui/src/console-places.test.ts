// @vitest-environment happy-dom
// Console places in the window against a scripted host: the pane sync, tabs, the pane's reports,
// and the connect, follow and sign-out flows.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { CONNECT_PATH, HOLD_KEY } from './autoenrol';
import { SHOW_WAIT, openConsole, selectTab, syncConsole } from './console-show';
import { drawWindow } from './drawing';
import { MAX_NAV_PATH, onConsoleFailed, onConsoleNav, onOpenConsole, onSignOut } from './events';
import { follow } from './flows';
import { LAST_KEY } from './last';
import { SESSION_PATH } from './session';
import { CONSOLE_SIGN_OUT_WAIT } from './signout';
import { freshState, setDraw, state, update } from './state';
import { removeKey, writeKey } from './storage';
import { host, never } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

const RECT = { x: 208, y: 0, width: 792, height: 700 };
const ME = { person_id: 'p_me', org_id: 'org_me', consent: 'accepted', notice_version: 1 };
const CONNECTED = {
  enrolled: true,
  connected: true,
  dashboard_url: 'http://127.0.0.1:47615/console',
};

let app: HTMLElement;

/** More than a frame of the window's clock. */
const FRAME = 50;

/** Lets every answer already given reach the page. */
const settle = async () => {
  for (let i = 0; i < 8; i += 1) {
    await new Promise<void>((resume) => setTimeout(resume, 0));
  }
};

const shows = () => host.callsOf('console_show').map((c) => c.args.path);
const lastShown = () => shows()[shows().length - 1];
const lit = () => app.querySelector('.sidebar [aria-current=page]')?.getAttribute('data-tab');

/** Connected and answered, on the console's home, the pane shown there. */
async function onHome(): Promise<void> {
  Object.assign(state, { status: CONNECTED, consent: ME, consentTried: true, live: true });
  update();
  await settle();
  host.calls = [];
}

beforeEach(() => {
  Object.assign(state, freshState(), { info: { features: ['embed'] } });
  host.reset();
  host
    .on('console_show', () => null)
    .on('console_hide', () => null)
    .on('console_bounds', () => null)
    .on('disconnect', () => null)
    .onAgent('leave', () => ({}))
    .onAgent('status', () => ({ enrolled: false }));
  removeKey(HOLD_KEY);
  removeKey(LAST_KEY);
  follow.forget();
  document.body.innerHTML = '<div id="app"></div>';
  app = document.getElementById('app') as HTMLElement;
  setDraw(drawWindow);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (
    this: Element,
  ) {
    const box = this.id === 'pane' ? RECT : { x: 0, y: 0, width: 0, height: 0 };
    return { ...box, left: box.x, top: box.y, right: box.x + box.width, bottom: box.height } as DOMRect;
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('the pane on console tabs', () => {
  test("connected: the console's home at the pane element, beside the sidebar", async () => {
    await onHome();
    update();
    expect(state).toMatchObject({ tab: 'home', paneShown: true, paneTab: 'home', alone: false });
    expect(lit()).toBe('home');
    expect(app.querySelector('.sidebar [data-tab=work]')).not.toBeNull();
    expect(app.querySelector('.pane .skeleton')).not.toBeNull();
  });

  test('two syncs at start: the second waits, and no "already exists" reaches the screen', async () => {
    const answers: (() => void)[] = [];
    let open = 0;
    host.on('console_show', () => {
      open += 1;
      // The host's answer when a second show finds the pane being made.
      if (open > 1) {
        throw new Error('a webview with label `console` already exists');
      }
      return new Promise((resolve) => answers.push(() => ((open -= 1), resolve(null))));
    });
    Object.assign(state, { status: CONNECTED, consent: ME, consentTried: true, live: true });
    update();
    void syncConsole();
    await settle();
    expect(host.callsOf('console_show')).toHaveLength(1);
    answers.shift()?.();
    await settle();
    answers.shift()?.();
    await settle();
    expect(host.callsOf('console_show')).toHaveLength(2);
    expect(state).toMatchObject({ paneShown: true, paneError: '' });
    expect(app.querySelector('[role=alert]')).toBeNull();
  });

  test('a tab clicked opens its page; clicked again, its first page; an app tab hides the pane', async () => {
    await onHome();
    selectTab('work');
    await settle();
    expect(shows()).toEqual(['/work?app_lang=en']);
    onConsoleNav({ path: '/tasks/projects' });
    selectTab('work');
    await settle();
    expect(shows()).toEqual(['/work?app_lang=en', '/work?app_lang=en']);
    selectTab('settings');
    await settle();
    expect(host.callsOf('console_hide')).toHaveLength(1);
    expect(state.paneShown).toBe(false);
    // Back on the tab the pane showed: the page it was on, not reloaded.
    selectTab('work');
    await settle();
    expect(shows()[2]).toBeNull();
    // Another tab in between: that tab's first page.
    selectTab('calendar');
    await settle();
    selectTab('work');
    await settle();
    expect(shows().slice(3)).toEqual(['/calendar?app_lang=en', '/work?app_lang=en']);
  });

  test('a show that never answers is given up, and the next show still goes', async () => {
    await onHome();
    vi.useFakeTimers();
    host.on('console_show', () => never());
    selectTab('work');
    // The show goes once the window is laid out, a frame later.
    await vi.advanceTimersByTimeAsync(FRAME + SHOW_WAIT);
    expect(state.paneError).toBe('[timeout] the window stopped waiting');
    expect(app.querySelector('.pane-error [role=alert] p')?.textContent).toMatch(
      /^The console could not open\. Harlune took too long/,
    );
    host.on('console_show', () => null);
    (app.querySelector('.pane-error button') as HTMLButtonElement).click();
    await vi.advanceTimersByTimeAsync(FRAME);
    expect(state).toMatchObject({ paneError: '', paneShown: true });
    expect(lastShown()).toBe('/work?app_lang=en');
  });
});

describe("the pane's reports", () => {
  test('the sidebar follows the pane; a page no place stands for lights nothing', async () => {
    await onHome();
    onConsoleNav({ path: '/tasks/projects?app_lang=en' });
    expect(state).toMatchObject({ tab: 'work', paneTab: 'work' });
    expect(lit()).toBe('work');
    onConsoleNav({ path: '/dev/control' });
    expect(state.tab).toBe('console');
    expect(lit()).toBeUndefined();
  });

  test('while the sign-in fills the window, the tab stays "This computer"', async () => {
    Object.assign(state, { status: { enrolled: false }, live: true });
    update();
    await settle();
    onConsoleNav({ path: '/login?next=%2Faccount%2Fthis-computer' });
    expect(state).toMatchObject({ tab: 'computer', bare: true, alone: true });
  });

  test.each([
    ['a number', { path: 7 }],
    ['no path', {}],
    ['not an object', 'path'],
    ['a path of 100 KB', { path: `/work/${'x'.repeat(MAX_NAV_PATH)}` }],
  ])('%s is ignored, and nothing goes to the agent', async (_, payload) => {
    await onHome();
    const before = { ...state };
    onConsoleNav(payload);
    await settle();
    expect(state).toEqual(before);
    expect(host.calls).toEqual([]);
  });

  test('a signed-out console page shows alone, and the sidebar comes back after it', async () => {
    await onHome();
    onConsoleNav({ path: '/login' });
    expect(state).toMatchObject({ bare: true, alone: true });
    expect(app.querySelector('.sidebar')).toBeNull();
    onConsoleNav({ path: '' });
    expect(state).toMatchObject({ bare: false, alone: false, tab: 'home' });
  });

  test('a page that cannot load: the pane goes, the window says why, Try again loads anew', async () => {
    await onHome();
    onConsoleFailed({ error: '[network] the console page could not load: refused (-102)' });
    expect(state).toMatchObject({ paneShown: false });
    expect(host.callsOf('console_hide')).toHaveLength(1);
    const card = app.querySelector('.pane-error');
    expect(card?.querySelector('[role=alert] p')?.textContent).toMatch(
      /^The console could not open\. Harlune cannot reach/,
    );
    (card?.querySelector('button') as HTMLButtonElement).click();
    await settle();
    expect(shows()).toEqual(['']);
    expect(state).toMatchObject({ paneShown: true, paneError: '' });
  });

  test('a failure report of a pane out of sight changes nothing', async () => {
    onConsoleFailed({ error: '[network] x' });
    onConsoleFailed({ error: 42 });
    expect(state.paneError).toBe('');
  });
});

describe('opening console pages', () => {
  test('the tray asks for a page: its tab opens on it', async () => {
    await onHome();
    onOpenConsole({ path: '/chat?new=1' });
    await settle();
    expect(state.tab).toBe('home');
    expect(shows()).toEqual(['/chat?new=1&app_lang=en']);
    onOpenConsole({ path: 3 });
    expect(shows()).toHaveLength(1);
  });

  test('not connected: "This computer" instead', async () => {
    Object.assign(state, { status: { enrolled: false }, live: true, tab: 'computer' });
    openConsole('/inbox');
    expect(state.tab).toBe('computer');
  });

  test('in the audit period only its own pages open; others land on "This computer"', async () => {
    const journey = { locked: true };
    Object.assign(state, {
      status: CONNECTED,
      consent: { ...ME, journey },
      needs: { roles: ['owner'] },
      consentTried: true,
      live: true,
      tab: 'computer',
    });
    update();
    openConsole('/account/security');
    await settle();
    expect(state.tab).toBe('console');
    expect(lastShown()).toBe('/account/security?app_lang=en');
    openConsole('/work');
    await settle();
    expect(state.tab).toBe('computer');
  });

  test('without the pane, the page opens in the browser', async () => {
    Object.assign(state, { info: { features: [] }, status: CONNECTED, live: true });
    host.on('open_dashboard', () => null);
    openConsole('/inbox');
    await settle();
    expect(host.callsOf('open_dashboard').map((c) => c.args)).toEqual([{ path: '/inbox' }]);
  });
});

describe('following the console', () => {
  test('the same foreign session twice: one move, then the sign-in', async () => {
    await onHome();
    const mark = `${SESSION_PATH}/p_other_1/org_x/locked.member`;
    onConsoleNav({ path: mark });
    onConsoleNav({ path: mark });
    await settle();
    expect(host.agentCalls().filter((cmd) => cmd === 'leave')).toHaveLength(1);
    expect(host.callsOf('disconnect')).toHaveLength(1);
    expect(state).toMatchObject({ tab: 'computer', status: { enrolled: false }, consent: undefined });
    onConsoleNav({ path: mark });
    await settle();
    expect(host.callsOf('disconnect')).toHaveLength(1);
  });

  test('a session mark is never a page: the tab and the last path stay', async () => {
    Object.assign(state, { status: CONNECTED, consent: ME, consentTried: true, live: false });
    update();
    onConsoleNav({ path: `${SESSION_PATH}/p_me/org_me/open.owner` });
    expect(state.tab).toBe('home');
    expect(host.callsOf('disconnect')).toHaveLength(0);
  });

  test('the sidebar follows a foreign session at once: its roles and its audit period', async () => {
    Object.assign(state, { status: CONNECTED, consent: ME, consentTried: true, live: false });
    update();
    onConsoleNav({ path: `${SESSION_PATH}/p_other_2/org_y/locked.owner` });
    expect(app.querySelector('.sidebar [data-tab=onboarding]')).not.toBeNull();
    expect(app.querySelector('.sidebar [data-tab=work]')).toBeNull();
  });
});

describe('signing out', () => {
  async function signOutOnHome(): Promise<void> {
    await onHome();
    host.calls = [];
    onSignOut();
  }

  test('the tray’s sign-out: the pane goes at once, "Signing out…", the steps, the sign-in', async () => {
    await signOutOnHome();
    expect(state.signingOut).toBe(true);
    expect(app.querySelector('.signing-out h2')?.textContent).toBe('Signing out…');
    expect(app.querySelector('.signing-out')?.getAttribute('role')).toBe('status');
    expect(localStorage.getItem(HOLD_KEY)).toBe('1');
    await settle();
    expect(host.callsOf('console_hide').length).toBeGreaterThanOrEqual(1);
    // The console signs out out of sight, and its sign-in page frees the hold.
    expect(host.callsOf('console_show').map((c) => c.args)).toEqual([
      { path: '/account/sign-out', bounds: { x: 0, y: 0, width: 1, height: 1 } },
    ]);
    onConsoleNav({ path: '/login' });
    await settle();
    expect(localStorage.getItem(HOLD_KEY)).toBeNull();
    expect(host.agentCalls()).toContain('leave');
    expect(host.callsOf('disconnect')).toHaveLength(1);
    expect(state).toMatchObject({ signingOut: false, status: undefined, tab: undefined });
  });

  test('a second click while it runs does nothing', async () => {
    await signOutOnHome();
    onSignOut();
    await settle();
    onConsoleNav({ path: '/login' });
    await settle();
    expect(host.callsOf('disconnect')).toHaveLength(1);
  });

  test('a console that never signs out holds the sign-out up for the wait, no longer', async () => {
    await onHome();
    vi.useFakeTimers();
    onSignOut();
    await vi.advanceTimersByTimeAsync(CONSOLE_SIGN_OUT_WAIT - 1);
    expect(host.callsOf('disconnect')).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.callsOf('disconnect')).toHaveLength(1);
    expect(state.signingOut).toBe(false);
    // The hold stays until a signed-out page shows.
    expect(localStorage.getItem(HOLD_KEY)).toBe('1');
  });

  test('the agent down: no leave, no console without a console address, the disconnect runs', async () => {
    Object.assign(state, {
      status: { enrolled: true },
      agentDown: true,
      live: true,
      tab: 'computer',
    });
    update();
    onSignOut();
    await settle();
    expect(host.agentCalls()).toEqual([]);
    expect(host.callsOf('console_show')).toEqual([]);
    expect(host.callsOf('disconnect')).toHaveLength(1);
  });

  test('a failing disconnect shows why; the hold stays', async () => {
    host.on('disconnect', () => {
      throw new Error('[disk] could not remove the agent home');
    });
    Object.assign(state, { status: { enrolled: true }, agentDown: true, live: true });
    update();
    onSignOut();
    await settle();
    expect(state).toMatchObject({ signingOut: false, error: '[disk] could not remove the agent home' });
    expect(localStorage.getItem(HOLD_KEY)).toBe('1');
  });

  test('every computer screen offers the row of ways out, clickable while busy', async () => {
    Object.assign(state, { status: CONNECTED, agentDown: true, busy: true, live: true });
    update();
    const row = app.querySelector('.sign-out-row');
    expect([...(row?.querySelectorAll('button') ?? [])].map((b) => [b.textContent, b.disabled])).toEqual([
      ['Sign out', false],
      ['Disconnect this computer', false],
    ]);
    (row?.querySelectorAll('button')[1] as HTMLButtonElement).click();
    expect(state).toMatchObject({ tab: 'settings', confirmDisconnect: true });
    expect(app.querySelector('.way-out .button.danger')?.textContent).toBe('Disconnect and delete');
    expect(app.querySelector('.sign-out-row')).toBeNull();
  });
});

describe('signing in to connect', () => {
  test('a landing elsewhere after the sign-in goes back to the connect page, once', async () => {
    Object.assign(state, { status: { enrolled: false }, live: true });
    update();
    await settle();
    onConsoleNav({ path: '/signup' });
    onConsoleNav({ path: '/login' });
    onConsoleNav({ path: '' });
    await settle();
    expect(shows()).toEqual([`${CONNECT_PATH}?app_lang=en`, `${CONNECT_PATH}?app_lang=en`]);
    onConsoleNav({ path: '/work' });
    await settle();
    expect(shows()).toHaveLength(2);
    // A new sign-in may need it again.
    onConsoleNav({ path: '/login' });
    onConsoleNav({ path: '/inbox' });
    await settle();
    expect(shows()).toHaveLength(3);
  });

  test('held across a restart: the sign-in opens on the sign-out that leads to connecting', async () => {
    writeKey(HOLD_KEY, '1');
    Object.assign(state, { status: { enrolled: false }, live: true });
    update();
    await settle();
    expect(shows()).toEqual(['/account/sign-out?next=%2Faccount%2Fthis-computer&app_lang=en']);
    // Reported even when it could not load: a step of the sign-in, not a landing elsewhere.
    onConsoleNav({ path: '/account/sign-out?next=%2Faccount%2Fthis-computer&app_lang=en' });
    await settle();
    expect(shows()).toHaveLength(1);
  });
});
