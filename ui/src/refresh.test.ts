// @vitest-environment happy-dom
// The page's own refresh follows the window: none while hidden, one on its return.
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { REFRESH_EVERY, refreshPeriodically } from './refresh';
import { freshState, setDraw, state } from './state';
import { host } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

let seen: DocumentVisibilityState = 'visible';

function show(visibility: DocumentVisibilityState): void {
  seen = visibility;
  document.dispatchEvent(new Event('visibilitychange'));
}

beforeEach(() => {
  vi.useFakeTimers();
  Object.assign(state, freshState());
  host.reset();
  host.onAgent('status', () => ({ enrolled: false }));
  setDraw(() => {});
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => seen });
});

afterEach(() => {
  vi.clearAllTimers();
  vi.useRealTimers();
});

test('asks again while seen, nothing while hidden, once at once when seen again', async () => {
  refreshPeriodically();
  await vi.advanceTimersByTimeAsync(REFRESH_EVERY);
  expect(host.agentCalls()).toEqual(['status']);

  show('hidden');
  await vi.advanceTimersByTimeAsync(REFRESH_EVERY * 5);
  expect(host.agentCalls()).toEqual(['status']);
  // A second "hidden" changes nothing.
  show('hidden');
  expect(host.agentCalls()).toEqual(['status']);

  show('visible');
  await vi.advanceTimersByTimeAsync(0);
  expect(host.agentCalls()).toEqual(['status', 'status']);
  // A "visible" while seen already asks nothing more.
  show('visible');
  await vi.advanceTimersByTimeAsync(REFRESH_EVERY);
  expect(host.agentCalls()).toEqual(['status', 'status', 'status']);
});

test('a window hidden from the start asks nothing until it is seen', async () => {
  seen = 'hidden';
  refreshPeriodically();
  await vi.advanceTimersByTimeAsync(REFRESH_EVERY * 3);
  expect(host.agentCalls()).toEqual([]);
  show('visible');
  await vi.advanceTimersByTimeAsync(0);
  expect(host.agentCalls()).toEqual(['status']);
});
