// The one-click sign-out: when it is offered, its steps, and the flow around them.
import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  CONSOLE_SIGN_OUT_WAIT,
  signOutFlow,
  signOutShown,
  signOutSteps,
  type SignOutDeps,
} from './signout';

afterEach(() => {
  vi.useRealTimers();
});

const never = () => new Promise<never>(() => {});

describe('when "Sign out" is offered', () => {
  test.each([
    ['home', { enrolled: true }, false, true],
    ['home', { enrolled: false }, false, false],
    ['home', undefined, false, false],
    ['consent', { enrolled: true }, false, true],
    ['audit', { enrolled: true }, false, true],
    ['audit_notice', { enrolled: true }, false, true],
    ['enrol', { enrolled: false }, false, false],
    ['starting', undefined, false, false],
    ['down', undefined, false, true],
    ['down', { enrolled: false }, false, true],
    ['enrol', { enrolled: false }, true, true],
    ['starting', undefined, true, true],
  ] as const)('screen %s, status %j, agent down %s: %s', (which, status, down, shown) => {
    expect(signOutShown(which, status, down)).toBe(shown);
  });
});

describe('the sign-out steps', () => {
  test('a console that never reaches a signed-out page holds the rest up for the wait only', async () => {
    vi.useFakeTimers();
    const done: string[] = [];
    const log = vi.fn();
    const running = signOutSteps(
      {
        console: never,
        tellServer: never,
        forgetLast: () => done.push('forget'),
        disconnect: async () => done.push('disconnect'),
      },
      log,
    );
    await vi.advanceTimersByTimeAsync(CONSOLE_SIGN_OUT_WAIT - 1);
    expect(done).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toEqual([]);
    await vi.advanceTimersByTimeAsync(CONSOLE_SIGN_OUT_WAIT);
    await running;
    expect(done).toEqual(['forget', 'disconnect']);
    expect(log).toHaveBeenCalledTimes(2);
  });

  test('a console and a server that refuse are written down and passed by', async () => {
    const done: string[] = [];
    const log = vi.fn();
    await signOutSteps(
      {
        console: () => Promise.reject(new Error('offline')),
        tellServer: () => Promise.reject(new Error('[network] refused')),
        forgetLast: () => done.push('forget'),
        disconnect: async () => done.push('disconnect'),
      },
      log,
    );
    expect(done).toEqual(['forget', 'disconnect']);
    expect(log.mock.calls.map(([failure]) => (failure as Error).message)).toEqual([
      'offline',
      '[network] refused',
    ]);
  });

  test('without a console or a server, only the local part runs; its failure is the caller’s', async () => {
    const done: string[] = [];
    const steps = {
      forgetLast: () => done.push('forget'),
      disconnect: () => Promise.reject(new Error('[disk] could not remove the home')),
    };
    await expect(signOutSteps(steps, vi.fn())).rejects.toThrow('could not remove the home');
    expect(done).toEqual(['forget']);
  });
});

describe('the flow', () => {
  function deps(disconnect: () => Promise<unknown> = async () => null) {
    const log: string[] = [];
    const d: SignOutDeps = {
      steps: () => {
        log.push('steps');
        return { forgetLast: () => log.push('forget'), disconnect };
      },
      begin: () => log.push('begin'),
      hold: () => log.push('hold'),
      act: async (action) => {
        log.push('act');
        try {
          await action();
        } catch {
          log.push('failed');
        }
      },
      hidePane: async () => {
        log.push('hide');
      },
      log: vi.fn(),
      leftHere: () => log.push('left'),
      end: () => log.push('end'),
    };
    return { d, log };
  }

  test('steps decided first, then the window, the hold, the act, and the end', async () => {
    const { d, log } = deps();
    await signOutFlow(d).signOutNow();
    expect(log).toEqual(['steps', 'begin', 'hold', 'act', 'hide', 'forget', 'left', 'end']);
  });

  test('a second click while it runs does nothing', async () => {
    let finish: () => void = () => {};
    const { d, log } = deps(() => new Promise((resolve) => (finish = () => resolve(null))));
    const flow = signOutFlow(d);
    const first = flow.signOutNow();
    await flow.signOutNow();
    expect(flow.running()).toBe(true);
    finish();
    await first;
    expect(log.filter((step) => step === 'begin')).toHaveLength(1);
    expect(flow.running()).toBe(false);
  });

  test('a failing disconnect leaves the window as it was, the hold set, and still ends', async () => {
    const { d, log } = deps(() => Promise.reject(new Error('[disk] full')));
    await signOutFlow(d).signOutNow();
    expect(log).toEqual(['steps', 'begin', 'hold', 'act', 'hide', 'forget', 'failed', 'end']);
  });
});
