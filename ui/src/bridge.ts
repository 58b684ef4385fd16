// The page's way to the host: the `harlune` object the host publishes over Qt WebChannel.
import { BridgeCore } from './bridge-core';

interface HarluneHostObject {
  invoke(callId: number, name: string, argsJson: string): void;
  settled: QtSignal<[callId: number, ok: boolean, json: string]>;
  event: QtSignal<[name: string, payloadJson: string]>;
}

const core = new BridgeCore();
let ready: Promise<void> | null = null;

function isHostObject(value: unknown): value is HarluneHostObject {
  const host = value as Partial<HarluneHostObject> | null | undefined;
  return (
    typeof host?.invoke === 'function' &&
    typeof host.settled?.connect === 'function' &&
    typeof host.event?.connect === 'function'
  );
}

function openChannel(): Promise<void> {
  return new Promise((resolve, reject) => {
    const transport = window.qt?.webChannelTransport;
    if (!transport || typeof window.QWebChannel !== 'function') {
      reject(new Error('The host channel is not available'));
      return;
    }
    new window.QWebChannel(transport, (channel) => {
      const host = channel.objects.harlune;
      if (!isHostObject(host)) {
        reject(new Error('The host does not publish the harlune object'));
        return;
      }
      host.settled.connect((callId, ok, json) => core.settle(callId, ok, json));
      host.event.connect((name, payloadJson) => core.emit(name, payloadJson));
      core.attach({ invoke: (callId, name, argsJson) => host.invoke(callId, name, argsJson) });
      resolve();
    });
  });
}

/** Opens the channel once; calls made before it is up wait and go out when it is. */
export function connectBridge(): Promise<void> {
  if (!ready) {
    ready = openChannel();
    ready.catch((error: unknown) =>
      core.close(error instanceof Error ? error.message : String(error)),
    );
  }
  return ready;
}

/** Calls a host command; rejects with an Error whose message is the host's failure text. */
export function invoke<T>(name: string, args?: object): Promise<T> {
  void connectBridge();
  return core.call<T>(name, args);
}

/** Hears the host's `name` events; returns the function that stops it. */
export function listen(name: string, handler: (payload: unknown) => void): () => void {
  void connectBridge();
  return core.listen(name, handler);
}
