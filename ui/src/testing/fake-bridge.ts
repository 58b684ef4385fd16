// A host for the page's tests, in place of ./bridge: commands answer from scripted handlers, the
// agent's requests from handlers by `cmd`, and the test emits the host's events.
type Args = Record<string, unknown>;
type Handler = (args: Args) => unknown;
type Listener = (payload: unknown) => void;

export interface Call {
  name: string;
  args: Args;
}

/** A reply that never comes. */
export function never(): Promise<never> {
  return new Promise(() => {});
}

class FakeHost {
  calls: Call[] = [];
  private commands = new Map<string, Handler>();
  private agentReplies = new Map<string, Handler>();
  private listeners = new Map<string, Set<Listener>>();

  reset(): void {
    this.calls = [];
    this.commands.clear();
    this.agentReplies.clear();
    this.listeners.clear();
  }

  /** How the host answers `name`: the handler's value, or its failure. */
  on(name: string, handler: Handler): this {
    this.commands.set(name, handler);
    return this;
  }

  /** How the agent answers `cmd`. */
  onAgent(cmd: string, handler: Handler): this {
    this.agentReplies.set(cmd, handler);
    return this;
  }

  /** The `cmd` of every agent request so far, in order. */
  agentCalls(): string[] {
    return this.calls.filter((c) => c.name === 'agent').map((c) => String(c.args.cmd));
  }

  callsOf(name: string): Call[] {
    return this.calls.filter((c) => c.name === name);
  }

  emit(name: string, payload: unknown): void {
    for (const listener of this.listeners.get(name) ?? []) {
      listener(payload);
    }
  }

  listening(name: string): boolean {
    return (this.listeners.get(name)?.size ?? 0) > 0;
  }

  invoke(name: string, args: Args): Promise<unknown> {
    this.calls.push({ name, args });
    const handler = name === 'agent' ? this.agentHandler(args) : this.commands.get(name);
    if (!handler) {
      return Promise.reject(new Error(`Command ${name} not found`));
    }
    try {
      return Promise.resolve(handler(name === 'agent' ? ((args.args as Args) ?? {}) : args));
    } catch (failure) {
      return Promise.reject(failure);
    }
  }

  listen(name: string, listener: Listener): () => void {
    const set = this.listeners.get(name) ?? new Set();
    set.add(listener);
    this.listeners.set(name, set);
    return () => set.delete(listener);
  }

  private agentHandler(args: Args): Handler {
    const cmd = String(args.cmd);
    return (
      this.agentReplies.get(cmd) ??
      (() => {
        throw new Error(`unknown command ${cmd}`);
      })
    );
  }
}

export const host = new FakeHost();

export function invoke<T>(name: string, args: object = {}): Promise<T> {
  return host.invoke(name, args as Args) as Promise<T>;
}

export function listen(name: string, handler: Listener): () => void {
  return host.listen(name, handler);
}
