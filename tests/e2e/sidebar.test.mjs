// The built window page in Debian's Chromium with a simulated host: the sidebar and the palette
// by keyboard alone, the rail and the narrow window, the look in light and dark read from the
// computed styles, and axe-core on every screen that needs no server.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { launchChromium } from './lib/chromium.mjs';
import { servePage } from './lib/page-server.mjs';
import { SimulatedHost, never } from './lib/simulated-host.mjs';
import { lastRead, until } from './lib/until.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const INFO = {
  version: '0.1.74',
  os: 'linux',
  lang: 'en',
  lang_chosen: true,
  autostart: false,
  notifications: true,
  updates: true,
  agent_down: false,
  server: 'https://harlune.test/api',
  features: ['embed'],
};

const CONNECTED = { enrolled: true, connected: true, running: true, capture: { state: 'recording' } };
const LONG = 'N'.repeat(10_000);

let server;
let browser;
let page;

before(async () => {
  server = await servePage();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

beforeEach(async () => {
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
});

afterEach(async () => {
  // The folds are kept per origin: the next test starts from none.
  await page.evaluate(() => localStorage.clear()).catch(() => {});
  await page.close();
});

/** A host whose agent reports a connected computer for `roles`, with `consent` over the default. */
function connectedHost({ roles = ['owner'], consent = {}, extras = {} } = {}) {
  return new SimulatedHost()
    .on('app_info', () => INFO)
    .on('console_show', () => null)
    .on('console_hide', () => null)
    .on('console_bounds', () => null)
    .onAgent('status', () => CONNECTED)
    .onAgent('consent', () => ({
      consent: 'accepted',
      notice_version: 1,
      person_name: 'Ada Lovelace',
      org_name: 'Acme',
      ...consent,
    }))
    .onAgent('watching_today', () => ({ steps: 0, apps: 0 }))
    .onAgent('needs_you', () => ({ inbox: 0, sign_in_codes: 0, roles, ...extras }))
    .onAgent('clipboard_get', () => null);
}

/** The console pages the page asked the host to show, without the language it adds. */
function shows(host) {
  return host.callsOf('console_show').map(({ path }) => {
    if (path === null) {
      return null;
    }
    const url = new URL(path, 'http://console');
    url.searchParams.delete('app_lang');
    return url.pathname + url.search;
  });
}

async function open(host) {
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  await host.open(page, `${server.url}index.html`);
  return failures;
}

async function openConnected(options) {
  const host = connectedHost(options);
  const failures = await open(host);
  await page.locator('.account-chip').waitFor();
  return { host, failures };
}

/** What has the focus: its data-tab, its class, or its role, in that order. */
function focused() {
  return page.evaluate(() => {
    const el = document.activeElement;
    return el?.dataset.tab ?? (el?.getAttribute('role') || el?.className || el?.tagName);
  });
}

async function sidebarWidth() {
  return page.evaluate(() => document.querySelector('.sidebar').getBoundingClientRect().width);
}

async function axe(what) {
  await page.evaluate(AXE);
  const result = await page.evaluate(() =>
    window.axe.run(document, { resultTypes: ['violations'] }),
  );
  const bad = result.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(bad, [], `${what}: serious or critical violations`);
}

test('by keyboard alone: the sidebar in order, an item opened, the account menu and back', async () => {
  const { host, failures } = await openConnected();
  const stops = [];
  await page.locator('body').focus();
  for (let i = 0; i < 40; i += 1) {
    await page.keyboard.press('Tab');
    const stop = await focused();
    if (stops.includes(stop) || !(await page.evaluate(() => !!document.activeElement.closest('.sidebar')))) {
      break;
    }
    stops.push(stop);
  }
  assert.equal(stops[0], 'rail-button');
  assert.equal(stops[1], 'search');
  assert.equal(stops[2], 'home');
  assert.deepEqual(stops.slice(-3), ['settings', 'tab sign-out', 'account-chip']);
  assert.ok(stops.indexOf('computer') > stops.indexOf('home'), 'the chip at the foot');
  assert.ok(stops.includes('group-heading'), 'the group headings on the way');

  // Back up to "Work" and open it with Enter.
  await page.locator('[data-tab="work"]').focus();
  await page.keyboard.press('Enter');
  await until('Work lit', async () =>
    (await page.locator('[data-tab="work"]').getAttribute('aria-current')) === 'page',
  );
  // The pane follows once the window is laid out, a frame after the drawing.
  await until('the pane shown on Work', () => shows(host).at(-1) === '/work');
  assert.equal(await focused(), 'work', 'the focus stays on the item after the drawing');

  // The account menu opens with Space, is walked with Tab and arrows, and Escape brings the focus back.
  await page.locator('.account-chip').focus();
  await page.keyboard.press('Space');
  await page.getByRole('menu').waitFor();
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'menuitem');
  const first = await page.evaluate(() => document.activeElement.textContent);
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Sign out');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), first);
  await page.keyboard.press('Escape');
  assert.equal(await page.getByRole('menu').count(), 0);
  assert.equal(await focused(), 'account-chip');
  assert.deepEqual(failures, []);
});

test('the palette by keyboard: a modal dialog that keeps the focus, runs, and gives it back', async () => {
  const { host, failures } = await openConnected();
  await page.locator('[data-tab="home"]').focus();
  const hides = host.callsOf('console_hide').length;
  await page.keyboard.press('Control+k');
  const dialog = page.getByRole('dialog', { name: 'Jump to…' });
  await dialog.waitFor();
  assert.equal(await dialog.getAttribute('aria-modal'), 'true');
  assert.equal(await focused(), 'combobox');
  await until('the pane hidden', () => host.callsOf('console_hide').length > hides);

  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'combobox', 'the focus stays in the dialog');

  await page.keyboard.type('peop');
  const options = dialog.getByRole('option');
  assert.equal(await options.first().locator('.label').textContent(), 'People');
  assert.equal(await page.evaluate(() => document.activeElement.selectionStart), 4);
  await page.keyboard.press('ArrowDown');
  assert.equal(await dialog.locator('[aria-selected="true"]').count(), 1);
  await page.keyboard.press('ArrowUp');
  const chosen = await dialog.locator('[aria-selected="true"] .hint').textContent();
  await page.keyboard.press('Enter');
  await until('the palette closed', async () => (await dialog.count()) === 0);
  await until('the chosen page shown', () => shows(host).includes(chosen));
  assert.equal(await focused(), 'home', 'the focus is back where it was');

  // A press on the dimmed layer closes; a press on an option runs it, the box keeping the focus.
  await page.keyboard.press('Control+K');
  await dialog.waitFor();
  await page.mouse.click(5, 5);
  await until('closed by the layer', async () => (await dialog.count()) === 0);
  await page.keyboard.press('Control+k');
  await page.keyboard.type('zzzz nothing');
  assert.equal(
    await dialog.locator('.nothing').textContent(),
    'Nothing matches. Press Enter to ask Harlune.',
  );
  await page.keyboard.press('Enter');
  await until('a new conversation', () => shows(host).includes('/chat?new=1'));
  assert.deepEqual(failures, []);
});

test('the key table: eight places, and nothing for Ctrl+9, Ctrl+Shift+1, Ctrl+Alt+K', async () => {
  const { host, failures } = await openConnected();
  await page.keyboard.press('Control+2');
  await until('Work by Ctrl+2', () => shows(host).includes('/work'));
  const before = host.callsOf('console_show').length;
  for (const keys of ['Control+9', 'Control+Shift+1', 'Control+Alt+k']) {
    await page.keyboard.press(keys);
  }
  // Ctrl+B comes after them: once its drawing is there, the others had their turn.
  await page.keyboard.press('Control+b');
  await until('the rail', async () => (await sidebarWidth()) === 60);
  assert.equal(await page.getByRole('dialog').count(), 0);
  assert.equal(host.callsOf('console_show').length, before);
  assert.equal(await page.locator('[data-tab="work"]').getAttribute('title'), 'Work (Ctrl+2)');
  assert.deepEqual(failures, []);
});

test('the rail: 60 wide, kept, the pane moved; a narrow window forces it without its button', async () => {
  const { host, failures } = await openConnected();
  assert.equal(await sidebarWidth(), 208);
  const bounds = host.callsOf('console_bounds').length;
  await page.locator('.rail-button').click();
  await until('the rail', async () => (await sidebarWidth()) === 60);
  assert.equal(await page.locator('.rail-button').getAttribute('aria-expanded'), 'false');
  assert.equal(await page.evaluate(() => localStorage.getItem('harlune.side.rail')), '1');
  const moved = await until('the pane moved', () =>
    host.callsOf('console_bounds').slice(bounds).at(-1),
  );
  assert.equal(moved.bounds.x, 60);
  // Every label is still there for a screen reader; the eye sees only icons.
  const home = page.locator('[data-tab="home"]');
  assert.equal(await home.getAttribute('title'), 'Home (Ctrl+1)');
  assert.equal(await page.getByRole('button', { name: 'Home', exact: true }).count(), 1);

  await page.reload();
  await page.locator('.account-chip').waitFor();
  assert.equal(await sidebarWidth(), 60, 'the rail is kept');
  await page.locator('.rail-button').click();
  await until('unfolded', async () => (await sidebarWidth()) === 208);

  await page.setViewportSize({ width: 900, height: 700 });
  await until('the narrow rail', async () => (await sidebarWidth()) === 60);
  assert.equal(await page.locator('.rail-button').count(), 0);
  await page.setViewportSize({ width: 901, height: 700 });
  await until('wide again', async () => (await sidebarWidth()) === 208);
  assert.deepEqual(failures, []);
});

test('over a rail the account menu hides the pane; Escape brings it back where it was', async () => {
  const { host, failures } = await openConnected();
  for (const [how, fold] of [
    ['a narrow window', () => page.setViewportSize({ width: 900, height: 700 })],
    ['a rail by choice', () => page.setViewportSize({ width: 1200, height: 800 }).then(() => page.keyboard.press('Control+b'))],
  ]) {
    await fold();
    await until(`${how}: the rail`, async () => (await sidebarWidth()) === 60);
    const hides = host.callsOf('console_hide').length;
    const showsBefore = host.callsOf('console_show').length;
    await page.locator('.account-chip').click();
    await page.getByRole('menu').waitFor();
    await until(`${how}: the pane hidden`, () => host.callsOf('console_hide').length > hides);
    const menu = await page.evaluate(() => document.querySelector('.account-menu').getBoundingClientRect().width);
    assert.equal(menu, 220);
    await page.keyboard.press('Escape');
    await until(`${how}: the pane back`, () => host.callsOf('console_show').length > showsBefore);
    assert.equal(shows(host).at(-1), null, `${how}: on the page it showed`);
  }
  assert.deepEqual(failures, []);
});

test('names of 10 000 characters and markup: cut in the sidebar, whole in the tooltip', async () => {
  const { failures } = await openConnected({
    consent: { person_name: `<img src=x onerror=alert(1)>${LONG}`, org_name: `<i>${LONG}</i>` },
    roles: ['owner', '<script>', LONG],
  });
  assert.equal(await sidebarWidth(), 208);
  const chip = page.locator('.account-chip');
  assert.equal(await chip.getAttribute('title'), `<img src=x onerror=alert(1)>${LONG} · <i>${LONG}</i>`);
  assert.equal(await page.locator('.sidebar img, .sidebar i').count(), 0);
  const fits = await page.evaluate(() => {
    const side = document.querySelector('.sidebar').getBoundingClientRect();
    return [...document.querySelectorAll('.sidebar button')].every(
      (b) => b.getBoundingClientRect().right <= side.right + 0.5,
    );
  });
  assert.ok(fits, 'every sidebar button stays inside the sidebar');
  await chip.click();
  const menuRight = await page.evaluate(() => document.querySelector('.account-menu').getBoundingClientRect().right);
  assert.ok(menuRight <= 208);
  assert.deepEqual(failures, []);
});

/** The token values as the page's style sheet defines them. */
const TOKENS = {
  light: { paper: 'rgb(251, 251, 250)', card: 'rgb(255, 255, 255)', ink: 'rgb(21, 11, 39)', blue: 'rgb(81, 86, 217)', line: 'rgba(21, 11, 39, 0.08)', muted: 'rgb(96, 90, 110)', tint: 'rgb(241, 237, 245)', ok: 'rgb(18, 113, 62)' },
  dark: { paper: 'rgb(21, 11, 39)', card: 'rgb(31, 18, 54)', ink: 'rgb(246, 243, 252)', blue: 'rgb(138, 142, 240)', line: 'rgba(189, 202, 242, 0.16)', muted: 'rgb(185, 179, 204)', tint: 'rgb(43, 27, 73)', ok: 'rgb(95, 211, 154)' },
};

function looks() {
  return page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      paper: style('body').backgroundColor === 'rgba(0, 0, 0, 0)' ? style('html').backgroundColor : style('body').backgroundColor,
      card: style('.sidebar').backgroundColor,
      ink: style('html').color,
      blue: style('.tab.lit').color,
      line: style('.sidebar').borderRightColor,
      muted: style('.group-heading').color,
      tint: style('.tab.lit').backgroundColor,
      ok: style('.chip .dot').backgroundColor,
    };
  });
}

test('the look in light and dark, from the tokens, and a switch without a reload', async () => {
  await page.emulateMedia({ colorScheme: 'light' });
  const { host, failures } = await openConnected();
  assert.deepEqual(await looks(), TOKENS.light);
  await page.evaluate(() => (window.notReloaded = true));

  await host.emit('color-scheme', { dark: true });
  assert.deepEqual(await lastRead(looks, TOKENS.dark), TOKENS.dark);
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  await host.emit('color-scheme', { dark: 'yes' });
  assert.deepEqual(await looks(), TOKENS.dark, 'a payload that is not a boolean changes nothing');
  await host.emit('color-scheme', { dark: false });
  assert.deepEqual(await lastRead(looks, TOKENS.light), TOKENS.light);

  const sizes = await page.evaluate(() => {
    const px = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
    return {
      font: px('html', 'fontSize'),
      sidebar: px('.sidebar', 'width'),
      item: px('.tab', 'padding'),
      radius: px('.tab', 'borderRadius'),
      heading: px('.group-heading', 'fontSize'),
      avatar: px('.avatar', 'width'),
      dot: px('.chip .dot', 'width'),
      halo: px('.chip .dot', 'boxShadow'),
    };
  });
  assert.deepEqual(sizes, {
    font: '15px',
    sidebar: '208px',
    item: '7px 10px',
    radius: '10px',
    heading: '12px',
    avatar: '26px',
    dot: '12px',
    halo: 'rgba(18, 113, 62, 0.22) 0px 0px 0px 4px',
  });
  await page.locator('[data-tab="home"]').focus();
  await page.keyboard.press('Tab');
  const ring = await page.evaluate(() => {
    const s = getComputedStyle(document.activeElement);
    return [s.outlineStyle, s.outlineWidth, s.outlineColor, s.outlineOffset];
  });
  assert.deepEqual(ring, ['solid', '2px', TOKENS.light.blue, '2px']);
  assert.deepEqual(failures, []);
});

test('the engine in dark: dark from the first frame, "Starting…" before the host answers', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  const host = new SimulatedHost().on('app_info', never);
  const failures = await open(host);
  await page.getByText('Starting…').waitFor();
  const first = await page.evaluate(() => ({
    paper: getComputedStyle(document.documentElement).backgroundColor,
    scheme: document.documentElement.dataset.scheme,
  }));
  assert.deepEqual(first, { paper: TOKENS.dark.paper, scheme: 'dark' });
  assert.deepEqual(failures, []);
});

test('reduced motion: the loading line and the skeleton stand still', async () => {
  await page.emulateMedia({ reducedMotion: 'reduce' });
  const { failures } = await openConnected();
  const moving = await page.evaluate(() => {
    const probe = (cls) => {
      const el = document.createElement('span');
      el.className = cls;
      document.querySelector('.sidebar').append(el);
      const name = getComputedStyle(el).animationName;
      el.remove();
      return name;
    };
    const bar = document.createElement('div');
    bar.className = 'skeleton';
    bar.innerHTML = '<span class="bar"></span>';
    document.body.append(bar);
    const skeleton = getComputedStyle(bar.firstElementChild).animationName;
    bar.remove();
    return [probe('loading-line'), skeleton];
  });
  assert.deepEqual(moving, ['none', 'none']);
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  const still = await page.evaluate(() => {
    const el = document.createElement('span');
    el.className = 'loading-line';
    document.body.append(el);
    return getComputedStyle(el).animationName;
  });
  assert.equal(still, 'loading-line');
  assert.deepEqual(failures, []);
});

test('axe-core finds nothing serious on every screen that needs no server', async () => {
  const bare = new SimulatedHost()
    .on('app_info', () => ({ ...INFO, features: [] }))
    .onAgent('status', () => ({ enrolled: false, running: true }))
    .onAgent('clipboard_get', () => null);
  await open(bare);
  await page.locator('.sidebar [data-tab="settings"]').waitFor();
  await axe('the bare sidebar');

  await page.close();
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
  await openConnected({ extras: { platform_admin: true, hq_org: true } });
  await axe('the full sidebar');
  await page.locator('.account-chip').click();
  await axe('the account menu');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Control+k');
  await page.getByRole('dialog').waitFor();
  await axe('the palette');
  await page.keyboard.type('zzzz');
  await axe('the palette without matches');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Control+b');
  await until('the rail', async () => (await sidebarWidth()) === 60);
  await axe('the rail');
  await page.emulateMedia({ colorScheme: 'dark' });
  await axe('the rail in dark');
  await page.keyboard.press('Control+b');
  await until('unfolded', async () => (await sidebarWidth()) === 208);
  await axe('the full sidebar in dark');
  await page.setViewportSize({ width: 800, height: 600 });
  await until('the narrow rail', async () => (await sidebarWidth()) === 60);
  await axe('a narrow window in dark');
});
