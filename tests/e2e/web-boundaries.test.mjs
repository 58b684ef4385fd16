// What may come into the program's views and what may go out of them, tried as a hostile page
// would: the main view keeps the program's page, the console's views keep their console and load
// web frames only, and only a person's click on the view reaches the system's opener, a few times
// a minute.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { MAIN_PAGE_URL, assertOnlyHostLog } from './lib/app.mjs';
import { attachTestClient, call, waitForEvent } from './lib/channel.mjs';
import { startConsole } from './lib/console.mjs';
import { recordingOpener, startHostNamingConsole } from './lib/second-console.mjs';
import { startElsewhere } from './lib/elsewhere.mjs';
import { personClick, visibleHarluneWindows } from './lib/person.mjs';
import { patience, until } from './lib/until.mjs';

// The dev and ci builds' built-in service address is http://127.0.0.1:47615/api.
const CONSOLE_PORT = 47615;
const OK = { ok: true, value: null };
const RECT = { x: 180, y: 40, width: 640, height: 480 };

let root;
let opened; // the file in which the system's opener records what it was asked to open
let console1;
let console2;
let elsewhere;
let host;
let pane;
let mainWindow; // the main window's X window

function allPages() {
  return host.browser.contexts().flatMap((context) => context.pages());
}

function newPage(known, prefix) {
  return until(`a new page at ${prefix}`, () =>
    allPages().find((page) => !known.includes(page) && page.url().startsWith(prefix)),
  );
}

function openedAddresses() {
  return existsSync(opened) ? readFileSync(opened, 'utf8').split('\n').filter(Boolean) : [];
}

// Waits until the opener got `address`: the host decides on a view's navigations in order, so
// whatever was asked before it has been decided by then.
function openerGot(address) {
  return until(`the opener called for ${address}`, () => openedAddresses().includes(address));
}

// A person's click on an element of the pane, laid at RECT in the main window.
function clickInPane(selector) {
  return personClick(pane, selector, mainWindow, RECT);
}

// Puts links at the top of the page, each { id, href, target }.
function addLinks(page, links) {
  return page.evaluate((given) => {
    for (const { id, href, target } of given) {
      const link = document.createElement('a');
      link.id = id;
      link.href = href;
      link.target = target ?? '';
      link.textContent = id;
      link.style.cssText = 'display:block; position:relative; z-index:99999; font-size:20px';
      document.body.prepend(link);
    }
  }, links);
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'harlune-boundaries-e2e-'));
  let bin;
  ({ bin, opened } = recordingOpener(root));

  console1 = await startConsole({ port: CONSOLE_PORT });
  console2 = await startConsole({ port: 0 });
  elsewhere = await startElsewhere();

  // An agent that names another console once asked to.
  host = await startHostNamingConsole({ root, bin, secondConsole: console2.base });
  assert.deepEqual(await call(host.page, 'console_show', { path: '/dev/links', bounds: RECT }), OK);
  pane = await until('the pane on the links page', () =>
    allPages().find((page) => page.url() === `${console1.base}/dev/links`),
  );
  await pane.waitForSelector('#move-in-place');
  [mainWindow] = await until('the main window on the screen', () => visibleHarluneWindows());
});

after(async () => {
  await host?.close();
  await console1?.close();
  await console2?.close();
  await elsewhere?.close();
  if (root) {
    rmSync(root, { recursive: true, force: true });
  }
});

test('links in the main page never take it off the program’s page', async () => {
  assert.deepEqual(await call(host.page, 'console_hide'), OK);
  await host.page.evaluate(() => {
    window.keptByTheTest = 'still here';
  });
  const port = new URL(elsewhere.origin).port;
  const away = [
    `${elsewhere.origin}/bridge.html`,
    `http://localhost:${port}/bridge.html`,
    'qrc:/page/index.html',
    'file:///etc/passwd',
    'http://example.org/harlune-main-http',
  ];
  const marker = 'https://example.org/harlune-main-marker';
  // Followed by the page's own script; then the person clicks the last one.
  for (const [i, href] of [...away, marker].entries()) {
    await addLinks(host.page, [{ id: `away-${i}`, href }]);
    await host.page.evaluate((id) => document.getElementById(id).click(), `away-${i}`);
  }
  await addLinks(host.page, [{ id: 'marker', href: marker }]);
  await personClick(host.page, '#marker', mainWindow);
  await openerGot(marker);
  assert.equal(host.page.url(), MAIN_PAGE_URL);
  assert.equal(await host.page.evaluate(() => window.keptByTheTest), 'still here');
  assert.deepEqual(openedAddresses(), [marker], 'only the https link reached the opener');
  assert.deepEqual(elsewhere.paths(), [], 'no page elsewhere was asked for');
});

test('an empty document the engine makes in the main view gives way to the page again', async () => {
  await addLinks(host.page, [{ id: 'blank', href: 'about:blank' }]);
  await host.page.evaluate(() => document.getElementById('blank').click());
  await until('the program’s page drawn anew', () =>
    host.page
      .evaluate(() => window.keptByTheTest === undefined && !!document.querySelector('#app')?.childElementCount)
      .catch(() => false),
  );
  assert.equal(host.page.url(), MAIN_PAGE_URL);
  await host.page.waitForFunction(() => typeof window.QWebChannel === 'function' && window.qt, undefined, {
    polling: 100,
    timeout: patience(30000),
  });
  await attachTestClient(host.page);
  assert.equal((await call(host.page, 'app_info')).ok, true);
});

test('a page loaded elsewhere finds no bridge and calls no command', async () => {
  assert.deepEqual(await call(host.page, 'console_show', { path: null, bounds: RECT }), OK);
  await pane.evaluate((src) => {
    const frame = document.createElement('iframe');
    frame.src = src;
    document.body.append(frame);
  }, `${elsewhere.origin}/bridge.html`);
  const reports = () => elsewhere.paths().filter((p) => p.startsWith('/report?'));
  await until('the framed page reporting', () => reports().length > 0);
  assert.deepEqual(reports(), ['/report?what=no+bridge']);
  assert.equal((await call(host.page, 'app_info')).ok, true, 'the page itself still may');
});

test('frames in the pane load web pages only', async () => {
  const refused = ['qrc:/page/index.html', 'file:///etc/passwd', 'harlune://app/index.html', 'qrc:/'];
  await pane.evaluate((sources) => {
    for (const src of sources) {
      const frame = document.createElement('iframe');
      frame.src = src;
      document.body.append(frame);
    }
  }, [...refused, `${elsewhere.origin}/plain.html`]);
  // The web frame, asked for last, is there: the frames before it were decided.
  const plain = await until('the web frame loaded', () =>
    pane.frames().find((frame) => frame.url() === `${elsewhere.origin}/plain.html`),
  );
  await plain.waitForSelector('#plain');
  // A refused frame stays on its first empty document (no address yet, or about:blank), or shows
  // the engine's blocked or error page.
  const others = pane
    .frames()
    .filter((frame) => frame !== pane.mainFrame() && !frame.url().startsWith(elsewhere.origin))
    .map((frame) => frame.url());
  assert.equal(others.length, refused.length);
  for (const url of others) {
    assert.match(url, /^(|about:blank|about:blank#blocked|chrome-error:\/\/chromewebdata\/)$/);
  }
});

test('a sign-in host on another port does not load in the pane', async () => {
  const address = 'https://accounts.google.com:8443/';
  await addLinks(pane, [{ id: 'sign-in-port', href: address }]);
  await clickInPane('#sign-in-port');
  // Cancelled in the pane; a person's https link goes to the browser.
  await openerGot(address);
  assert.equal(pane.url(), `${console1.base}/dev/links`);
});

test('new windows without a click never reach the opener; one click does, once', async () => {
  await pane.evaluate((src) => {
    const frame = document.createElement('iframe');
    frame.src = src;
    document.body.append(frame);
  }, `${elsewhere.origin}/flood.html`);
  await until(`the flood over (asked: ${elsewhere.paths().join(' ')})`, () =>
    elsewhere.paths().includes('/flooded'),
  );
  const address = 'https://example.org/harlune-one-click';
  await addLinks(pane, [{ id: 'one-click', href: address, target: '_blank' }]);
  await clickInPane('#one-click');
  await openerGot(address);
  const flood = openedAddresses().filter((a) => a.includes('harlune-flood-'));
  assert.deepEqual(flood, []);
  assert.equal(openedAddresses().filter((a) => a === address).length, 1);
});

test('a mail link reaches the opener without attachments', async () => {
  await addLinks(pane, [
    {
      id: 'mail-attach',
      href: 'mailto:help@harlune.test?subject=Hello&attach=/etc/passwd&ATTACHMENT=%2Fetc%2Fshadow&body=Hi',
    },
  ]);
  await clickInPane('#mail-attach');
  await until('the mail address at the opener', () =>
    openedAddresses().some((a) => a.startsWith('mailto:help@harlune.test?')),
  );
  assert.deepEqual(
    openedAddresses().filter((a) => a.startsWith('mailto:')),
    ['mailto:help@harlune.test?subject=Hello&body=Hi'],
  );
});

test('script moves and a frame’s top moves never reach the opener; a person’s click does', async () => {
  // Forty moves of the top by the page's own script, each looking like a followed link.
  await pane.evaluate(() => {
    for (let i = 0; i < 40; i += 1) {
      window.location.href = `https://example.org/harlune-script-move-${i}`;
    }
  });
  // A frame of the console's own origin moves the top away as it loads, then marks the pane. Its
  // move stops the frame's own load, so the frame's load event is no sign: the mark is. The host
  // decides on the move as the engine asks, before the person's click below.
  await pane.evaluate(() => {
    const frame = document.createElement('iframe');
    frame.srcdoc =
      "<script>top.location.href = 'https://example.org/harlune-frame-top'; parent.document.body.dataset.topMoved = 'yes';</script>";
    document.body.append(frame);
  });
  await until('the frame moving the top', () => pane.evaluate(() => document.body.dataset.topMoved === 'yes'));
  const address = 'https://example.org/harlune-person-after-scripts';
  await addLinks(pane, [{ id: 'after-scripts', href: address }]);
  await clickInPane('#after-scripts');
  await openerGot(address);
  assert.deepEqual(
    openedAddresses().filter((a) => a.includes('harlune-script-move-') || a.includes('harlune-frame-top')),
    [],
  );
  assert.equal(pane.url(), `${console1.base}/dev/links`);
});

test('addresses with user information never reach the opener, even when a person clicks', async () => {
  assert.deepEqual(await call(host.page, 'console_hide'), OK);
  const disguised = ['https://example.org:443@elsewhere.example/', 'https://user:pass@example.org/'];
  const marker = 'https://example.org/harlune-after-user-info';
  for (const [i, href] of [...disguised, marker].entries()) {
    await addLinks(host.page, [{ id: `user-info-${i}`, href }]);
    await personClick(host.page, `#user-info-${i}`, mainWindow);
  }
  await openerGot(marker);
  assert.deepEqual(
    openedAddresses().filter((a) => a.startsWith('https:') && a.includes('@')),
    [],
  );
});

test('the page’s content policy keeps its base address and sends no form anywhere', async () => {
  // The page reports the policy's refusals until it has three, or for as long as the test waits.
  const found = await host.page.evaluate((limit) => {
    const deadline = Date.now() + limit;
    const before = document.baseURI;
    const base = document.createElement('base');
    base.href = 'https://elsewhere.example/';
    document.head.append(base);
    const after = document.baseURI;
    base.remove();
    const blocked = [];
    document.addEventListener('securitypolicyviolation', (e) => blocked.push(e.effectiveDirective));
    const form = document.createElement('form');
    form.action = 'https://elsewhere.example/post';
    form.method = 'post';
    document.body.append(form);
    form.submit();
    form.remove();
    const object = document.createElement('object');
    object.data = 'harlune://app/index.html';
    document.body.append(object);
    return new Promise((resolve) => {
      const check = () =>
        new Set(blocked).size >= 3 || Date.now() > deadline
          ? resolve({ before, after, blocked: [...new Set(blocked)].sort() })
          : setTimeout(check, 50);
      check();
    });
  }, patience(30000));
  assert.equal(found.after, found.before);
  assert.deepEqual(found.blocked, ['base-uri', 'form-action', 'object-src']);
  assert.equal(host.page.url(), MAIN_PAGE_URL);
});

test('long moves in place are not reported, and the host keeps nothing of them', async () => {
  const shown = (await host.page.evaluate(() => window.testBridge.events)).length;
  assert.deepEqual(await call(host.page, 'console_show', { path: '/dev/links', bounds: RECT }), OK);
  // The pane was on the links page already: the show loads it again, and only the new document's
  // report says the old one is gone.
  await until('the pane’s report of the links page loaded again', async () =>
    (await host.page.evaluate(() => window.testBridge.events))
      .slice(shown)
      .some((e) => e.name === 'console-nav' && e.payload.path === '/dev/links'),
  );
  await pane.waitForSelector('#move-in-place');
  const resident = () => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${host.pid}/status`, 'utf8'))[1]);
  const seen = (await host.page.evaluate(() => window.testBridge.events)).length;
  // Sixty moves to addresses of a quarter megabyte, then a short one the pane's report ends on.
  // Two rounds stay under the 200 history moves in ten seconds that the engine takes from a
  // frame (the script moves above count too); it would drop the rest, the short one among them.
  const round = async (n) => {
    await pane.evaluate((n) => {
      const long = 'x'.repeat(256 * 1024);
      for (let i = 0; i < 60; i += 1) {
        history.pushState(null, '', `/console/inbox?long=${n}-${i}-${long}`);
        document.title = `Long ${n} ${i}`;
      }
      history.pushState(null, '', `/console/inbox?short=${n}`);
      document.title = `Short ${n}`;
    }, n);
    await waitForEvent(host.page, 'console-nav', (p) => p.path === `/inbox?short=${n}`);
  };
  // The first round fills what the engine keeps of a view's history, and the allocator's pools.
  await round(1);
  const before = resident();
  await round(2);
  const after = resident();
  const reported = (await host.page.evaluate(() => window.testBridge.events))
    .slice(seen)
    .filter((e) => e.name === 'console-nav')
    .map((e) => e.payload.path.length);
  assert.ok(reported.every((length) => length <= 16 * 1024), `reported path lengths ${reported}`);
  // Kept as text, the second round's addresses alone would take thirty megabytes.
  assert.ok(after - before < 10 * 1024, `the host grew by ${after - before} KiB in the second round`);
});

test('a refused move on the pane’s first page takes it back to that page', async () => {
  const closed = new Promise((resolve) => pane.once('close', resolve));
  assert.deepEqual(await call(host.page, 'disconnect'), OK);
  await closed;
  const known = allPages();
  assert.deepEqual(await call(host.page, 'console_show', { path: '/dev/links', bounds: RECT }), OK);
  pane = await newPage(known, `${console1.base}/dev/links`);
  await pane.waitForSelector('#move-in-place');
  const moving = elsewhere.paths().filter((p) => p === '/moving').length;
  await pane.evaluate((src) => {
    const frame = document.createElement('iframe');
    frame.src = src;
    document.body.append(frame);
  }, `${elsewhere.origin}/move-top.html?to=${encodeURIComponent(`${console1.base}/inbox?moved-by=frame`)}`);
  await until('the frame moving the top', () => elsewhere.paths().filter((p) => p === '/moving').length > moving);
  await until('the pane back on its first page, drawn', () =>
    pane
      .evaluate(() => location.href.endsWith('/console/dev/links') && !!document.querySelector('#move-in-place'))
      .catch(() => false),
  );
  assert.equal(pane.url(), `${console1.base}/dev/links`);
});

test('after the agent names a new console, open_dashboard shows the new one', async () => {
  const known = allPages();
  assert.deepEqual(await call(host.page, 'open_dashboard', { path: '/dev/links' }), OK);
  const first = await newPage(known, `${console1.base}/dev/links`);
  await first.waitForSelector('#move-in-place');
  assert.equal((await call(host.page, 'agent', { cmd: 'hello' })).ok, true);
  await waitForEvent(
    host.page,
    'agent',
    (p) => p.event === 'status' && p.data?.dashboard_url === console2.base,
  );
  assert.deepEqual(await call(host.page, 'open_dashboard', { path: '/dev/links' }), OK);
  const second = await until('the dashboard on the new console', () =>
    allPages().find((page) => page.url() === `${console2.base}/dev/links`),
  );
  await second.waitForSelector('#move-in-place');
});

test('standard error holds only the host’s own log lines', () => {
  assertOnlyHostLog(host);
});
