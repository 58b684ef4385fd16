// Our program beside the web engine's floor (bench/floor), measured from outside, pair by pair:
// how soon each shows its page and the console's sign-in, how much memory its whole process tree
// holds with the pane shown, and how often that tree wakes while nothing happens, hidden and
// shown, with this computer connected or not. Every run starts in a fresh sandbox with the
// reference console on the built-in service address, so run it in a network of its own (as
// scripts/bench.sh does). Prints one row a line on standard output,
// "measure | floor | harlune | ratio | target", and what it does on standard error.
//
//   node --experimental-websocket bench/program.mjs [--rounds 8] [--window 30] [--settle 20]
//        [--bin build/bench/bin]
import { spawn } from 'node:child_process';
import { closeSync, mkdirSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { freePort, makeSandbox, sandboxEnvironment } from '../tests/e2e/lib/app.mjs';
import { startConsole } from '../tests/e2e/lib/console.mjs';
import { makeCode } from '../tests/e2e/lib/control.mjs';
import { connectTarget, pageTargets, readPaints } from './devtools.mjs';
import { members, stillRunning, treePss, treeSwitches, wakeUpsBetween } from './process-tree.mjs';

// The bench build's built-in service address is http://127.0.0.1:47615/api.
const CONSOLE_PORT = 47615;
// Gentle: every reading is retroactive, so asking more often would only disturb what is measured.
const POLL_MS = 150;
const PATIENCE_MS = 60000;
const HIDDEN_MS = 15000;
// What our page shows before its own first drawing: the header and the "Starting…" line.
const BEFORE_FIRST_DRAWING = 'header.top, .boot';

const { values: options } = parseArgs({
  options: {
    rounds: { type: 'string', default: '8' },
    window: { type: 'string', default: '30' },
    settle: { type: 'string', default: '20' },
    bin: { type: 'string', default: 'build/bench/bin' },
  },
});
const rounds = positive('rounds', options.rounds);
const windowMs = positive('window', options.window) * 1000;
const settleMs = positive('settle', options.settle) * 1000;
const bin = resolve(options.bin);

function positive(name, text) {
  const value = Number(text);
  if (!Number.isInteger(value) || value < 1 || value > 10000) {
    throw new Error(`--${name} must be a whole number from 1 to 10000, not ${text}`);
  }
  return value;
}

const PROGRAMS = {
  floor: { binary: join(bin, 'harlune_floor'), exclude: '' },
  harlune: { binary: join(bin, 'harlune'), exclude: BEFORE_FIRST_DRAWING },
};

// Every set runs both programs once a round. Start times and memory are read where they mean
// most: the sign-in and the memory with the pane shown while not connected; the page's own first
// screen once connected, where it draws the computer's home (not connected, the pane covers it).
// The floor has no agent: connected as far as it can be, it shows the same pages.
const SETS = [
  { name: 'shown', minimized: false, connected: false, pane: true },
  { name: 'hidden', minimized: true, connected: false },
  { name: 'shown, connected', minimized: false, connected: true, screen: true },
  { name: 'hidden, connected', minimized: true, connected: true },
];

function log(text) {
  process.stderr.write(`${text}\n`);
}

function now() {
  return performance.timeOrigin + performance.now();
}

// The first truthy value of `check`, asked every POLL_MS while the program runs. After `patience`
// it fails, or resolves with null when the wait was `optional`.
async function waitFor(what, check, child, { patience = PATIENCE_MS, optional = false } = {}) {
  const deadline = Date.now() + patience;
  for (;;) {
    if (!running(child)) {
      throw new Error(`the program ended (${child.exitCode ?? child.signalCode}) before ${what}`);
    }
    const value = await check();
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      if (optional) {
        return null;
      }
      throw new Error(`waited ${patience / 1000} s in vain for ${what}`);
    }
    await sleep(POLL_MS);
  }
}

// This computer connected as the reference agent keeps it, for the owner of the demo company who
// has said yes to its notice: a fresh computer on the console for each run.
async function connectComputer(server, home) {
  const code = await makeCode(server.origin, 'owner@maple.test', 'p_maple_owner');
  const response = await fetch(`${server.origin}/api/enrol`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ secret: code, computer: 'Bench' }),
  });
  const answer = await response.json();
  if (!response.ok) {
    throw new Error(`the console refused the enrolment: ${answer.error}`);
  }
  const agentHome = join(home, '.harlune-agent');
  mkdirSync(agentHome);
  const { token, computer_id, computer, dashboard_url } = answer;
  const record = { server: `${server.origin}/api`, token, computer_id, computer, dashboard_url };
  writeFileSync(join(agentHome, 'agent.json'), JSON.stringify(record));
}

function running(child) {
  return child.exitCode === null && child.signalCode === null;
}

// Ends the program and whatever of its tree outlives it. Only a program not yet seen to end is
// looked into: a pid seen ended may already name another process.
async function stop(child) {
  if (!running(child)) {
    return;
  }
  const tree = members(child.pid);
  const ended = new Promise((done) => child.once('exit', done));
  process.kill(child.pid, 'SIGTERM');
  await Promise.race([ended, sleep(PATIENCE_MS)]);
  // Named by pid and start, so that no other process is touched.
  for (const { pid } of stillRunning(tree)) {
    process.kill(pid, 'SIGKILL');
  }
}

// Waits for the paints a run needs, then reads them once more a little later, when the memory is
// read: the pages keep their readings, so a late look sees what happened early.
async function watchStart(child, port, program, set, consoleOrigin) {
  const onConsole = (target) => target.url.startsWith(consoleOrigin);
  const isMain = (target) => !onConsole(target) && target.url !== 'about:blank';
  const targetWhere = async (which) => (await pageTargets(port)).find(which);
  if (set.minimized) {
    // A hidden program need not load its page before it is shown: then it is as settled as its
    // floor is once the time to load it has passed.
    const patience = HIDDEN_MS;
    await waitFor('the main page', () => targetWhere(isMain), child, { patience, optional: true });
    return {};
  }
  const main = await waitFor('the main page', () => targetWhere(isMain), child);
  const connections = [await connectTarget(main)];
  try {
    const page = connections[0];
    await waitFor('the page painted', async () => (await readPaints(page)).fcp, child);
    if (set.screen) {
      const paints = await waitFor(
        "the page's first screen",
        async () => {
          const read = await readPaints(page, program.exclude);
          return read.screen === null ? null : read;
        },
        child,
      );
      return { paint: paints.fcp, screen: paints.screen };
    }
    if (!set.pane) {
      return {};
    }
    const paneTarget = await waitFor('the pane', () => targetWhere(onConsole), child);
    const pane = await connectTarget(paneTarget);
    connections.push(pane);
    await waitFor('the pane painted', async () => (await readPaints(pane)).fcp, child);
    await sleep(2000);
    return {
      paint: (await readPaints(page)).fcp,
      pane: (await readPaints(pane)).fcp,
      pss: treePss(child.pid),
    };
  } finally {
    await Promise.all(connections.map((connection) => connection.close()));
  }
}

async function runOnce(name, set, server) {
  const program = PROGRAMS[name];
  const sandbox = makeSandbox();
  let child;
  try {
    if (set.connected && name === 'harlune') {
      await connectComputer(server, sandbox.path('home'));
    }
    const port = await freePort();
    const stderr = openSync(sandbox.path('stderr'), 'w');
    const spawnedAt = now();
    child = spawn(program.binary, set.minimized ? ['--minimized'] : [], {
      cwd: sandbox.path('home'),
      env: sandboxEnvironment(sandbox, port),
      stdio: ['ignore', 'ignore', stderr],
    });
    closeSync(stderr);
    const start = await watchStart(child, port, program, set, server.origin);
    // No DevTools connection stays open from here: it would wake the engine. The window starts once
    // the start-up's own work (the engine's, the page's, the agent's first sync) is over: idle is
    // what lasts, not the tail of the start.
    await sleep(settleMs);
    const before = treeSwitches(child.pid);
    await sleep(windowMs);
    const after = treeSwitches(child.pid);
    const since = (at) => (at === null || at === undefined ? null : at - spawnedAt);
    return {
      paint: since(start.paint),
      screen: since(start.screen),
      pane: since(start.pane),
      pss: start.pss,
      wakeUps: (wakeUpsBetween(before, after) * 60000) / windowMs,
    };
  } catch (error) {
    const said = child ? readFileSync(sandbox.path('stderr'), 'utf8').trim() : '';
    throw new Error(`${name} (${set.name}): ${error.message}${said ? `\n${said}` : ''}`);
  } finally {
    if (child) {
      await stop(child);
    }
    rmSync(sandbox.root, { recursive: true, force: true });
  }
}

function median(values) {
  const known = values.filter((value) => typeof value === 'number').sort((a, b) => a - b);
  if (known.length === 0) {
    return null;
  }
  const middle = Math.floor(known.length / 2);
  return known.length % 2 === 1 ? known[middle] : (known[middle - 1] + known[middle]) / 2;
}

const SAME = '≤ 1.05 ×';
const QUIET = '≤ 1.00 ×';
// Each row: its name, the set and reading it is taken from, its unit and its target.
const MEASURES = [
  ['start → first paint of the page', 'shown', 'paint', 'ms', ''],
  ["start → the page's first real screen", 'shown, connected', 'screen', 'ms', SAME],
  ['start → sign-in painted in the pane', 'shown', 'pane', 'ms', SAME],
  ['whole-tree PSS, pane shown', 'shown', 'pss', 'MB', SAME],
  ['wake-ups/min hidden', 'hidden', 'wakeUps', '/min', QUIET],
  ['wake-ups/min shown', 'shown', 'wakeUps', '/min', QUIET],
  ['wake-ups/min hidden, connected', 'hidden, connected', 'wakeUps', '/min', QUIET],
  ['wake-ups/min shown, connected', 'shown, connected', 'wakeUps', '/min', QUIET],
];

function shown(value, unit) {
  if (value === null) {
    return 'n/a';
  }
  if (unit === 'MB') {
    return `${(value / 1024).toFixed(0)} MB`;
  }
  return `${value.toFixed(0)} ${unit}`;
}

function ratio(floor, ours) {
  return floor === null || ours === null || floor === 0 ? 'n/a' : `${(ours / floor).toFixed(2)} ×`;
}

const results = new Map(SETS.map((set) => [set.name, { floor: [], harlune: [] }]));
const server = await startConsole({
  port: CONSOLE_PORT,
  binary: process.env.HARLUNE_CONSOLE_BINARY ?? join(bin, 'harlune-console'),
});
try {
  for (let round = 1; round <= rounds; round += 1) {
    for (const set of SETS) {
      // Each round starts with the other program, so that neither always runs on a warmer machine.
      const order = round % 2 === 1 ? ['floor', 'harlune'] : ['harlune', 'floor'];
      for (const name of order) {
        const result = await runOnce(name, set, server);
        results.get(set.name)[name].push(result);
        log(`round ${round}/${rounds}, ${set.name}, ${name}: ${JSON.stringify(result)}`);
      }
    }
  }
} finally {
  await server.close();
}

for (const [name, set, key, unit, target] of MEASURES) {
  const runs = results.get(set);
  const floor = median(runs.floor.map((run) => run[key]));
  const ours = median(runs.harlune.map((run) => run[key]));
  const fields = [name, shown(floor, unit), shown(ours, unit), ratio(floor, ours), target];
  process.stdout.write(`${fields.join(' | ')}\n`);
}
