// @vitest-environment happy-dom
// Start, refresh and the host's events, against a scripted host.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { boot } from './boot';
import { onAgentEvent, onConsoleLoading } from './events';
import { LAST_KEY } from './last';
import { refresh } from './refresh';
import { freshState, setDraw, state } from './state';
import { removeKey, writeKey } from './storage';
import { host } from './testing/fake-bridge';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

const CONNECTED = { enrolled: true, connected: true, computer: 'pc-1' };
let draws: number;

beforeEach(() => {
  Object.assign(state, freshState());
  host.reset();
  removeKey(LAST_KEY);
  draws = 0;
  setDraw(() => (draws += 1));
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  document.documentElement.lang = 'en';
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Lets every answer already given reach the page. */
const settle = () => new Promise<void>((resume) => setTimeout(resume, 0));

describe('the agent events', () => {
  test.each([
    ['agent_down', null, { agentDown: true }],
    ['status', { enrolled: false, running: true }, { status: { enrolled: false, running: true }, live: true }],
    ['needs_you', { inbox: 3, roles: ['owner'] }, { needs: { inbox: 3, roles: ['owner'] } }],
    ['link_refused', 'this link was already used', { error: '[refused] this link was already used' }],
  ])('%s', async (event, data, changes) => {
    onAgentEvent({ event, data });
    expect(state).toEqual({ ...freshState(), ...changes });
    await settle();
    expect(draws).toBe(1);
  });

  test('a name the page does not know changes and draws nothing', async () => {
    onAgentEvent({ event: 'something_new', data: { x: 1 } });
    await settle();
    expect(state).toEqual(freshState());
    expect(draws).toBe(0);
  });

  test('a burst of events is drawn once, after the last of them', async () => {
    for (let inbox = 0; inbox < 50; inbox += 1) {
      onAgentEvent({ event: 'needs_you', data: { inbox } });
      onAgentEvent({ event: 'progress', data: { inbox } });
    }
    onAgentEvent({ event: 'agent_down', data: null });
    expect(draws).toBe(0);
    await settle();
    expect(draws).toBe(1);
    expect(state).toMatchObject({ needs: { inbox: 49 }, agentDown: true });
  });

  test('a burst of ready events asks the agent once more after the refresh that runs, not once each', async () => {
    let answer: (value: unknown) => void = () => {};
    host.onAgent('status', () => new Promise((resolve) => (answer = resolve)));
    for (let i = 0; i < 20; i += 1) {
      onAgentEvent({ event: 'ready', data: null });
    }
    expect(host.agentCalls().filter((cmd) => cmd === 'status')).toHaveLength(1);
    answer({ enrolled: false });
    await settle();
    await settle();
    expect(host.agentCalls().filter((cmd) => cmd === 'status')).toHaveLength(2);
    answer({ enrolled: false });
    await settle();
    await settle();
    expect(host.agentCalls().filter((cmd) => cmd === 'status')).toHaveLength(2);
  });

  test('a status of an unexpected shape changes nothing', () => {
    onAgentEvent({ event: 'status', data: 'broken' });
    onAgentEvent('not even an object');
    expect(state).toEqual(freshState());
  });

  test('a refused link is logged', () => {
    onAgentEvent({ event: 'link_refused', data: { reason: 'gone' } });
    expect(state.error).toBe('[refused] {"reason":"gone"}');
    expect(console.warn).toHaveBeenCalledWith('[harlune] {"reason":"gone"}');
  });

  test('a link waits in the host facts once they are known, and clears the error', () => {
    state.error = '[network] x';
    onAgentEvent({ event: 'link', data: { host: 'acme.example' } });
    expect(state.error).toBe('');
    state.info = {};
    onAgentEvent({ event: 'link', data: { host: 'acme.example' } });
    expect(state.info.pending_link).toEqual({ host: 'acme.example' });
  });

  test('ready ends the stopped state and asks the agent again', async () => {
    state.agentDown = true;
    host.onAgent('status', () => CONNECTED).onAgent('consent', () => ({ consent: 'accepted' }));
    onAgentEvent({ event: 'ready', data: null });
    expect(state.agentDown).toBe(false);
    await settle();
    expect(host.agentCalls()).toContain('status');
    expect(state).toMatchObject({ status: CONNECTED, live: true, consent: { consent: 'accepted' } });
  });

  test('console-loading draws only when it changed', () => {
    onConsoleLoading({ loading: true });
    onConsoleLoading({ loading: 'no' });
    expect(draws).toBe(0);
    onConsoleLoading({ loading: false });
    expect(state.loading).toBe(false);
    expect(draws).toBe(1);
  });
});

describe('refresh', () => {
  test('a status that fails changes nothing and draws nothing', async () => {
    state.status = CONNECTED;
    host.onAgent('status', () => {
      throw new Error('[starting] the agent is starting');
    });
    await refresh();
    expect(state.status).toBe(CONNECTED);
    expect(state.live).toBe(false);
    expect(draws).toBe(0);
  });

  test('not connected: only the status is asked, and nothing is kept', async () => {
    writeKey(LAST_KEY, '{}');
    host.onAgent('status', () => ({ enrolled: false }));
    await refresh();
    expect(host.agentCalls()).toEqual(['status']);
    expect(localStorage.getItem(LAST_KEY)).toBeNull();
    expect(draws).toBe(1);
  });

  test('connected: the consent, the count and the needs side by side, then kept', async () => {
    host
      .onAgent('status', () => CONNECTED)
      .onAgent('consent', () => ({ consent: 'accepted', org_name: 'Acme' }))
      .onAgent('watching_today', () => ({ steps: 4, apps: 1 }))
      .onAgent('needs_you', () => ({ inbox: 1 }));
    await refresh();
    expect(host.agentCalls().sort()).toEqual(['consent', 'needs_you', 'status', 'watching_today']);
    expect(state).toMatchObject({
      consentTried: true,
      today: { steps: 4, apps: 1 },
      needs: { inbox: 1 },
    });
    expect(JSON.parse(localStorage.getItem(LAST_KEY) ?? 'null')).toEqual({
      status: CONNECTED,
      consent: { consent: 'accepted', org_name: 'Acme' },
      needs: { inbox: 1 },
      today: { steps: 4, apps: 1 },
    });
  });

  test('side requests that fail keep the old values, and the consent counts as tried', async () => {
    Object.assign(state, { needs: { inbox: 2 }, today: { steps: 1, apps: 1 } });
    host.onAgent('status', () => CONNECTED);
    await refresh();
    expect(state).toMatchObject({
      consent: undefined,
      consentTried: true,
      needs: { inbox: 2 },
      today: { steps: 1, apps: 1 },
    });
  });

  test.each([
    [false, 'fr', 'fr', 'fr-CA', [{ lang: 'fr' }]],
    [true, 'fr', 'en', 'en', []],
    [undefined, 'fr', 'en', 'en', []],
    [false, 'de', 'en', 'en', []],
  ])(
    'lang_chosen %s and an account in %s: the page in %s',
    async (chosen, account, lang, documentLang, setLangs) => {
      state.info = { lang_chosen: chosen };
      host
        .onAgent('status', () => CONNECTED)
        .onAgent('consent', () => ({ language: account }))
        .on('set_lang', () => null);
      await refresh();
      expect(state.lang).toBe(lang);
      expect(document.documentElement.lang).toBe(documentLang);
      expect(host.callsOf('set_lang').map((c) => c.args)).toEqual(setLangs);
    },
  );
});

describe('boot', () => {
  function hostWith(info: object) {
    return host.on('app_info', () => info).onAgent('status', () => ({ enrolled: false }));
  }

  test.each([
    [{ lang: 'fr' }, 'en-US', 'fr', 'fr-CA'],
    [{ lang: 'en' }, 'fr-CA', 'en', 'en'],
    [{}, 'FR-ca', 'fr', 'fr-CA'],
    [{}, 'de-DE', 'en', 'en'],
  ])('the host facts %j with the system in %s start in %s', async (info, system, lang, tag) => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue(system);
    hostWith(info);
    await boot();
    expect(state.lang).toBe(lang);
    expect(document.documentElement.lang).toBe(tag);
  });

  test("asks the agent's status beside the host's facts, and that one answer serves the first refresh", async () => {
    hostWith({ agent_down: false });
    const started = boot();
    expect(host.agentCalls()).toEqual(['status']);
    await started;
    expect(host.agentCalls()).toEqual(['status']);
    expect(draws).toBeGreaterThanOrEqual(2);
  });

  test('reads what was kept unless the agent is down', async () => {
    const kept = JSON.stringify({ status: CONNECTED, consent: { consent: 'accepted' } });
    host.on('app_info', () => ({ agent_down: true })).onAgent('status', () => new Promise(() => {}));
    writeKey(LAST_KEY, kept);
    void boot();
    await settle();
    expect(state).toMatchObject({ agentDown: true, status: undefined });

    Object.assign(state, freshState());
    host.reset();
    host.on('app_info', () => ({ agent_down: false })).onAgent('status', () => new Promise(() => {}));
    void boot();
    await settle();
    expect(state).toMatchObject({ status: CONNECTED, consentTried: true, live: false });
  });

  test('a refused link handed over at start shows as a refused sign-in', async () => {
    hostWith({ link_refused: 'expired invitation' });
    await boot();
    expect(state.error).toBe('[refused] expired invitation');
    expect(console.warn).toHaveBeenCalledWith('[harlune] expired invitation');
  });

  test('the sidebar as the person left it: rail and closed groups, unreadable as none', async () => {
    localStorage.setItem('harlune.side.rail', '1');
    localStorage.setItem('harlune.side.collapsed', '["team", 3, "work"]');
    hostWith({});
    await boot();
    expect(state.rail).toBe(true);
    expect([...state.collapsed]).toEqual(['team', 'work']);
    localStorage.setItem('harlune.side.collapsed', '{broken');
    localStorage.removeItem('harlune.side.rail');
    await boot();
    expect(state.rail).toBe(false);
    expect(state.collapsed.size).toBe(0);
  });

  test('without the host facts the page does not go on', async () => {
    host.on('app_info', () => {
      throw new Error('not allowed from this window');
    });
    await expect(boot()).rejects.toThrow('not allowed from this window');
    expect(draws).toBe(0);
    // Only the status asked beside the facts, whose answer nothing reads.
    expect(host.agentCalls()).toEqual(['status']);
  });

  test.each([
    [['embed'], true],
    [[], false],
  ])('with features %j it listens to the pane: %s', async (features, listens) => {
    hostWith({ features });
    await boot();
    expect(host.listening('agent')).toBe(true);
    expect(host.listening('console-loading')).toBe(listens);
  });

  test.each([
    [[], 60_000],
    [['watching'], 20_000],
  ])('with features %j it asks again every %i ms', async (features, every) => {
    vi.useFakeTimers();
    hostWith({ features });
    await boot();
    expect(host.agentCalls()).toEqual(['status']);
    await vi.advanceTimersByTimeAsync(every - 1);
    expect(host.agentCalls()).toEqual(['status']);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.agentCalls()).toEqual(['status', 'status']);
    await vi.advanceTimersByTimeAsync(every);
    expect(host.agentCalls()).toEqual(['status', 'status', 'status']);
    vi.clearAllTimers();
  });
});
