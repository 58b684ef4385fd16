// A renderer that ends under a view of the program: the window's page loads again and the bridge
// serves only the new document, the pane goes away and the page hears why, the dashboard loads
// again. Each end is logged once.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { MAIN_PAGE_URL } from './lib/app.mjs';
import { attachTestClient, call, waitForEvent } from './lib/channel.mjs';
import { startConsole } from './lib/console.mjs';
import { recordingOpener, startHostNamingConsole } from './lib/second-console.mjs';
import { patience, until } from './lib/until.mjs';

// The dev and ci builds' built-in service address is http://127.0.0.1:47615/api.
const CONSOLE_PORT = 47615;
const OK = { ok: true, value: null };
const RECT = { x: 180, y: 40, width: 640, height: 480 };

let root;
let consoleServer;
let host;
let browser; // a connection made after the crashes: a crashed view stays crashed for the one before

function pages(connected) {
  return connected.contexts().flatMap((context) => context.pages());
}

// Ends the renderer under `page`; the page object is of no use afterwards.
async function crash(page) {
  const cdp = await page.context().newCDPSession(page);
  cdp.send('Page.crash').catch(() => {});
}

// A new connection to the program, to see the views as they are now.
async function reconnect() {
  await browser?.close().catch(() => {});
  browser = await chromium.connectOverCDP(`http://127.0.0.1:${host.port}`, { noDefaults: true });
  return browser;
}

function logLines(text) {
  return host.stderr().split('\n').filter((line) => line.includes(text));
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'harlune-crash-e2e-'));
  const { bin } = recordingOpener(root);
  consoleServer = await startConsole({ port: CONSOLE_PORT });
  host = await startHostNamingConsole({ root, bin, secondConsole: consoleServer.base });
});

after(async () => {
  await browser?.close().catch(() => {});
  await host?.close();
  await consoleServer?.close();
  if (root) {
    rmSync(root, { recursive: true, force: true });
  }
});

test('the pane whose renderer ends goes away, and the page hears why', async () => {
  assert.deepEqual(await call(host.page, 'console_show', { path: '/dev/links', bounds: RECT }), OK);
  const pane = await until('the pane', () =>
    pages(host.browser).find((page) => page.url() === `${consoleServer.base}/dev/links`),
  );
  await pane.waitForSelector('#move-in-place');
  const closed = new Promise((resolve) => pane.once('close', resolve));
  await crash(pane);
  const failed = await waitForEvent(host.page, 'console-failed', () => true);
  assert.match(failed.error, /^\[unknown\] the console page stopped/);
  await closed;
  // The next show makes a new pane.
  assert.deepEqual(await call(host.page, 'console_show', { path: '/dev/links', bounds: RECT }), OK);
  await until('a new pane', () =>
    pages(host.browser).find((page) => page !== pane && page.url() === `${consoleServer.base}/dev/links`),
  );
});

test('the dashboard whose renderer ends loads again', async () => {
  const known = pages(host.browser);
  assert.deepEqual(await call(host.page, 'open_dashboard', { path: '/login' }), OK);
  const dashboard = await until('the dashboard', () =>
    pages(host.browser).find((page) => !known.includes(page) && page.url() === `${consoleServer.base}/login`),
  );
  await dashboard.waitForLoadState('load');
  await crash(dashboard);
  await until('the dashboard’s end logged', () => logLines("the dashboard's page stopped").length > 0);
  const again = await reconnect();
  const reloaded = await until('the dashboard on its page again', () =>
    pages(again).find((page) => page.url() === `${consoleServer.base}/login`),
  );
  await until('the dashboard drawn again', () =>
    reloaded.evaluate(() => document.readyState === 'complete' && !!document.body?.childElementCount).catch(() => false),
  );
  assert.equal(logLines("the dashboard's page stopped").length, 1);
});

test('the window’s page whose renderer ends loads again, and the bridge serves the new one', async () => {
  await crash(host.page);
  await until('the page’s end logged', () => logLines("the window's page stopped").length > 0);
  // The first connection attached to the crashed page: it would hold the new document's renderer
  // at its start, waiting for a page it no longer has.
  await host.browser.close().catch(() => {});
  const again = await reconnect();
  const page = await until('the window’s page again', () => pages(again).find((p) => p.url() === MAIN_PAGE_URL));
  await until('the page drawn again', () =>
    Promise.race([
      page.evaluate(() => !!document.querySelector('#app')?.childElementCount && !!window.qt),
      new Promise((resolve) => setTimeout(() => resolve(false), patience(5000))),
    ]).catch(() => false),
  );
  await attachTestClient(page);
  assert.equal((await call(page, 'app_info')).ok, true);
  assert.equal(logLines("the window's page stopped").length, 1);
});
