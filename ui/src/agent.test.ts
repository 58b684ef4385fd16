import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { agent, withTimeout } from './agent';
import { host, never } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

beforeEach(() => {
  host.reset();
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

/** Whether the promise has settled, and how, without waiting for it. */
function watch<T>(promise: Promise<T>) {
  const seen: { value?: T; failure?: string; settled: boolean } = { settled: false };
  promise.then(
    (value) => Object.assign(seen, { value, settled: true }),
    (failure: Error) => Object.assign(seen, { failure: failure.message, settled: true }),
  );
  return seen;
}

describe('withTimeout', () => {
  test('the call settling first gives its own outcome and clears the timer', async () => {
    await expect(withTimeout(Promise.resolve(7), 1000, 'late')).resolves.toBe(7);
    await expect(withTimeout(Promise.reject(new Error('no')), 1000, 'late')).rejects.toThrow('no');
    expect(vi.getTimerCount()).toBe(0);
  });

  test('the wait passing first fails with the text, and a late outcome is dropped', async () => {
    let answer: (value: number) => void = () => {};
    const seen = watch(withTimeout(new Promise<number>((r) => (answer = r)), 1000, 'late'));
    await vi.advanceTimersByTimeAsync(999);
    expect(seen.settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(seen).toEqual({ failure: 'late', settled: true });
    answer(5);
    await vi.advanceTimersByTimeAsync(0);
    expect(seen).toEqual({ failure: 'late', settled: true });
  });
});

describe('the agent call', () => {
  test('sends cmd and args through the host command agent, and gives the reply', async () => {
    host.onAgent('status', () => ({ enrolled: true }));
    host.onAgent('enrol', (args) => ({ got: args }));
    await expect(agent('status')).resolves.toEqual({ enrolled: true });
    await expect(agent('enrol', { secret: '123456' })).resolves.toEqual({
      got: { secret: '123456' },
    });
    expect(host.callsOf('agent').map((c) => c.args)).toEqual([
      { cmd: 'status', args: {} },
      { cmd: 'enrol', args: { secret: '123456' } },
    ]);
  });

  test("passes the agent's failure text on as it came", async () => {
    host.onAgent('consent', () => {
      throw new Error('[network] no route');
    });
    await expect(agent('consent')).rejects.toThrow('[network] no route');
  });

  test.each([
    ['status', 35_000],
    ['watch_start', 35_000],
    ['enrol', 95_000],
  ])('stops waiting for %s after %i ms', async (cmd, wait) => {
    host.onAgent(cmd, never);
    const seen = watch(agent(cmd));
    await vi.advanceTimersByTimeAsync(wait - 1);
    expect(seen.settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(seen).toEqual({ failure: '[timeout] the window stopped waiting', settled: true });
  });
});
