// Quitting while an update check waits on an update host that accepts the connection and never
// answers: the program ends without waiting for it, and a launch made during the quit waits for
// the end and then starts as the running instance.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { createServer } from 'node:net';
import { after, before, test } from 'node:test';
import { startHost } from './lib/app.mjs';
import { attachAfterStart, call } from './lib/channel.mjs';
import { UPDATE_HOST_PORT } from './lib/update-host.mjs';
import { until } from './lib/until.mjs';

// The loop checks at once; the page checks too.
const CHECK_AT_ONCE = { HARLUNE_UPDATE_WAITS_MS: '0,3600000' };

let silent;
const connections = [];

before(async () => {
  silent = createServer((socket) => {
    connections.push(socket);
    socket.on('error', () => {});
  });
  await new Promise((resolve, reject) => {
    silent.once('error', reject);
    silent.listen({ port: UPDATE_HOST_PORT, host: '::', ipv6Only: false }, resolve);
  });
});

after(async () => {
  for (const socket of connections) socket.destroy();
  await new Promise((resolve) => silent.close(resolve));
});

function agentsBelow(pid) {
  const below = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readlinkSync(`/proc/${entry}/exe`).endsWith('/agent/harlune-agent')) continue;
      for (let p = Number(entry); p > 1;) {
        const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
        p = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
        if (p === pid) {
          below.push(Number(entry));
          break;
        }
      }
    } catch {
      // gone, or not ours to read
    }
  }
  return below;
}

function running(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// The same sandbox, as a launch by the same person, with a standard error of its own.
function besideLog(sandbox) {
  return { root: sandbox.root, path: (name) => sandbox.path(name === 'host.stderr' ? 'second.stderr' : name) };
}

test('a quit does not wait for the update host, and a launch during it starts after it', async () => {
  const first = await startHost({ env: CHECK_AT_ONCE, args: ['--minimized'] });
  let second;
  try {
    await attachAfterStart(first.page);
    await until('the loop to connect to the update host', () => connections.length >= 1);
    // Never answered: the program quits before the update host says anything.
    call(first.page, 'check_update', { install: false }).catch(() => {});
    await until("the page's check to connect too", () => connections.length >= 2);
    await until('the agent to run', () => agentsBelow(first.pid).length > 0);

    process.kill(first.pid, 'SIGTERM');
    // The quit has stopped the agent: from here on the program only winds down, and a launch
    // made now must wait for its end, however long that takes, and then start.
    await until('the quit to stop the agent', () => agentsBelow(first.pid).length === 0);
    second = await startHost({ sandbox: besideLog(first.sandbox), env: CHECK_AT_ONCE, args: ['--minimized'] });
    assert.equal(running(first.pid), false, 'the second launch started while the first still ran');
    await attachAfterStart(second.page);
    const info = await call(second.page, 'app_info');
    assert.equal(info.ok, true);
    // Its checks were stopped, not ended by the update host's silence.
    assert.ok(!first.stderr().includes('timed out'), first.stderr());
  } finally {
    await second?.close();
    await first.close();
  }
});
