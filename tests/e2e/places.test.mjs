// Console places in the window with the real program, the reference agent and the reference
// console: connecting by signing in inside the pane, the console beside the sidebar, and what
// the window shows when the console cannot open. Each test has a program and a console of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { TOKEN_PATH, signIn, startPlaces } from './lib/places.mjs';
import { until } from './lib/until.mjs';

const SIDEBAR_WIDTH = 208;

function pathOf(view) {
  const url = new URL(view.url());
  return url.pathname + url.search;
}

test("not connected at start: the sign-in loads beside the window's page, and the page's first show keeps that load", async (t) => {
  const w = await startPlaces();
  t.after(() => w.close());
  const pane = await w.pane();
  await pane.waitForSelector('#email');
  await until('the sign-in seen', async () =>
    (await pane.evaluate(() => document.visibilityState)) === 'visible',
  );
  // What the pane reported before the page asked for it reaches the page: the page knows the
  // pane's page has loaded, so the shape under it stands still.
  await w.host.page.waitForSelector('.skeleton.still');
  // The show found the sign-in there and moved the pane nowhere else.
  assert.equal(await pane.evaluate(() => history.length), 1);
  assert.equal(await w.lit(), null);
  await signIn(pane, 'member@maple.test');
  await until('this computer connected', () => w.connected());
});

test("a member signs in inside the pane: connected, the console's home beside the sidebar; places open in the pane", async (t) => {
  const w = await startPlaces({ answered: ['member@maple.test'] });
  t.after(() => w.close());
  await signIn(await w.pane(), 'member@maple.test');
  await until('this computer connected', () => w.connected());

  // Connected and answered: the window opens on the console's home, the sidebar beside it.
  await until('the home item lit', async () => (await w.lit()) === 'home');
  const pane = await w.pane();
  await until("the pane on the console's home", () => pathOf(pane) === '/console');
  const layout = await w.host.page.evaluate(() => {
    const box = document.getElementById('pane').getBoundingClientRect();
    return {
      pane: [box.x, box.y, box.width, box.height],
      sidebar: document.querySelector('.sidebar').getBoundingClientRect().width,
      window: [window.innerWidth, window.innerHeight],
    };
  });
  assert.equal(layout.sidebar, SIDEBAR_WIDTH);
  assert.deepEqual(layout.pane, [
    SIDEBAR_WIDTH,
    0,
    layout.window[0] - SIDEBAR_WIDTH,
    layout.window[1],
  ]);
  await until('the pane at the size of its element', async () => {
    const inner = await pane.evaluate(() => [window.innerWidth, window.innerHeight]);
    return inner.join() === layout.pane.slice(2).join();
  });
  assert.equal(await pane.evaluate(() => document.visibilityState), 'visible');

  // A place clicked in the page opens in the pane: a member's Work is their own tasks.
  await w.host.page.click('.sidebar [data-tab=work]');
  await until('the pane on the tasks', () => pathOf(pane) === '/console/tasks?app_lang=en');
  assert.equal(await w.lit(), 'work');

  // A link inside the console to a page no place stands for: no item is lit.
  await w.host.page.click('.sidebar [data-tab=home]');
  await until("the pane back on the console's home", () => pathOf(pane) === '/console');
  await pane.click('a[href="/console/dev/control"]');
  await until('the pane on the demo controls', () => pathOf(pane) === '/console/dev/control');
  await until('no item lit', async () => (await w.lit()) === null);
  assert.equal(await pane.evaluate(() => document.visibilityState), 'visible');
});

test('with the console stopped at start: "The console could not open." and Try again, never the engine’s page', async (t) => {
  const w = await startPlaces({ consoleDown: true });
  t.after(() => w.close());

  const failure = await until('the pane error', () =>
    w.host.page.evaluate(() => document.querySelector('.pane-error [role=alert] p')?.textContent),
  );
  assert.match(failure, /^The console could not open\. Harlune cannot reach/);
  const pane = await w.pane();
  assert.equal(await pane.evaluate(() => document.visibilityState), 'hidden');
  assert.ok(
    await w.host.page.evaluate(() => document.querySelector('.sidebar') !== null),
    'the error is drawn beside the sidebar, not over a blank window',
  );
  assert.match(w.host.stderr(), /^WARN .*the console page could not load/m);

  await w.startConsole();
  await w.host.page.click('.pane-error button');
  await until('the sign-in in the pane', () =>
    pane.evaluate(() => document.getElementById('email') !== null).catch(() => false),
  );
  assert.equal(await pane.evaluate(() => document.visibilityState), 'visible');
  assert.equal(await w.host.page.evaluate(() => document.querySelector('.pane-error')), null);
});

test("signing in after a detour through the console's “Create an account” still connects this computer", async (t) => {
  const w = await startPlaces();
  t.after(() => w.close());
  const pane = await w.pane();
  await pane.waitForSelector('#email');
  // The detour drops where the sign-in was to lead.
  await pane.click('a[href="/console/signup"]');
  await pane.waitForURL(/\/console\/signup$/);
  await pane.click('a[href="/console/login"]');
  await pane.waitForURL(/\/console\/login$/);
  await signIn(pane, 'owner@maple.test');

  await until('this computer connected', () => w.connected());
  // The console landed on its home, and the window sent the pane back to the connect page.
  const navs = await w.navs();
  const landed = navs.lastIndexOf('');
  assert.ok(landed > navs.lastIndexOf('/login'), JSON.stringify(navs));
  assert.ok(navs.indexOf('/account/this-computer?app_lang=en', landed) > landed, JSON.stringify(navs));
  const tokens = navs.filter((path) => TOKEN_PATH.test(path));
  assert.equal(tokens.length, 1);
  assert.deepEqual(await w.enrols(), [TOKEN_PATH.exec(tokens[0])[1]]);
});
