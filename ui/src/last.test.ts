// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { LAST_KEY, leftHere, loadLast, saveLast } from './last';
import { freshState, state } from './state';
import { readKey, removeKey } from './storage';

const connected = {
  status: { enrolled: true, connected: true, computer: 'pc-1' },
  consent: { consent: 'accepted', org_name: 'Acme' },
  needs: { inbox: 2 },
  today: { steps: 5, apps: 2 },
};

beforeEach(() => {
  Object.assign(state, freshState());
  removeKey(LAST_KEY);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

/** A storage whose `refused` methods fail the way a full or locked storage does. */
function refusing(...refused: ('getItem' | 'setItem' | 'removeItem')[]) {
  const kept = new Map<string, string>();
  const attempts: string[] = [];
  const refuse = (method: string) => {
    attempts.push(method);
    if ((refused as string[]).includes(method)) {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
  };
  vi.stubGlobal('localStorage', {
    getItem: (key: string) => (refuse('getItem'), kept.get(key) ?? null),
    setItem: (key: string, value: string) => (refuse('setItem'), kept.set(key, value)),
    removeItem: (key: string) => (refuse('removeItem'), kept.delete(key)),
  });
  return { kept, attempts };
}

describe('the last answers', () => {
  test('are kept while connected and read back at start', () => {
    Object.assign(state, connected);
    saveLast();
    Object.assign(state, freshState());
    loadLast();
    expect(state).toMatchObject({ ...connected, consentTried: true, live: false });
  });

  test('are removed once the computer is not connected', () => {
    Object.assign(state, connected);
    saveLast();
    state.status = { enrolled: false };
    saveLast();
    expect(readKey(LAST_KEY)).toBeNull();
  });

  test.each([
    ['not JSON', '{"status":'],
    ['not an object', '"text"'],
    ['a status that is not enrolled', JSON.stringify({ ...connected, status: { enrolled: false } })],
    ['no status', JSON.stringify({ consent: connected.consent })],
  ])('are ignored when %s', (_, kept) => {
    localStorage.setItem(LAST_KEY, kept);
    loadLast();
    expect(state).toEqual(freshState());
  });

  test('without a kept consent the consent counts as not asked', () => {
    localStorage.setItem(LAST_KEY, JSON.stringify({ status: connected.status }));
    loadLast();
    expect(state.status).toEqual(connected.status);
    expect(state.consentTried).toBe(false);
  });

  test('a storage that refuses to write keeps them in memory until the window closes', () => {
    const storage = refusing('setItem');
    Object.assign(state, connected);
    saveLast();
    expect(storage.attempts).toContain('setItem');
    expect(storage.kept.size).toBe(0);
    Object.assign(state, freshState());
    loadLast();
    expect(state.status).toEqual(connected.status);
  });

  test('a storage that cannot be read counts as none kept', () => {
    refusing('getItem').kept.set(LAST_KEY, JSON.stringify(connected));
    loadLast();
    expect(state.status).toBeUndefined();
  });

  test('a removal the storage refuses still forgets them', () => {
    refusing('removeItem').kept.set(LAST_KEY, JSON.stringify(connected));
    leftHere();
    loadLast();
    expect(state.status).toBeUndefined();
  });

  test('leaving forgets the session and what shows at start', () => {
    Object.assign(state, connected, {
      tab: 'home',
      needed: true,
      paneShown: true,
      useCode: true,
      lang: 'fr',
      rail: true,
    });
    saveLast();
    leftHere();
    expect(state).toMatchObject({
      status: undefined,
      consent: undefined,
      needs: undefined,
      today: undefined,
      tab: undefined,
      needed: false,
      paneShown: false,
      useCode: false,
      consentTried: false,
      // What belongs to the window, not to the session, stays.
      lang: 'fr',
      rail: true,
    });
    expect(readKey(LAST_KEY)).toBeNull();
  });
});
