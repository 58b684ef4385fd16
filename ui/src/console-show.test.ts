// @vitest-environment happy-dom
// The console pane from the page: one show at a time, where the pane lies, and when it shows.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { CONNECT_PATH, HOLD_KEY } from './autoenrol';
import { boundsOf, consoleShower, placePane, syncConsole } from './console-show';
import { drawWindow } from './drawing';
import { onConsoleLoading } from './events';
import { freshState, setDraw, state, update } from './state';
import { removeKey, writeKey } from './storage';
import { host } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

const RECT = { x: 0, y: 0, width: 1000, height: 700 };
let paneRect = RECT;

const settle = async () => {
  for (let i = 0; i < 5; i += 1) {
    await new Promise<void>((resume) => setTimeout(resume, 0));
  }
};
const frame = () => new Promise<void>((resume) => requestAnimationFrame(() => resume()));

function deferred(): { promise: Promise<unknown>; resolve(): void; reject(e: Error): void } {
  let resolve: () => void = () => {};
  let reject: (e: Error) => void = () => {};
  const promise = new Promise<unknown>((yes, no) => {
    resolve = () => yes(null);
    reject = no;
  });
  return { promise, resolve, reject };
}

function elementAt(box: { x: number; y: number; width: number; height: number }): Element {
  const element = document.createElement('div');
  element.getBoundingClientRect = () =>
    ({ ...box, left: box.x, top: box.y, right: box.x + box.width, bottom: box.y + box.height }) as DOMRect;
  return element;
}

beforeEach(() => {
  Object.assign(state, freshState(), {
    info: { features: ['embed'] },
    status: { enrolled: false },
    live: true,
  });
  host.reset();
  removeKey(HOLD_KEY);
  paneRect = RECT;
  document.body.innerHTML = '<div id="app"></div>';
  setDraw(drawWindow);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (
    this: Element,
  ) {
    const box = this.id === 'pane' ? paneRect : { x: 0, y: 0, width: 0, height: 0 };
    return { ...box, left: box.x, top: box.y } as DOMRect;
  });
  host.on('console_show', () => null).on('console_hide', () => null).on('console_bounds', () => null);
});

afterEach(() => {
  vi.restoreAllMocks();
});

const shows = () => host.callsOf('console_show').map((c) => c.args);

describe('one show at a time', () => {
  test('a show waits until the one before has settled, failed or not', async () => {
    const answers = [deferred(), deferred(), deferred()];
    const started: string[] = [];
    const show = consoleShower((_, args) => {
      started.push(String((args as { path: unknown }).path));
      return answers[started.length - 1].promise;
    });
    const outcomes = ['/a', '/b', '/c'].map((path) =>
      show(path, RECT).then(
        () => 'shown',
        (e: Error) => e.message,
      ),
    );
    await settle();
    expect(started).toEqual(['/a']);
    answers[0].reject(new Error('[unknown] the pane could not be made'));
    await settle();
    expect(started).toEqual(['/a', '/b']);
    answers[1].resolve();
    await settle();
    expect(started).toEqual(['/a', '/b', '/c']);
    answers[2].reject(new Error('A webview with label `console` Already Exists'));
    expect(await Promise.all(outcomes)).toEqual([
      '[unknown] the pane could not be made',
      'shown',
      'shown',
    ]);
  });

  test('no path keeps the page the pane is on', async () => {
    const calls: unknown[] = [];
    const show = consoleShower((name, args) => {
      calls.push([name, args]);
      return Promise.resolve(null);
    });
    await show(undefined, RECT);
    expect(calls).toEqual([['console_show', { path: null, bounds: RECT }]]);
  });
});

describe("the pane element's rectangle", () => {
  test.each([
    ['whole numbers', { x: 208, y: 0, width: 792, height: 700 }, { x: 208, y: 0, width: 792, height: 700 }],
    ['rounded', { x: 207.6, y: 0.4, width: 792.5, height: 699.49 }, { x: 208, y: 0, width: 793, height: 699 }],
    ['narrower than 1', { x: 0, y: 0, width: 0.4, height: 700 }, undefined],
    ['lower than 1', { x: 0, y: 0, width: 800, height: 0 }, undefined],
  ])('%s', (_, box, bounds) => {
    expect(boundsOf(elementAt(box))).toEqual(bounds);
  });

  test('no element, no rectangle', () => {
    expect(boundsOf(null)).toBeUndefined();
  });
});

describe('the sign-in in the pane', () => {
  test('opens the connect page in the app language over the pane element, once', async () => {
    state.lang = 'fr';
    update();
    await settle();
    expect(shows()).toEqual([{ path: `${CONNECT_PATH}?app_lang=fr`, bounds: RECT }]);
    expect(state).toMatchObject({ paneShown: true, paneTab: 'computer', alone: true });
    // The pane stays on whatever page the sign-in reached.
    await syncConsole();
    expect(shows()[1]).toEqual({ path: null, bounds: RECT });
  });

  test('while held it opens the sign-out that leads to the connect page', async () => {
    writeKey(HOLD_KEY, '1');
    update();
    await settle();
    expect(shows().map((s) => s.path)).toEqual([
      '/account/sign-out?next=%2Faccount%2Fthis-computer&app_lang=en',
    ]);
  });

  test.each([
    ['before the agent spoke in this run', { live: false }],
    ['without the pane', { info: { features: [] } }],
    ['with a code from an administrator', { useCode: true }],
    ['with a link waiting for the person', { info: { features: ['embed'], pending_link: {} } }],
    ['while the palette is open', { palette: { query: '', index: 0 } }],
    ['once connected', { status: { enrolled: true } }],
  ])('does not show %s', async (_, changes) => {
    Object.assign(state, changes);
    update();
    await settle();
    expect(shows()).toEqual([]);
  });

  test("once connected, the sign-in gives way to the console's home beside the sidebar", async () => {
    update();
    await settle();
    state.status = { enrolled: true };
    state.consentTried = true;
    update();
    await settle();
    expect(state).toMatchObject({ tab: 'home', paneTab: 'home', paneShown: true, alone: false });
    // The console's home goes without the language setting.
    expect(shows().map((s) => s.path)).toEqual([`${CONNECT_PATH}?app_lang=en`, '']);
    expect(document.querySelector('.sidebar')).not.toBeNull();
    expect(document.querySelector('.skeleton')?.getAttribute('aria-label')).toBe(
      'Loading the console…',
    );
  });

  test('the skeleton pulses while the pane loads, and stays still under a pane showing its page', async () => {
    update();
    await settle();
    const still = () => document.querySelector('.skeleton')?.classList.contains('still');
    expect(state.paneShown).toBe(true);
    expect(still()).toBe(false);
    onConsoleLoading({ loading: false });
    expect(still()).toBe(true);
    onConsoleLoading({ loading: true });
    expect(still()).toBe(false);
  });

  test('a show that fails is the pane error; "already exists" is not', async () => {
    host.on('console_show', () => {
      throw new Error('A webview with label `console` already exists.');
    });
    update();
    await settle();
    expect(state).toMatchObject({ paneShown: true, paneError: '' });

    state.paneTab = undefined;
    state.paneShown = false;
    host.on('console_show', () => {
      throw new Error('not a dashboard page');
    });
    await syncConsole();
    expect(state).toMatchObject({ paneShown: false, paneError: 'not a dashboard page' });
    expect(console.warn).toHaveBeenCalledWith('[harlune] not a dashboard page');
    expect(document.querySelector('.pane-error')).not.toBeNull();
  });
});

describe('placing the pane', () => {
  test('follows the pane element at the next frame, once however often asked', async () => {
    update();
    await settle();
    await frame();
    host.calls = [];
    paneRect = { x: 0, y: 0, width: 640, height: 480 };
    placePane();
    placePane();
    await frame();
    await frame();
    expect(host.callsOf('console_bounds').map((c) => c.args)).toEqual([
      { bounds: { x: 0, y: 0, width: 640, height: 480 } },
    ]);
  });

  test('a hidden pane is not moved', async () => {
    placePane();
    await frame();
    await frame();
    expect(host.callsOf('console_bounds')).toEqual([]);
  });
});
