import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { act, button } from './act';
import { never } from './testing/fake-bridge';
import { freshState, setDraw, state } from './state';

let drawn: { busy: boolean; error: string }[];

beforeEach(() => {
  Object.assign(state, freshState());
  drawn = [];
  setDraw(() => drawn.push({ busy: state.busy, error: state.error }));
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('act', () => {
  test('is busy while it runs, clears the old error, and gives the result', async () => {
    state.error = '[network] before';
    let finish: (value: string) => void = () => {};
    const done = act(() => new Promise<string>((r) => (finish = r)));
    expect(drawn).toEqual([{ busy: true, error: '' }]);
    finish('ok');
    await expect(done).resolves.toBe('ok');
    expect(drawn[drawn.length - 1]).toEqual({ busy: false, error: '' });
  });

  test('keeps a failure as raw text and writes it to the developer log', async () => {
    await expect(act(() => Promise.reject(new Error('[refused] code used')))).resolves.toBe(
      undefined,
    );
    expect(state).toMatchObject({ busy: false, error: '[refused] code used' });
    expect(console.warn).toHaveBeenCalledWith('[harlune] [refused] code used');
  });

  test('a failure that is no error object is kept as its text', async () => {
    await act(() => Promise.reject('plain words'));
    expect(state.error).toBe('plain words');
  });

  test('stays busy until the last of overlapping acts ends', async () => {
    let first: () => void = () => {};
    let second: () => void = () => {};
    const a = act(() => new Promise<void>((r) => (first = r)));
    const b = act(() => new Promise<void>((r) => (second = r)));
    first();
    await a;
    expect(state.busy).toBe(true);
    second();
    await b;
    expect(state.busy).toBe(false);
  });

  test('frees the window after 120 s when the action never settles', async () => {
    const done = act(never);
    await vi.advanceTimersByTimeAsync(119_999);
    expect(state.busy).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(state).toMatchObject({ busy: false, error: '[timeout] the window stopped waiting' });
  });
});

describe('buttons', () => {
  test.each([
    [false, false, false],
    [false, true, false],
    [true, false, true],
    [true, true, false],
  ])('busy %s, way out %s: disabled %s', (busy, wayOut, disabled) => {
    state.busy = busy;
    const drawnButton = button('Go', () => {}, { wayOut }) as { props: { disabled: boolean } };
    expect(drawnButton.props.disabled).toBe(disabled);
  });
});
