// @vitest-environment happy-dom
// One drawing: what follows from the record is decided before the paint, and the paint itself
// changes nothing.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { drawWindow } from './drawing';
import { ERROR_TEXT } from './errors';
import { render } from './render';
import { freshState, setDraw, state, update, type State } from './state';
import { host } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

const RECT = { x: 0, y: 0, width: 800, height: 600 };
let app: HTMLElement;
let draws: number;

beforeEach(() => {
  Object.assign(state, freshState());
  host.reset();
  host
    .on('console_show', () => null)
    .on('console_hide', () => null)
    .on('console_bounds', () => null);
  localStorage.clear();
  document.body.innerHTML = '<div id="app"></div>';
  app = document.getElementById('app') as HTMLElement;
  draws = 0;
  setDraw(() => {
    draws += 1;
    drawWindow();
  });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (
    this: Element,
  ) {
    const box = this.id === 'pane' ? RECT : { x: 0, y: 0, width: 0, height: 0 };
    return { ...box, left: box.x, top: box.y, right: box.width, bottom: box.height } as DOMRect;
  });
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** Lets every answer already given reach the page. */
const settle = async () => {
  for (let i = 0; i < 5; i += 1) {
    await new Promise<void>((resume) => setTimeout(resume, 0));
  }
};

const stored = () =>
  Object.fromEntries(
    Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i) ?? '').map((key) => [
      key,
      localStorage.getItem(key),
    ]),
  );

/** Signing in to connect, with the pane, before the tab rule has run. */
const SIGNING_IN: Partial<State> = {
  info: { features: ['embed'] },
  status: { enrolled: false },
  live: true,
};

describe('render', () => {
  test('twice on one record writes nothing: no field, no storage, no host call', async () => {
    Object.assign(state, SIGNING_IN, { tab: 'home', litTab: undefined, error: '[network] x' });
    localStorage.setItem('harlune.side.rail', '1');
    const before = structuredClone(state);
    const kept = stored();
    expect(render(app)).toBe(true);
    expect(render(app)).toBe(true);
    await settle();
    expect(state).toEqual(before);
    expect(stored()).toEqual(kept);
    expect(host.calls).toEqual([]);
  });

  test('paints the record as it stands: the tab rule is not its to run', () => {
    Object.assign(state, SIGNING_IN);
    render(app);
    expect(state.tab).toBeUndefined();
    expect(app.querySelector('.pane')?.textContent).toBe('Starting…');
  });
});

describe('a drawing', () => {
  test('decides the tab and the pane alone before it paints, in one drawing', async () => {
    update(SIGNING_IN);
    expect(draws).toBe(1);
    expect(state).toMatchObject({ tab: 'computer', needed: true, alone: true, litTab: 'computer' });
    // The one paint already shows the tab the rule chose.
    expect(app.querySelector('.skeleton')).not.toBeNull();
    await settle();
    expect(host.callsOf('console_show')).toHaveLength(1);
  });

  test('of a settled record decides nothing new and asks the host nothing', async () => {
    update(SIGNING_IN);
    await settle();
    const before = structuredClone(state);
    const calls = host.calls.length;
    update();
    await settle();
    expect(state).toEqual(before);
    expect(host.calls).toHaveLength(calls);
  });

  test('with a record that breaks the deciding shows the failure instead of throwing', () => {
    state.status = {
      get enrolled(): boolean {
        throw new Error('odd status');
      },
    };
    expect(() => update()).not.toThrow();
    expect(app.querySelector('[role=alert] p')?.textContent).toBe(ERROR_TEXT.unknown);
    expect(app.querySelector('.detail')?.textContent).toBe('odd status');
  });
});
