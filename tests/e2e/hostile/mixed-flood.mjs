// An agent that floods the running program with 100 000 events of every kind: each event that
// tells something happened reaches the page, once and in order; of the statuses only the latest
// readable one of a run may stand for the others; the window keeps answering while the page
// reads and draws them, and the program's memory stays bounded.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { installHost, startHost } from '../lib/app.mjs';
import { answerTimes, attachSideClient } from '../lib/side-client.mjs';
import { until } from '../lib/until.mjs';

const COUNT = 100_000;
const root = mkdtempSync(join(tmpdir(), 'harlune-mixed-flood-'));
const file = (name) => join(root, name);
let host;

function residentKib(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]);
}

// What the fake agent's mixed flood sends at place n (its mixed_event).
function sent(n) {
  return [
    'status',
    'status',
    'progress',
    'needs_you',
    'link_refused',
    'link',
    'ready',
    'needs_you',
    `flood_${n % 7}`,
    'agent_down',
  ][n % 10];
}

const unreadableStatus = (n) => n % 10 === 1;

before(async () => {
  host = await startHost({
    binary: installHost(file('install'), process.env.HARLUNE_FAKE_AGENT),
    env: {
      HARLUNE_FAKE_AGENT_MODE: 'mixed_flood',
      HARLUNE_FAKE_AGENT_COUNT: String(COUNT),
      HARLUNE_FAKE_AGENT_GO: file('go'),
      HARLUNE_FAKE_AGENT_DONE: file('done'),
      HARLUNE_AGENT_HOME: file('agent-home'),
    },
  });
  await attachSideClient(host.page);
});

after(async () => {
  await host?.close();
  rmSync(root, { recursive: true, force: true });
});

test('a flood of mixed events: every event that happened reaches the page in order, the window answers, memory stays bounded', async () => {
  const page = host.page;
  const idle = await answerTimes(page, 20, 20);
  const before = residentKib(host.pid);
  let most = before;

  writeFileSync(file('go'), '');
  await until('the flood under way', async () => (await page.evaluate(() => window.sideClient.agentEvents.length)) > 0);
  // The window answers while the flood goes on: a UI thread held by the flood would answer only
  // once the page heard its end. How long the answers took is the benchmark's to judge.
  const during = await answerTimes(page, 5, 100);
  const overWhileAnswering = await page.evaluate(() =>
    window.sideClient.agentEvents.some(([event]) => event === 'flood_over'),
  );
  assert.equal(overWhileAnswering, false, 'the window answered only once the flood was over');
  most = Math.max(most, residentKib(host.pid));
  await until(
    'the end of the flood at the page',
    async () => {
      most = Math.max(most, residentKib(host.pid));
      return page.evaluate(() => window.sideClient.agentEvents.some(([event]) => event === 'flood_over'));
    },
    300000,
  );
  assert.equal(readFileSync(file('done'), 'utf8'), String(COUNT));

  const heard = await page.evaluate(() => window.sideClient.agentEvents.filter(([, seq]) => seq !== null));
  // Everything but the statuses the host could not read, each once and in the order sent.
  const expected = [];
  for (let n = 0; n < COUNT; n += 1) {
    if (!unreadableStatus(n)) {
      expected.push(n);
    }
  }
  const delivered = heard.filter(([, seq]) => !unreadableStatus(seq));
  const firstWrong = delivered.findIndex(([event, seq], i) => seq !== expected[i] || event !== sent(seq));
  assert.equal(firstWrong, -1, `the page heard ${JSON.stringify(delivered[firstWrong])} where ${expected[firstWrong]} was due`);
  assert.equal(delivered.length, expected.length, 'every event that happened reached the page');
  // An unreadable status that reached the page came in its place, after the readable one it followed.
  const places = heard.map(([, seq]) => seq);
  assert.ok(
    places.every((seq, i) => i === 0 || seq > places[i - 1]),
    'what reached the page came in the order sent',
  );
  // The last status the page heard is the readable one sent after the flood.
  const statuses = await page.evaluate(() => window.sideClient.agentEvents.filter(([event]) => event === 'status'));
  assert.deepEqual(statuses.at(-1), ['status', null, 'after the flood']);

  console.log(`answers: idle ${idle.map(Math.round)} ms; during the flood ${during.map(Math.round)} ms`);
  console.log(`resident: ${before} KiB before the flood, at most ${most} KiB during it`);
  // The queue between the agent's reader and the window is bounded: the flood's events never
  // pile up in the program, whatever their number.
  assert.ok(most - before < 200 * 1024, `the program grew from ${before} KiB to ${most} KiB`);
});
