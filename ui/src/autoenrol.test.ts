// @vitest-environment happy-dom
// The connect flow: the token in the pane's address, and what one console path does to it,
// against a scripted host.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import {
  CONNECT_PATH,
  HOLD_KEY,
  SIGN_OUT_THEN_CONNECT,
  connectToken,
  signInToConnect,
  storedHold,
} from './autoenrol';
import { onConsoleNav } from './events';
import { enroller } from './flows';
import { drawWindow } from './drawing';
import { freshState, setDraw, state, update } from './state';
import { removeKey } from './storage';
import { host } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

const MARK = `${CONNECT_PATH}/connect/`;
const RECT = { x: 0, y: 0, width: 800, height: 600 };
const ENROLLED = { enrolled: true, connected: true, computer: 'pc-1' };

/** Lets every answer already given reach the page. */
const settle = async () => {
  for (let i = 0; i < 5; i += 1) {
    await new Promise<void>((resume) => setTimeout(resume, 0));
  }
};

// The flow remembers the tokens of the whole run: each test uses its own.
let serial = 0;
function freshToken(): string {
  serial += 1;
  return `hl_ct_${String(serial).padStart(32, 'x')}`;
}

let app: HTMLElement;

beforeEach(() => {
  Object.assign(state, freshState(), {
    info: { features: ['embed'] },
    status: { enrolled: false },
    live: true,
  });
  host.reset();
  removeKey(HOLD_KEY);
  document.body.innerHTML = '<div id="app"></div>';
  app = document.getElementById('app') as HTMLElement;
  setDraw(drawWindow);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (
    this: Element,
  ) {
    const box = this.id === 'pane' ? RECT : { x: 0, y: 0, width: 0, height: 0 };
    return { ...box, left: box.x, top: box.y, right: box.width, bottom: box.height } as DOMRect;
  });
  host
    .on('console_show', () => null)
    .on('console_hide', () => null)
    .onAgent('status', () => state.status);
});

afterEach(() => {
  vi.restoreAllMocks();
});

const enrols = () => host.callsOf('agent').filter((c) => c.args.cmd === 'enrol');
const shownPaths = () => host.callsOf('console_show').map((c) => c.args.path);

describe('the token of a console path', () => {
  const chars = (n: number) => 'aZ9_-'.repeat(26).slice(0, n);
  test.each([
    ['16 characters', `${MARK}hl_ct_${chars(16)}`, `hl_ct_${chars(16)}`],
    ['128 characters', `${MARK}hl_ct_${chars(128)}`, `hl_ct_${chars(128)}`],
    ['15 characters', `${MARK}hl_ct_${chars(15)}`, undefined],
    ['129 characters', `${MARK}hl_ct_${chars(129)}`, undefined],
    ['a dot inside', `${MARK}hl_ct_${chars(16)}.x`, undefined],
    ['a percent sign inside', `${MARK}hl_ct_${chars(16)}%41`, undefined],
    ['a letter outside ASCII', `${MARK}hl_ct_${chars(16)}é`, undefined],
    ['another prefix', `${MARK}hl_xx_${chars(16)}`, undefined],
    ['no prefix', `${MARK}${chars(20)}`, undefined],
    ['a query behind', `${MARK}hl_ct_${chars(16)}?app_lang=fr`, `hl_ct_${chars(16)}`],
    ['a fragment behind', `${MARK}hl_ct_${chars(16)}#done`, `hl_ct_${chars(16)}`],
    ['trailing slashes', `${MARK}hl_ct_${chars(16)}//`, `hl_ct_${chars(16)}`],
    ['a page below the token', `${MARK}hl_ct_${chars(16)}/more`, undefined],
    ['the mark only in the query', `${CONNECT_PATH}?next=${MARK}hl_ct_${chars(16)}`, undefined],
    ['another page', `/account/other/connect/hl_ct_${chars(16)}`, undefined],
    ['the connect page itself', CONNECT_PATH, undefined],
    ['the mark with nothing after', MARK, undefined],
  ])('%s', (_, path, token) => {
    expect(connectToken(path)).toBe(token);
  });
});

describe('signing in to connect', () => {
  test.each([
    ['enrol', { enrolled: false }, true, true],
    ['enrol', {}, true, true],
    ['enrol', { enrolled: false }, false, false],
    ['enrol', undefined, true, false],
    ['home', { enrolled: true }, true, false],
    ['starting', undefined, true, false],
  ] as const)('screen %s, status %j, pane %s: %s', (which, status, embed, expected) => {
    expect(signInToConnect(which, status, embed)).toBe(expected);
  });
});

describe('the connect flow', () => {
  test('a token enrols once, with the token as the secret, and the computer is connected', async () => {
    const token = freshToken();
    host.onAgent('enrol', () => ENROLLED);
    Object.assign(state, { tab: 'computer', paneTab: 'computer', bare: true, useCode: true });
    onConsoleNav({ path: `${MARK}${token}` });
    await settle();
    expect(enrols().map((c) => c.args.args)).toEqual([{ secret: token }]);
    // Connected and answered: the window opens on the console's home.
    expect(state).toMatchObject({
      status: ENROLLED,
      useCode: false,
      consentTried: true,
      tab: 'home',
      paneTab: 'home',
      bare: false,
      busy: false,
    });
    // The refresh after it asked the agent again.
    expect(host.agentCalls().slice(1)).toContain('status');

    onConsoleNav({ path: `${MARK}${token}` });
    await settle();
    expect(enrols()).toHaveLength(1);
  });

  test('a token reported twice while its enrol runs enrols once, and a second token waits its turn', async () => {
    const first = freshToken();
    const second = freshToken();
    let answer: (reply: unknown) => void = () => {};
    host.onAgent('enrol', () => new Promise((resolve) => (answer = resolve)));
    onConsoleNav({ path: `${MARK}${first}` });
    onConsoleNav({ path: `${MARK}${first}/` });
    onConsoleNav({ path: `${MARK}${second}` });
    await settle();
    expect(enrols().map((c) => c.args.args)).toEqual([{ secret: first }]);
    expect(state.busy).toBe(true);
    answer(ENROLLED);
    await settle();
    expect(state).toMatchObject({ busy: false, status: ENROLLED });
  });

  test.each([
    ['no status yet', { status: undefined }],
    ['no pane', { info: { features: [] } }],
  ] as const)('a token while the window is not signing in to connect does nothing: %s', async (_, shape) => {
    host.onAgent('enrol', () => ENROLLED);
    Object.assign(state, shape);
    onConsoleNav({ path: `${MARK}${freshToken()}` });
    await settle();
    expect(enrols()).toHaveLength(0);
  });

  test('a token while connected does nothing', async () => {
    state.status = ENROLLED;
    host.onAgent('enrol', () => ENROLLED);
    expect(await enroller.seen(`${MARK}${freshToken()}`)).toBe(false);
    expect(enrols()).toHaveLength(0);
  });

  test('held: the token is not used, the pane signs out then connects; a signed-out page frees the hold', async () => {
    const kept = freshToken();
    host.onAgent('enrol', () => ENROLLED);
    enroller.hold();
    expect(localStorage.getItem(HOLD_KEY)).toBe('1');
    update();
    await settle();
    // The sign-in opens on the console's sign-out, in the app's language.
    expect(shownPaths()).toEqual([`${SIGN_OUT_THEN_CONNECT}&app_lang=en`]);

    onConsoleNav({ path: `${MARK}${kept}` });
    await settle();
    expect(enrols()).toHaveLength(0);
    expect(host.callsOf('console_show').map((c) => c.args)[1]).toEqual({
      path: SIGN_OUT_THEN_CONNECT,
      bounds: RECT,
    });
    expect(SIGN_OUT_THEN_CONNECT).toBe('/account/sign-out?next=%2Faccount%2Fthis-computer');

    onConsoleNav({ path: '/login?next=%2Faccount%2Fthis-computer' });
    await settle();
    expect(enroller.held()).toBe(false);
    expect(localStorage.getItem(HOLD_KEY)).toBeNull();
    expect(state.bare).toBe(true);

    // The token seen while held stays used; the next one connects.
    onConsoleNav({ path: `${MARK}${kept}` });
    await settle();
    expect(enrols()).toHaveLength(0);
    const next = freshToken();
    onConsoleNav({ path: `${MARK}${next}` });
    await settle();
    expect(enrols().map((c) => c.args.args)).toEqual([{ secret: next }]);
  });

  test('the hold outlives the page: it is read from the storage', () => {
    expect(enroller.held()).toBe(false);
    localStorage.setItem(HOLD_KEY, '1');
    expect(enroller.held()).toBe(true);
    storedHold.write(false);
    expect(localStorage.getItem(HOLD_KEY)).toBeNull();
  });

  test('a failed enrol shows the pane error with Try again, which opens the sign-in again', async () => {
    const failure = '[refused] this connect link was already used';
    host.onAgent('enrol', () => {
      throw new Error(failure);
    });
    state.lang = 'fr';
    update();
    await settle();
    expect(state.paneShown).toBe(true);
    expect(app.querySelector('.skeleton')?.getAttribute('role')).toBe('status');

    onConsoleNav({ path: `${MARK}${freshToken()}` });
    await settle();
    expect(state).toMatchObject({ paneError: failure, error: failure, paneShown: false, busy: false });
    expect(host.callsOf('console_hide')).toHaveLength(1);
    expect(console.warn).toHaveBeenCalledWith(`[harlune] ${failure}`);
    const card = app.querySelector('.pane-error');
    expect(card?.querySelector('[role=alert] p')?.textContent).toMatch(/^La console n’a pas pu s’ouvrir\. /);
    expect(card?.querySelector('.detail')?.textContent).toBe('this connect link was already used');
    expect(app.querySelector('[data-screen]')).toBeNull();

    const again = card?.querySelector('button') as HTMLButtonElement;
    expect(again.textContent).toBe('Réessayer');
    again.click();
    await settle();
    expect(state).toMatchObject({ paneError: '', error: '', paneShown: true });
    expect(shownPaths()).toEqual([
      `${CONNECT_PATH}?app_lang=fr`,
      `${CONNECT_PATH}?app_lang=fr`,
    ]);
    expect(app.querySelector('.pane-error')).toBeNull();
  });
});
