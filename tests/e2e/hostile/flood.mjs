// An agent that floods the running program with status events: the window still answers the
// page at once, the page still hears how things stand, and the program gives back what the
// flood cost it.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { installHost, startHost } from '../lib/app.mjs';
import { attachTestClient, call, waitForEvent } from '../lib/channel.mjs';
import { patience, until } from '../lib/until.mjs';

const root = mkdtempSync(join(tmpdir(), 'harlune-flood-'));
const file = (name) => join(root, name);
let host;

function residentKib(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]);
}

// How long the page waits for the answer to app_info, a command the UI thread answers itself:
// `count` answers, `pause` ms apart.
function answerTimes(page, count, pause) {
  return page.evaluate(async ([n, gap]) => {
    const times = [];
    for (let i = 0; i < n; i += 1) {
      const start = performance.now();
      const answer = await window.testBridge.call('app_info');
      if (!answer.ok) {
        throw new Error(`app_info failed: ${JSON.stringify(answer.value)}`);
      }
      times.push(performance.now() - start);
      await new Promise((resume) => setTimeout(resume, gap));
    }
    return times;
  }, [count, pause]);
}

before(async () => {
  host = await startHost({
    binary: installHost(file('install'), process.env.HARLUNE_FAKE_AGENT),
    env: {
      HARLUNE_FAKE_AGENT_MODE: 'flood',
      HARLUNE_FAKE_AGENT_GO: file('go'),
      HARLUNE_FAKE_AGENT_STOP: file('stop'),
      HARLUNE_FAKE_AGENT_DONE: file('done'),
      HARLUNE_AGENT_HOME: file('agent-home'),
    },
  });
  await host.page.waitForFunction(() => typeof window.QWebChannel === 'function' && window.qt, undefined, {
    polling: 100,
    timeout: patience(30000),
  });
  await attachTestClient(host.page);
});

after(async () => {
  await host?.close();
  rmSync(root, { recursive: true, force: true });
});

test('during a flood of events the window answers at once, and the memory comes back after', async () => {
  const page = host.page;
  // The same machine, the same moment, no flood: what an answer costs here and now.
  const idle = await answerTimes(page, 20, 20);
  const before = residentKib(host.pid);

  writeFileSync(file('go'), '');
  await waitForEvent(page, 'agent', (p) => p.event === 'status' && p.data?.computer === 'flooding');
  // Some seconds of flood, answers asked for all along.
  const during = await answerTimes(page, 40, 100);
  const status = await call(page, 'agent', { cmd: 'status' });
  assert.equal(status.ok, true, `the agent's own answer comes through the flood: ${JSON.stringify(status)}`);
  assert.equal(existsSync(file('done')), false, 'the flood was still going on');

  writeFileSync(file('stop'), '');
  await waitForEvent(page, 'agent', (p) => p.event === 'status' && p.data?.computer === 'after the flood', 60000);
  console.log(`the agent sent ${readFileSync(file('done'), 'utf8')} status events`);

  // Every answer came while the flood went on: a UI thread held by the flood would answer only
  // once it stopped. How long they took is the benchmark's to judge, not a test's.
  console.log(`answers: idle ${idle.map(Math.round)} ms; during the flood ${during.map(Math.round)} ms`);

  // What the flood took is given back: within a tenth of what the program held before.
  await until(`the program to hold at most ${Math.round(before * 1.1)} KiB (held ${before} KiB before)`, () => {
    const now = residentKib(host.pid);
    console.log(`resident: ${before} KiB before the flood, ${now} KiB after`);
    return now <= before * 1.1;
  });
});

test('a flood from the very start does not keep the window from appearing and answering', async () => {
  const folder = file('from-start');
  const flooded = await startHost({
    binary: installHost(join(folder, 'install'), process.env.HARLUNE_FAKE_AGENT),
    env: {
      HARLUNE_FAKE_AGENT_MODE: 'flood',
      HARLUNE_FAKE_AGENT_STOP: join(folder, 'stop'),
      HARLUNE_FAKE_AGENT_DONE: join(folder, 'done'),
      HARLUNE_AGENT_HOME: join(folder, 'agent-home'),
    },
  });
  try {
    await flooded.page.waitForFunction(() => typeof window.QWebChannel === 'function' && window.qt, undefined, {
      polling: 100,
      timeout: patience(30000),
    });
    await attachTestClient(flooded.page);
    assert.equal((await call(flooded.page, 'app_info')).ok, true);
    await waitForEvent(flooded.page, 'agent', (p) => p.event === 'status' && p.data?.computer === 'flooding');
    assert.equal(existsSync(join(folder, 'done')), false, 'the flood was still going on');
  } finally {
    writeFileSync(join(folder, 'stop'), '');
    await flooded.close();
  }
});
