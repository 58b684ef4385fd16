// The real program follows the desktop's colour scheme, read from a settings portal on a private
// bus: the window's page and the console pane start dark, and the page follows a switch at once,
// without a reload. Ctrl+K and Ctrl+B reach the page from the keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHost } from './lib/app.mjs';
import { signIn, startPlaces } from './lib/places.mjs';
import { startPortal } from './lib/portal.mjs';
import { until } from './lib/until.mjs';

const DARK = '(prefers-color-scheme: dark)';
const PAPER = { dark: 'rgb(21, 11, 39)', light: 'rgb(251, 251, 250)' };

let portal;
let w;

before(async () => {
  portal = await startPortal('dark');
  w = await startPlaces({
    answered: ['member@maple.test'],
    env: { DBUS_SESSION_BUS_ADDRESS: portal.address },
  });
});

after(async () => {
  await w?.close();
  portal?.close();
});

function pageLook() {
  return w.host.page.evaluate(() => ({
    scheme: document.documentElement.dataset.scheme,
    paper: getComputedStyle(document.documentElement).backgroundColor,
  }));
}

test('dark at start: the page and the console pane both see a dark desktop', async () => {
  const pane = await w.pane();
  assert.equal(await w.host.page.evaluate((q) => matchMedia(q).matches, DARK), true);
  assert.equal(await pane.evaluate((q) => matchMedia(q).matches, DARK), true);
  assert.deepEqual(await pageLook(), { scheme: 'dark', paper: PAPER.dark });
});

test('a switch of the desktop reaches the page at once, without a reload', async () => {
  await w.host.page.evaluate(() => (window.sameDocument = true));
  portal.set('light');
  await until('the page in light', async () => (await pageLook()).scheme === 'light');
  assert.deepEqual(await pageLook(), { scheme: 'light', paper: PAPER.light });
  portal.set('dark');
  await until('the page in dark again', async () => (await pageLook()).scheme === 'dark');
  assert.deepEqual(await pageLook(), { scheme: 'dark', paper: PAPER.dark });
  assert.equal(await w.host.page.evaluate(() => window.sameDocument), true);
});

test('Ctrl+B folds the sidebar and Ctrl+K opens the palette, from the keyboard', async () => {
  await signIn(await w.pane(), 'member@maple.test');
  await until('this computer connected', () => w.connected());
  await until('the home item lit', async () => (await w.lit()) === 'home');
  const page = w.host.page;
  const width = () =>
    page.evaluate(() => document.querySelector('.sidebar').getBoundingClientRect().width);
  assert.equal(await width(), 208);
  await page.keyboard.press('Control+b');
  await until('the rail', async () => (await width()) === 60);
  await page.keyboard.press('Control+b');
  await until('the full sidebar', async () => (await width()) === 208);

  const pane = await w.pane();
  await page.keyboard.press('Control+k');
  await page.getByRole('dialog', { name: 'Jump to…' }).waitFor();
  await until('the pane out of the way', async () =>
    (await pane.evaluate(() => document.visibilityState)) === 'hidden',
  );
  await page.keyboard.press('Escape');
  await until('the pane back', async () =>
    (await pane.evaluate(() => document.visibilityState)) === 'visible',
  );
  assert.equal(await page.getByRole('dialog').count(), 0);
});

test('light at start: the engine is told light, and a desktop without a setting is read from the toolkit', async (t) => {
  for (const [said, scheme] of [
    ['light', 'light'],
    // Xvfb's toolkit palette is light.
    ['none', 'light'],
  ]) {
    const desktop = await startPortal(said);
    t.after(() => desktop.close());
    const host = await startHost({ env: { DBUS_SESSION_BUS_ADDRESS: desktop.address } });
    t.after(() => host.close());
    const look = await until(`the page drawn with the portal saying ${said}`, () =>
      host.page.evaluate(() => {
        const root = document.documentElement;
        return root.dataset.scheme && {
          scheme: root.dataset.scheme,
          dark: matchMedia('(prefers-color-scheme: dark)').matches,
          paper: getComputedStyle(root).backgroundColor,
        };
      }),
    );
    assert.deepEqual(look, { scheme, dark: false, paper: PAPER.light }, said);
  }
});
