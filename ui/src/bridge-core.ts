// The page's side of the host channel, without the channel itself: call ids, settling, events.
// The glue in bridge.ts feeds it what the host's object signals and gives it a transport once the
// channel is up.

/** How a call reaches the host: the host object's `invoke` slot. */
export interface HostTransport {
  invoke(callId: number, name: string, argsJson: string): void;
}

export type EventHandler = (payload: unknown) => void;

interface PendingCall {
  resolve(value: unknown): void;
  reject(error: Error): void;
}

interface QueuedCall {
  callId: number;
  name: string;
  argsJson: string;
}

/** The failure text the host sent: a JSON string, or the raw text when it is not one. */
export function decodeFailure(json: string): string {
  try {
    const text: unknown = JSON.parse(json);
    return typeof text === 'string' ? text : json;
  } catch {
    return json;
  }
}

export class BridgeCore {
  private nextCallId = 1;
  private readonly pending = new Map<number, PendingCall>();
  private readonly listeners = new Map<string, Set<EventHandler>>();
  private queued: QueuedCall[] = [];
  private transport: HostTransport | null = null;
  private closedReason: string | null = null;

  /** Calls the host's `name` with `args`; resolves with the decoded result. */
  call<T>(name: string, args: object = {}): Promise<T> {
    if (this.closedReason !== null) {
      return Promise.reject(new Error(this.closedReason));
    }
    const callId = this.nextCallId++;
    const argsJson = JSON.stringify(args);
    const result = new Promise<T>((resolve, reject) => {
      this.pending.set(callId, { resolve: resolve as (value: unknown) => void, reject });
    });
    if (this.transport) {
      this.send({ callId, name, argsJson });
    } else {
      this.queued.push({ callId, name, argsJson });
    }
    return result;
  }

  /** The channel is up: sends what was asked before, in order, and everything after directly. */
  attach(transport: HostTransport): void {
    if (this.closedReason !== null) {
      return;
    }
    this.transport = transport;
    const queued = this.queued;
    this.queued = [];
    for (const call of queued) {
      this.send(call);
    }
  }

  /** The channel cannot come up: every call waiting and every later call fails with `reason`. */
  close(reason: string): void {
    if (this.closedReason !== null) {
      return;
    }
    this.closedReason = reason;
    this.transport = null;
    this.queued = [];
    const pending = [...this.pending.values()];
    this.pending.clear();
    for (const call of pending) {
      call.reject(new Error(reason));
    }
  }

  /** The host's `settled` signal. A call id not waiting (already settled, never sent) is ignored. */
  settle(callId: number, ok: boolean, json: string): void {
    const call = this.pending.get(callId);
    if (!call) {
      return;
    }
    this.pending.delete(callId);
    if (!ok) {
      call.reject(new Error(decodeFailure(json)));
      return;
    }
    let value: unknown;
    try {
      value = JSON.parse(json);
    } catch {
      call.reject(new Error(`The host's answer to ${callId} is not JSON`));
      return;
    }
    call.resolve(value);
  }

  /** The host's `event` signal, handed to every listener of `name`. */
  emit(name: string, payloadJson: string): void {
    const handlers = this.listeners.get(name);
    if (!handlers || handlers.size === 0) {
      return;
    }
    let payload: unknown;
    try {
      payload = JSON.parse(payloadJson);
    } catch {
      // The host only sends JSON; a broken payload is dropped rather than handed on half-read.
      return;
    }
    // A copy, so a handler that unsubscribes (itself or another) does not change this round.
    for (const handler of [...handlers]) {
      try {
        handler(payload);
      } catch (error) {
        // One failing listener must not keep the others from hearing the event.
        queueMicrotask(() => {
          throw error;
        });
      }
    }
  }

  /** Hears every `name` event until the returned function is called. */
  listen(name: string, handler: EventHandler): () => void {
    let handlers = this.listeners.get(name);
    if (!handlers) {
      handlers = new Set();
      this.listeners.set(name, handlers);
    }
    // Wrapped, so the same function listening twice is two subscriptions, each ended on its own.
    const subscription: EventHandler = (payload) => handler(payload);
    handlers.add(subscription);
    return () => {
      const current = this.listeners.get(name);
      if (!current) {
        return;
      }
      current.delete(subscription);
      if (current.size === 0) {
        this.listeners.delete(name);
      }
    };
  }

  private send(call: QueuedCall): void {
    try {
      this.transport?.invoke(call.callId, call.name, call.argsJson);
    } catch (error) {
      const pending = this.pending.get(call.callId);
      this.pending.delete(call.callId);
      pending?.reject(error instanceof Error ? error : new Error(String(error)));
    }
  }
}
