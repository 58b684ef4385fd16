// A simulated host for the window page in a plain browser: the page gets a
// `qt.webChannelTransport` that speaks Qt WebChannel's JSON messages to the real qwebchannel.js
// and publishes a `harlune` object (slot invoke, signals settled and event). Each call is answered
// by the test's script in node; events are sent from node too.

// Runs in the page before any of its scripts.
function installTransport() {
  const TYPE = {
    signal: 1,
    init: 3,
    invokeMethod: 6,
    connectToSignal: 7,
    disconnectFromSignal: 8,
    response: 10,
  };
  const SIGNAL = { settled: 6, event: 7 };
  const connected = new Set();
  const transport = {
    onmessage: null,
    send(text) {
      const message = JSON.parse(text);
      switch (message.type) {
        case TYPE.init:
          deliver({
            type: TYPE.response,
            id: message.id,
            data: {
              harlune: {
                methods: [['invoke', 5]],
                signals: [
                  ['settled', SIGNAL.settled],
                  ['event', SIGNAL.event],
                ],
                properties: [],
                enums: {},
              },
            },
          });
          break;
        case TYPE.connectToSignal:
          connected.add(message.signal);
          break;
        case TYPE.disconnectFromSignal:
          connected.delete(message.signal);
          break;
        case TYPE.invokeMethod: {
          deliver({ type: TYPE.response, id: message.id, data: null });
          const [callId, name, argsJson] = message.args;
          window.harluneHostInvoke(name, argsJson).then(({ ok, json }) => {
            signal(SIGNAL.settled, [callId, ok, json]);
          });
          break;
        }
        default:
          break;
      }
    },
  };
  function deliver(message) {
    setTimeout(() => transport.onmessage?.({ data: JSON.stringify(message) }), 0);
  }
  function signal(index, args) {
    if (connected.has(index)) {
      deliver({ type: TYPE.signal, object: 'harlune', signal: index, args });
    }
  }
  window.qt = { webChannelTransport: transport };
  window.harluneHostEvent = (name, payloadJson) => signal(SIGNAL.event, [name, payloadJson]);
}

/**
 * A scripted host. `on(name, fn)` and `onAgent(cmd, fn)` say how it answers: fn gets the
 * arguments and returns the result (or a promise of it); a throw is the failure text. A command
 * without a handler fails as the real host's shell does.
 */
export class SimulatedHost {
  calls = [];
  #commands = new Map();
  #agent = new Map();
  #page = null;

  on(name, fn) {
    this.#commands.set(name, fn);
    return this;
  }

  onAgent(cmd, fn) {
    this.#agent.set(cmd, fn);
    return this;
  }

  /** The calls of `name` so far (for `agent`, their `cmd`s). */
  callsOf(name) {
    return this.calls
      .filter((c) => c.name === name)
      .map((c) => (name === 'agent' ? c.args.cmd : c.args));
  }

  /** Opens `url` in `page` with this host behind it. */
  async open(page, url) {
    this.#page = page;
    await page.exposeFunction('harluneHostInvoke', (name, argsJson) =>
      this.#answer(name, argsJson),
    );
    await page.addInitScript(installTransport);
    await page.goto(url);
  }

  /** The host event `name` with `payload`. */
  async emit(name, payload) {
    await this.#page.evaluate(([n, p]) => window.harluneHostEvent(n, p), [
      name,
      JSON.stringify(payload),
    ]);
  }

  /** The agent event `event` with `data`, as the host passes it on. */
  emitAgent(event, data = null) {
    return this.emit('agent', { event, data });
  }

  async #answer(name, argsJson) {
    const args = JSON.parse(argsJson);
    this.calls.push({ name, args });
    const handler =
      name === 'agent'
        ? (this.#agent.get(args.cmd) ?? fail(`unknown command ${args.cmd}`))
        : (this.#commands.get(name) ?? fail(`Command ${name} not found`));
    try {
      const value = await handler(name === 'agent' ? (args.args ?? {}) : args);
      return { ok: true, json: JSON.stringify(value ?? null) };
    } catch (failure) {
      const text = failure instanceof Error ? failure.message : String(failure);
      return { ok: false, json: JSON.stringify(text) };
    }
  }
}

function fail(text) {
  return () => {
    throw new Error(text);
  };
}

/** A reply that never comes. */
export function never() {
  return new Promise(() => {});
}
