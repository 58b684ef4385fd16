// The console pane and the dashboard window in the running program, on the real reference
// console: what they show, where their pages may go, what the main page hears of them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { assertOnlyHostLog } from './lib/app.mjs';
import { call, waitForEvent } from './lib/channel.mjs';
import { startConsole } from './lib/console.mjs';
import { recordingOpener, startHostNamingConsole } from './lib/second-console.mjs';
import { personClick, visibleHarluneWindows } from './lib/person.mjs';
import { lastRead, patience, until } from './lib/until.mjs';

// The dev and ci builds' built-in service address is http://127.0.0.1:47615/api.
const CONSOLE_PORT = 47615;
const CLOSE_WINDOW = fileURLToPath(new URL('./lib/close_window.py', import.meta.url));
const OK = { ok: true, value: null };
const RECT = { x: 180, y: 40, width: 640, height: 480 };

let root;
let opened; // the file in which the system's opener records what it was asked to open
let console1;
let console2;
let host;
let pane;

// Resolves when the page's view is gone.
function closing(page) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`${page.url()} did not close`)),
      patience(30000),
    );
    page.once('close', () => {
      clearTimeout(timer);
      resolve();
    });
  });
}

function allPages() {
  return host.browser.contexts().flatMap((context) => context.pages());
}

// A web view that was not there before, found by its address.
function newPage(known, prefix) {
  return until(`a new page at ${prefix}`, () =>
    allPages().find((page) => !known.includes(page) && page.url().startsWith(prefix)),
  );
}

function openedAddresses() {
  return existsSync(opened) ? readFileSync(opened, 'utf8').split('\n').filter(Boolean) : [];
}

async function show(path, bounds = RECT) {
  return call(host.page, 'console_show', { path, bounds });
}

// A person's click at the element's middle. Playwright's own click waits for the navigation it
// starts, and these navigations are cancelled by the host, so they never finish.
async function clickAt(page, selector) {
  const [x, y] = await until(`${selector} on the page`, () =>
    page.evaluate((s) => {
      const box = document.querySelector(s)?.getBoundingClientRect();
      return box ? [box.x + box.width / 2, box.y + box.height / 2] : null;
    }, selector),
  );
  await page.mouse.click(x, y);
}

// Where the pane is seen inside the main window, as "WxH+X+Y": its page is painted in one colour
// and looked for on the window's real picture until it shows where `expected` says, or the wait
// ends; the place last seen.
async function paneOnScreen(mainWindow, expected) {
  await pane.evaluate(() => {
    document.documentElement.style.cssText = 'background: rgb(255, 0, 255); overflow: hidden';
    document.body.style.visibility = 'hidden';
  });
  const seen = await lastRead(() => {
    const found = spawnSync(
      'sh',
      [
        '-c',
        `import -silent -window ${mainWindow} png:- | ` +
          "convert png:- -fill black +opaque 'rgb(255,0,255)' -format '%@' info:",
      ],
      { encoding: 'utf8' },
    );
    return found.stdout.trim();
  }, expected);
  await pane.evaluate(() => {
    document.documentElement.style.cssText = '';
    document.body.style.visibility = '';
  });
  return seen;
}

function visibility(page) {
  return page.evaluate(() => document.visibilityState);
}

function innerSize(page) {
  return page.evaluate(() => [window.innerWidth, window.innerHeight]);
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'harlune-console-e2e-'));
  let bin;
  ({ bin, opened } = recordingOpener(root));

  console1 = await startConsole({ port: CONSOLE_PORT });
  console2 = await startConsole({ port: 0 });

  // A copy of the program beside an agent that names another console once asked to.
  host = await startHostNamingConsole({ root, bin, secondConsole: console2.base });
});

after(async () => {
  await host?.close();
  await console1?.close();
  await console2?.close();
  if (root) {
    rmSync(root, { recursive: true, force: true });
  }
});

test('bad paths and bad rectangles give their texts and open nothing', async () => {
  assert.deepEqual(await call(host.page, 'console_bounds', { bounds: RECT }), OK);
  assert.deepEqual(await call(host.page, 'console_hide', {}), OK);
  const place = 'not a place for the console';
  const page = 'not a dashboard page';
  const cases = [
    ['console_show', { path: '/inbox', bounds: { ...RECT, width: 0.5 } }, place],
    ['console_show', { path: '/inbox', bounds: { ...RECT, x: -1 } }, place],
    ['console_show', { path: '/inbox', bounds: { ...RECT, y: 100000 } }, place],
    ['console_show', { path: '/inbox', bounds: [1, 2, 3, 0] }, place],
    ['console_show', { path: 'inbox', bounds: RECT }, page],
    ['console_show', { path: '//example.org/x', bounds: RECT }, page],
    ['console_show', { path: '/calendar?at=10:30', bounds: RECT }, page],
    ['console_show', { path: '/a/../b', bounds: RECT }, page],
    [
      'console_show',
      { path: '/inbox' },
      'invalid args `bounds` for command `console_show`: command console_show missing required key bounds',
    ],
    [
      'console_show',
      { path: 5, bounds: RECT },
      'invalid args `path` for command `console_show`: invalid type: integer `5`, expected a string',
    ],
    [
      'console_bounds',
      { bounds: { x: 1, y: 2, width: 3 } },
      'invalid args `bounds` for command `console_bounds`: missing field `height`',
    ],
    ['console_bounds', { bounds: { ...RECT, height: 0 } }, place],
    ['open_dashboard', { path: 'inbox' }, page],
  ];
  const known = allPages();
  for (const [name, args, failure] of cases) {
    assert.deepEqual(await call(host.page, name, args), { ok: false, value: failure }, JSON.stringify(args));
  }
  // A view the host opens later shows up after any it opened before: once the pane shown next
  // is here, a view opened by the refused calls would be here too.
  assert.deepEqual(await show('/dev/links'), OK);
  pane = await newPage(known, `${console1.base}/dev/links`);
  assert.deepEqual(
    allPages()
      .filter((p) => !known.includes(p))
      .map((p) => p.url()),
    [`${console1.base}/dev/links`],
    'no view opened but the pane shown after',
  );
});

test('the pane shows a console page over the given rectangle and follows it', async () => {
  // The pane is the one the test before opened with console_show('/dev/links').
  await pane.waitForSelector('#move-in-place');
  await until('the pane at its size', async () => (await innerSize(pane)).join() === '640,480');
  assert.equal(await visibility(pane), 'visible');
  const [mainWindow] = visibleHarluneWindows();
  assert.equal(await paneOnScreen(mainWindow, '640x480+180+40'), '640x480+180+40');

  await waitForEvent(host.page, 'console-loading', (p) => p.loading === true);
  await waitForEvent(host.page, 'console-loading', (p) => p.loading === false);
  await waitForEvent(host.page, 'console-nav', (p) => p.path === '/dev/links');

  assert.deepEqual(
    await call(host.page, 'console_bounds', { bounds: [100, 60, 500.4, 300] }),
    OK,
  );
  await until('the pane at its new size', async () => (await innerSize(pane)).join() === '500,300');
  assert.equal(await paneOnScreen(mainWindow, '500x300+100+60'), '500x300+100+60');

  assert.deepEqual(await call(host.page, 'console_hide'), OK);
  await until('the pane hidden', async () => (await visibility(pane)) === 'hidden');
});

test('hidden then shown without a path, the pane keeps its page', async () => {
  await pane.evaluate(() => {
    window.keptByTheTest = 'still here';
  });
  assert.deepEqual(await show(null), OK);
  await until('the pane shown', async () => (await visibility(pane)) === 'visible');
  assert.equal(await pane.evaluate(() => window.keptByTheTest), 'still here');
  assert.equal(pane.url(), `${console1.base}/dev/links`);
  assert.deepEqual(await innerSize(pane), [640, 480]);
});

test('console pages are marked as inside the app, and get no bridge to the host', async () => {
  assert.equal(await pane.evaluate(() => document.documentElement.getAttribute('data-app')), 'desktop');
  assert.match(await pane.evaluate(() => document.cookie), /(^|; )harlune_app=desktop(;|$)/);
  const cdp = await pane.context().newCDPSession(pane);
  const { cookies } = await cdp.send('Network.getCookies');
  const mark = cookies.find((cookie) => cookie.name === 'harlune_app');
  assert.equal(mark.path, '/');
  assert.equal(mark.secure, false, 'the console is served over http here');
  assert.equal(mark.sameSite, 'Lax');
  const days = (mark.expires * 1000 - Date.now()) / 86400000;
  assert.ok(days > 364 && days <= 365, `expires in ${days} days`);
  await cdp.detach();
  assert.equal(await pane.evaluate(() => typeof window.qt), 'undefined');
  assert.equal(await pane.evaluate(() => typeof window.QWebChannel), 'undefined');
});

// Whether the console's own header shows, and the light or dark its page was told.
function frameOf(page) {
  return page.evaluate(() => ({
    header: getComputedStyle(document.querySelector('body > header')).display,
    scheme: document.documentElement.getAttribute('data-scheme'),
  }));
}

test('inside the pane the console keeps only its content, in the app’s light or dark', async () => {
  const seen = await frameOf(pane);
  assert.equal(seen.header, 'none', 'the app’s sidebar and account menu stand for its header');
  assert.ok(['light', 'dark'].includes(seen.scheme), `data-scheme ${seen.scheme}`);
});

test('links away from the console leave the pane: https and mail to the system, http nowhere', async () => {
  // A link to a new window over https, beside the page's own, which leads to the console itself
  // over http here; and a last https link, clicked after all others.
  await pane.evaluate(() => {
    for (const [id, href, target] of [
      ['new-window-https', 'https://example.org/harlune-new-window', '_blank'],
      ['last-https', 'https://example.org/harlune-last', ''],
    ]) {
      const link = document.createElement('a');
      link.id = id;
      link.href = href;
      link.target = target;
      link.textContent = id;
      document.body.prepend(link);
    }
  });
  const before = allPages().length;
  const [mainWindow] = visibleHarluneWindows();
  const links = ['#http-out', '#other-port', '#sign-in-http', '#new-window'];
  for (const id of [...links, '#https-out', '#mail', '#new-window-https', '#last-https']) {
    await personClick(pane, id, mainWindow, RECT);
  }
  // The host decides on the clicks in order: once the last one reached the opener, whatever
  // the others were going to do has been done.
  await until('the opener called for the last link', () =>
    openedAddresses().includes('https://example.org/harlune-last'),
  );
  assert.deepEqual(openedAddresses(), [
    'https://example.org/harlune-test',
    'mailto:help@harlune.test',
    'https://example.org/harlune-new-window',
    'https://example.org/harlune-last',
  ]);
  assert.equal(pane.url(), `${console1.base}/dev/links`, 'the pane stayed on its page');
  assert.equal(await pane.evaluate(() => window.keptByTheTest), 'still here', 'and did not load');
  assert.equal(allPages().length, before, 'no window was opened');
});

test("an identity provider's https sign-in stays in the pane, unmarked", async () => {
  const opener = openedAddresses().length;
  await clickAt(pane, '#sign-in-google');
  // No network here: the pane shows the engine's error page for that address.
  await until('the pane off the console', () => !pane.url().startsWith(console1.origin));
  const cdp = await pane.context().newCDPSession(pane);
  const history = await cdp.send('Page.getNavigationHistory');
  await cdp.detach();
  assert.equal(history.entries[history.currentIndex].url, 'https://accounts.google.com/');
  assert.equal(await pane.evaluate(() => document.documentElement.getAttribute('data-app')), null);
  assert.equal(openedAddresses().length, opener);

  assert.deepEqual(await show('/dev/links'), OK);
  await until('the pane back on the console', () => pane.url() === `${console1.base}/dev/links`);
  await until('the page loaded', () => pane.evaluate(() => !!document.querySelector('#move-in-place')));
});

test('a move in place is reported from its title, without a load', async () => {
  const seen = (await host.page.evaluate(() => window.testBridge.events)).length;
  await clickAt(pane, '#move-in-place');
  await waitForEvent(host.page, 'console-nav', (p) => p.path === '/inbox?moved=1');
  const later = (await host.page.evaluate(() => window.testBridge.events)).slice(seen);
  assert.deepEqual(
    later.filter((e) => e.name === 'console-loading'),
    [],
  );
});

test('Ctrl+2 in the pane goes to the console’s work page', async () => {
  assert.deepEqual(await show('/login?next=%2Fdev%2Flinks'), OK);
  await pane.waitForSelector('#email');
  await pane.fill('#email', 'owner@maple.test');
  await pane.fill('#password', 'demo-password');
  await Promise.all([pane.waitForURL(`${console1.base}/dev/links`), pane.click('#sign-in')]);

  // What the console script made of each key, kept across the move: a key it acts on has its
  // default prevented by the time the page's own listeners hear it.
  await pane.evaluate(() => {
    window.addEventListener('keydown', (event) => {
      if (['Control', 'Shift'].includes(event.key)) {
        return;
      }
      const seen = JSON.parse(sessionStorage.getItem('keys-seen') ?? '[]');
      seen.push({ key: event.key, acted: event.defaultPrevented });
      sessionStorage.setItem('keys-seen', JSON.stringify(seen));
    });
  });
  await pane.keyboard.press('Control+9');
  await pane.keyboard.press('Control+Shift+2');
  assert.equal(pane.url(), `${console1.base}/dev/links`, 'other keys do nothing');
  await pane.keyboard.press('Control+2');
  await pane.waitForURL(`${console1.base}/work`);
  await waitForEvent(host.page, 'console-nav', (p) => p.path === '/work');
  // The keys before it were handled before Ctrl+2 moved the pane: the script left them alone.
  const keys = await pane.evaluate(() => JSON.parse(sessionStorage.getItem('keys-seen') ?? '[]'));
  assert.deepEqual(
    keys.map((k) => k.acted),
    [false, false, true],
    `other keys do nothing: ${JSON.stringify(keys)}`,
  );
});

test('the dashboard window opens once, is reused, and opens again after it is closed', async () => {
  const windowsBefore = visibleHarluneWindows();
  const known = allPages();
  assert.deepEqual(await call(host.page, 'open_dashboard', { path: '/dev/links' }), OK);
  const dashboard = await newPage(known, `${console1.base}/dev/links`);
  await dashboard.waitForSelector('#move-in-place');
  assert.deepEqual(await innerSize(dashboard), [1280, 860]);
  assert.equal(
    await dashboard.evaluate(() => document.documentElement.getAttribute('data-app')),
    null,
    'no console script in the dashboard',
  );
  assert.notEqual((await frameOf(dashboard)).header, 'none', 'the dashboard keeps the whole frame');
  await until('the window shown', () => visibleHarluneWindows().length === windowsBefore.length + 1);

  assert.deepEqual(await call(host.page, 'open_dashboard', {}), OK);
  await dashboard.waitForURL(`${console1.base}`);
  assert.equal(visibleHarluneWindows().length, windowsBefore.length + 1, 'still one dashboard window');
  assert.equal(allPages().length, known.length + 1);

  // Its links follow the console's rule as well.
  assert.deepEqual(await call(host.page, 'open_dashboard', { path: '/dev/links' }), OK);
  await dashboard.waitForURL(`${console1.base}/dev/links`);
  const ours = visibleHarluneWindows().filter((id) => !windowsBefore.includes(id));
  assert.equal(ours.length, 1);
  const opener = openedAddresses().length;
  await personClick(dashboard, '#https-out', ours[0]);
  await until('the opener called', () => openedAddresses().length === opener + 1);
  assert.equal(dashboard.url(), `${console1.base}/dev/links`);

  // Closed by the person, as a window manager would ask.
  const title = spawnSync('xdotool', ['getwindowname', ours[0]], { encoding: 'utf8' }).stdout.trim();
  assert.equal(title, 'Harlune');
  const closed = closing(dashboard);
  spawnSync('python3', [CLOSE_WINDOW, ours[0]]);
  await closed;
  await until('the window gone', () => visibleHarluneWindows().length === windowsBefore.length);

  const again = allPages();
  assert.deepEqual(await call(host.page, 'open_dashboard', { path: '/inbox' }), OK);
  const reopened = await newPage(again, `${console1.base}/inbox`);
  assert.deepEqual(await innerSize(reopened), [1280, 860]);
});

test('disconnecting closes the pane; the next show makes a new one', async () => {
  await pane.evaluate(() => {
    window.keptByTheTest = 'old pane';
  });
  const closed = closing(pane);
  assert.deepEqual(await call(host.page, 'disconnect'), OK);
  await closed;
  const known = allPages();
  assert.deepEqual(await show(null), OK);
  pane = await newPage(known, console1.origin);
  assert.equal(await pane.evaluate(() => window.keptByTheTest), undefined);
  await waitForEvent(host.page, 'console-nav', (p) => p.path === '');
});

test('when the agent names another console, the next show rebuilds the pane there', async () => {
  assert.deepEqual(await show('/dev/links'), OK);
  await until('the pane on the first console', () => pane.url() === `${console1.base}/dev/links`);
  const closed = closing(pane);
  assert.equal((await call(host.page, 'agent', { cmd: 'hello' })).ok, true);
  await waitForEvent(
    host.page,
    'agent',
    (p) => p.event === 'status' && p.data?.dashboard_url === console2.base,
  );
  const known = allPages();
  assert.deepEqual(await show(null), OK);
  await closed;
  pane = await newPage(known, console2.origin);
  await pane.waitForLoadState('load');
  assert.equal(await pane.evaluate(() => document.documentElement.getAttribute('data-app')), 'desktop');
});

test('standard error holds only the host’s own log lines', () => {
  assertOnlyHostLog(host);
});
