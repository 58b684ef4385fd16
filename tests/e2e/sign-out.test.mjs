// Signing out with one click, with the real program, the reference agent and the reference
// console: from the tray as a panel clicks it, with the console gone, and across a restart.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { TOKEN_PATH, signIn, startPlaces } from './lib/places.mjs';
import { until } from './lib/until.mjs';

const HOLD_KEY = 'harlune.signed-out';
const SIGN_OUT_THEN_CONNECT = '/console/account/sign-out?next=%2Faccount%2Fthis-computer';

/** Connected as the Maple Dental owner, the console's home shown beside the sidebar. */
async function connected(w) {
  await signIn(await w.pane(), 'owner@maple.test');
  await until('the console’s home beside the sidebar', async () => (await w.lit()) === 'home');
  assert.ok(w.connected());
}

function sessionsOf(state, person) {
  return state.sessions.filter((session) => session.person_id === person);
}

function hold(page) {
  return page.evaluate((key) => localStorage.getItem(key), HOLD_KEY);
}

/** The address the pane was last sent to, also when it could not load (its page is then the engine's). */
async function requested(pane) {
  const devtools = await pane.context().newCDPSession(pane);
  try {
    const { entries, currentIndex } = await devtools.send('Page.getNavigationHistory');
    return entries[currentIndex].url;
  } finally {
    await devtools.detach();
  }
}

function exited(pid) {
  try {
    process.kill(pid, 0);
    return false;
  } catch {
    return true;
  }
}

test('the tray’s “Sign out…”: the pane goes at once, “Signing out…”, the console signed out, this computer disconnected, the sign-in', async (t) => {
  const w = await startPlaces({ tray: true });
  t.after(() => w.close());
  await connected(w);
  const pane = await w.pane();
  assert.equal(sessionsOf(w.consoleState(), 'p_maple_owner').length, 1);

  await w.tray.click('Sign out…');
  await until('“Signing out…”', () =>
    w.host.page.evaluate(() => document.querySelector('.signing-out h2')?.textContent === 'Signing out…'),
  );
  // Out of sight: hidden, signing the console out in a corner of one unit, or closed already by
  // the disconnect.
  const seen = await until('the pane read between two of its pages', () =>
    pane.isClosed()
      ? ['closed', 0]
      : pane.evaluate(() => [document.visibilityState, window.innerWidth]).catch(() => null),
  );
  assert.ok(seen[0] !== 'visible' || seen[1] <= 1, JSON.stringify(seen));

  await until('the console’s sign-in alone', async () => {
    const view = await w.pane();
    return (
      new URL(view.url()).pathname === '/console/login' &&
      (await w.host.page.evaluate(() => document.querySelector('.shell.alone') !== null))
    );
  });
  const state = w.consoleState();
  assert.deepEqual(sessionsOf(state, 'p_maple_owner'), [], 'the console says the session ended');
  assert.equal(state.computers.find((c) => c.person_id === 'p_maple_owner').revoked, true);
  assert.equal(w.connected(), false, 'the agent home is gone');
  assert.equal(await hold(w.host.page), null, 'the sign-in page freed the hold');
  const calls = await w.agentCalls();
  assert.equal(calls.filter((cmd) => cmd === 'leave').length, 1);
});

test('with the console stopped, a sign-out still disconnects this computer', async (t) => {
  const w = await startPlaces();
  t.after(() => w.close());
  await connected(w);
  await w.stopConsole();
  await w.host.page.click('.sidebar .sign-out');
  // The console's part waits at most 6 s, the server's as long again.
  await until('this computer disconnected', () => !w.connected(), 30000);
  await until('the sign-in, with why the console could not open', () =>
    w.host.page.evaluate(() => document.querySelector('.pane-error') !== null),
  );
  assert.equal(await hold(w.host.page), '1', 'no console signed out: the hold stays');
});

test('quit before the console signed out, and started again: the sign-out-then-connect page; a token seen while held is not used', async (t) => {
  const w = await startPlaces({ tray: true });
  t.after(() => w.close());
  await connected(w);
  await w.stopConsole();
  await w.host.page.click('.sidebar .sign-out');
  await until('this computer disconnected', () => !w.connected(), 30000);
  await w.tray.click('Quit Harlune');
  await until('the program ended by its own quit', () => exited(w.host.pid));

  // Started again, the console still away: the sign-in opens on the console's sign-out first.
  await w.startHost();
  assert.equal(await hold(w.host.page), '1', 'the hold outlived the program');
  let pane = await w.pane();
  await until('the pane sent to the sign-out that leads to connecting', async () =>
    `${await requested(pane)}&`.startsWith(`http://127.0.0.1:47615${SIGN_OUT_THEN_CONNECT}&`),
  );

  // The console's session survived the sign-out: its connect page hands over a token at once.
  await w.startConsole();
  await pane.goto(`${w.console.base}/account/this-computer`, { waitUntil: 'commit' });
  const token = await until('a token seen while held', async () =>
    (await w.navs()).map((path) => TOKEN_PATH.exec(path)?.[1]).find(Boolean),
  );
  await until('the console signed out, the hold freed', async () =>
    sessionsOf(w.consoleState(), 'p_maple_owner').length === 0 && (await hold(w.host.page)) === null,
  );
  assert.deepEqual(await w.enrols(), [], 'the token seen while held was not used');

  // The next sign-in connects this computer with its own token.
  pane = await w.pane();
  await until('the sign-in', () => new URL(pane.url()).pathname === '/console/login');
  await signIn(pane, 'owner@maple.test');
  await until('this computer connected again', () => w.connected());
  const enrols = await w.enrols();
  assert.equal(enrols.length, 1);
  assert.notEqual(enrols[0], token);
});
