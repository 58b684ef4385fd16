import { describe, expect, it } from 'vitest';
import { BridgeCore, decodeFailure, type HostTransport } from './bridge-core';

// A transport that records what the page sent, as the host's invoke slot would receive it.
function recordingTransport() {
  const sent: { callId: number; name: string; args: unknown }[] = [];
  const transport: HostTransport = {
    invoke(callId, name, argsJson) {
      sent.push({ callId, name, args: JSON.parse(argsJson) });
    },
  };
  return { sent, transport };
}

function attached() {
  const core = new BridgeCore();
  const { sent, transport } = recordingTransport();
  core.attach(transport);
  return { core, sent };
}

describe('calls', () => {
  it('resolves with the decoded value when the host settles ok', async () => {
    const { core, sent } = attached();
    const result = core.call<{ version: string }>('app_info');
    expect(sent).toEqual([{ callId: 1, name: 'app_info', args: {} }]);
    core.settle(1, true, '{"version":"0.1.74"}');
    await expect(result).resolves.toEqual({ version: '0.1.74' });
  });

  it('sends the arguments as JSON and gives every call its own id', () => {
    const { core, sent } = attached();
    void core.call('first', { a: 1 });
    void core.call('second', { b: [true, 'x'] });
    expect(sent).toEqual([
      { callId: 1, name: 'first', args: { a: 1 } },
      { callId: 2, name: 'second', args: { b: [true, 'x'] } },
    ]);
  });

  it('settles each call by its own id, in any order', async () => {
    const { core } = attached();
    const first = core.call('first');
    const second = core.call('second');
    core.settle(2, true, '"two"');
    core.settle(1, true, 'null');
    await expect(first).resolves.toBeNull();
    await expect(second).resolves.toBe('two');
  });

  it('rejects with the failure text exactly when the host settles not ok', async () => {
    const { core } = attached();
    const result = core.call('save');
    core.settle(1, false, JSON.stringify('The disk is full: "settings.json"'));
    const error = await result.catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe('The disk is full: "settings.json"');
  });

  it('ignores a call id that is not waiting', async () => {
    const { core } = attached();
    const result = core.call('app_info');
    core.settle(7, true, '"stray"');
    core.settle(1, true, '"mine"');
    core.settle(1, false, '"too late"');
    await expect(result).resolves.toBe('mine');
  });

  it('rejects a call whose answer is not JSON', async () => {
    const { core } = attached();
    const result = core.call('app_info');
    core.settle(1, true, '{broken');
    await expect(result).rejects.toThrow(/not JSON/);
  });

  it('takes a failure text that is not a JSON string as it is', () => {
    expect(decodeFailure('"quoted"')).toBe('quoted');
    expect(decodeFailure('plain words')).toBe('plain words');
    expect(decodeFailure('{"a":1}')).toBe('{"a":1}');
  });
});

describe('before the channel is up', () => {
  it('queues calls and sends them in order once attached', async () => {
    const core = new BridgeCore();
    const first = core.call('first', { n: 1 });
    const second = core.call('second');
    const { sent, transport } = recordingTransport();
    core.attach(transport);
    expect(sent).toEqual([
      { callId: 1, name: 'first', args: { n: 1 } },
      { callId: 2, name: 'second', args: {} },
    ]);
    void core.call('third');
    expect(sent.map((call) => call.name)).toEqual(['first', 'second', 'third']);
    core.settle(1, true, '1');
    core.settle(2, true, '2');
    await expect(first).resolves.toBe(1);
    await expect(second).resolves.toBe(2);
  });

  it('fails waiting and later calls when the channel cannot come up', async () => {
    const core = new BridgeCore();
    const waiting = core.call('app_info');
    core.close('The host channel is not available');
    await expect(waiting).rejects.toThrow('The host channel is not available');
    await expect(core.call('app_info')).rejects.toThrow('The host channel is not available');
  });

  it('rejects a call the transport refuses', async () => {
    const core = new BridgeCore();
    core.attach({
      invoke() {
        throw new Error('channel gone');
      },
    });
    await expect(core.call('app_info')).rejects.toThrow('channel gone');
  });
});

describe('events', () => {
  it('hands the decoded payload to every listener of that name', () => {
    const core = new BridgeCore();
    const heard: string[] = [];
    core.listen('agent', (payload) => heard.push(`a:${JSON.stringify(payload)}`));
    core.listen('agent', (payload) => heard.push(`b:${JSON.stringify(payload)}`));
    core.listen('other', () => heard.push('other'));
    core.emit('agent', '{"name":"ready"}');
    expect(heard).toEqual(['a:{"name":"ready"}', 'b:{"name":"ready"}']);
  });

  it('stops a listener once unsubscribed and keeps the others', () => {
    const core = new BridgeCore();
    const heard: string[] = [];
    const stopA = core.listen('agent', () => heard.push('a'));
    core.listen('agent', () => heard.push('b'));
    stopA();
    stopA();
    core.emit('agent', '{}');
    expect(heard).toEqual(['b']);
  });

  it('treats the same handler listening twice as two subscriptions', () => {
    const core = new BridgeCore();
    let count = 0;
    const handler = () => count++;
    const stop = core.listen('agent', handler);
    core.listen('agent', handler);
    stop();
    core.emit('agent', '{}');
    expect(count).toBe(1);
  });

  it('lets a listener unsubscribe while the event is handed out', () => {
    const core = new BridgeCore();
    const heard: string[] = [];
    const stopA: () => void = core.listen('agent', () => {
      heard.push('a');
      stopA();
    });
    core.listen('agent', () => heard.push('b'));
    core.emit('agent', '1');
    core.emit('agent', '2');
    expect(heard).toEqual(['a', 'b', 'b']);
  });

  it('drops a payload that is not JSON', () => {
    const core = new BridgeCore();
    let count = 0;
    core.listen('agent', () => count++);
    core.emit('agent', '{broken');
    expect(count).toBe(0);
  });
});
