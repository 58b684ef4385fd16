// Signing in inside the window's pane connects this computer: the real program, the real
// reference console on the built-in service address and the real reference agent.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { assertOnlyHostLog, startHost } from './lib/app.mjs';
import { startConsole } from './lib/console.mjs';
import { startElsewhere } from './lib/elsewhere.mjs';
import { tapChannel, tappedCalls, tappedEvents } from './lib/channel-tap.mjs';
import { until } from './lib/until.mjs';

// The dev and ci builds' built-in service address is http://127.0.0.1:47615/api.
const CONSOLE_PORT = 47615;
const TOKEN_PATH = /^\/account\/this-computer\/connect\/(hl_ct_[A-Za-z0-9_-]{16,128})$/;

let root;
let agentHome;
let consoleServer;
let elsewhere;
let host;
let pane;
let token;

function consolePages() {
  return host.browser
    .contexts()
    .flatMap((context) => context.pages())
    .filter((page) => page.url().startsWith(consoleServer.origin));
}

function enrols() {
  return tappedCalls(host.page).then((calls) =>
    calls.filter((c) => c.name === 'agent' && c.args.cmd === 'enrol').map((c) => c.args.args),
  );
}

function screenShown() {
  return host.page.evaluate(() => document.querySelector('[data-screen]')?.dataset.screen ?? null);
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'harlune-connect-e2e-'));
  agentHome = join(root, 'agent-home');
  mkdirSync(agentHome);
  consoleServer = await startConsole({ port: CONSOLE_PORT });
  elsewhere = await startElsewhere();
  host = await startHost({ env: { HARLUNE_AGENT_HOME: agentHome } });
  await tapChannel(host.page);
});

after(async () => {
  await host?.close();
  await consoleServer?.close();
  await elsewhere?.close();
  if (root) {
    rmSync(root, { recursive: true, force: true });
  }
});

test("the window shows the console's sign-in alone, over the whole pane", async () => {
  pane = await until('the console pane', () => consolePages()[0]);
  await pane.waitForSelector('#email');
  assert.equal(new URL(pane.url()).pathname, '/console/login');
  // The page asked for the connect page in the app's language; the console keeps it through.
  assert.equal(new URL(pane.url()).searchParams.get('next'), '/account/this-computer?app_lang=en');

  const shell = await host.page.evaluate(() => {
    const box = document.getElementById('pane').getBoundingClientRect();
    return {
      pane: [box.x, box.y, box.width, box.height],
      window: [0, 0, window.innerWidth, window.innerHeight],
      screen: document.querySelector('[data-screen]'),
      skeleton: document.querySelector('.skeleton')?.getAttribute('aria-label'),
    };
  });
  assert.deepEqual(shell.pane, shell.window, 'the pane element fills the window');
  assert.equal(shell.screen, null, 'no screen of the page beside the pane');
  assert.equal(shell.skeleton, 'Loading the console…');
  await until('the pane at the size of its element', async () => {
    const inner = await pane.evaluate(() => [window.innerWidth, window.innerHeight]);
    return inner.join() === shell.window.slice(2).join();
  });
  assert.equal(await pane.evaluate(() => document.visibilityState), 'visible');
  assert.deepEqual(await enrols(), []);
});

test('a frame of another origin cannot move the pane to a token mark', async () => {
  const signIn = pane.url();
  await pane.evaluate(() => {
    window.keptByTheTest = 'sign-in';
  });
  // Once signed in, the console would follow its "next" to the forged mark.
  const forged = `${consoleServer.base}/account/this-computer/connect/hl_ct_${'forged'.repeat(4)}`;
  await pane.evaluate((src) => {
    const frame = document.createElement('iframe');
    frame.src = src;
    document.body.append(frame);
  }, `${elsewhere.origin}/move-top.html?to=${encodeURIComponent(forged)}`);
  await until('the frame moving the top', () => elsewhere.paths().includes('/moving'));
  // Refused, the pane goes back to the sign-in it showed, loaded anew.
  await until('the sign-in loaded anew', async () => {
    const kept = await pane.evaluate(() => window.keptByTheTest).catch(() => 'loading');
    return kept === undefined && pane.url() === signIn && (await pane.$('#email')) !== null;
  });
  assert.deepEqual(await enrols(), []);
});

test('signing in there connects this computer with the one-time token', async () => {
  await pane.fill('#email', 'member@maple.test');
  await pane.fill('#password', 'demo-password');
  await pane.click('#sign-in');

  const path = await until('the console handing over its token', async () => {
    const events = await tappedEvents(host.page, 'console-nav');
    return events.map((e) => e.path).find((p) => TOKEN_PATH.test(p));
  });
  token = TOKEN_PATH.exec(path)[1];

  // Member has not answered the notice yet: the window asks them, beside no pane.
  await until('the consent screen', async () => (await screenShown()) === 'consent');
  assert.deepEqual(await enrols(), [{ secret: token }]);
  const connection = JSON.parse(readFileSync(join(agentHome, 'agent.json'), 'utf8'));
  assert.equal(connection.dashboard_url, 'http://127.0.0.1:47615/console');
  await until('the pane hidden', async () => (await pane.evaluate(() => document.visibilityState)) === 'hidden');
  assert.equal(await host.page.evaluate(() => document.querySelector('[role=alert]')), null);
});

// Moves the pane's address in place, as the console's connect page does, and waits until the
// page has heard of it.
async function moveInPlace(path, title) {
  await pane.evaluate(
    ([p, t]) => {
      history.replaceState(null, '', `/console${p}`);
      document.title = t;
    },
    [path, title],
  );
  await until(`the page hearing of ${path}`, async () =>
    (await tappedEvents(host.page, 'console-nav')).some((e) => e.path === path),
  );
}

test('the same token reported again does not enrol again', async () => {
  const before = readFileSync(join(agentHome, 'agent.json'), 'utf8');
  await moveInPlace(`/account/this-computer/connect/${token}?again=1`, 'Again');
  // The page hears of a later move only after it has handled the token again; an enrol would
  // have gone out while it did, before this.
  await moveInPlace('/account/this-computer?after=1', 'After');
  assert.deepEqual(await enrols(), [{ secret: token }]);
  assert.equal(readFileSync(join(agentHome, 'agent.json'), 'utf8'), before);
  assert.equal(await screenShown(), 'consent');
  assert.equal(await host.page.evaluate(() => document.querySelector('[role=alert]')), null);
});

test('standard error holds only the host’s own log lines', () => {
  assertOnlyHostLog(host);
});
