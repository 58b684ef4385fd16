// The console inside the real program is part of the app: its pages show no frame of their own,
// take the app's light or dark (also when the desktop switches while the program runs), speak
// the app's language from the next page on, and a member's places all open.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { signIn, startPlaces } from './lib/places.mjs';
import { startPortal } from './lib/portal.mjs';
import { patience, until } from './lib/until.mjs';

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

// A move of the pane's page, as a console link makes it; resolves once the page has loaded.
async function openInPane(pane, path) {
  const loaded = pane.waitForURL((url) => url.pathname + url.search === path);
  await pane.evaluate((p) => setTimeout(() => window.location.assign(p), 0), path);
  await loaded;
}

async function paneLook() {
  const pane = await w.pane();
  return pane.evaluate(() => ({
    scheme: document.documentElement.dataset.scheme ?? null,
    paper: getComputedStyle(document.body).backgroundColor,
    header: getComputedStyle(document.querySelector('body > header')).display,
    lang: document.documentElement.lang,
  }));
}

test('the sign-in in the pane shows without the console’s header, dark as the desktop', async () => {
  const pane = await w.pane();
  await pane.waitForSelector('#email', { timeout: patience(30000) });
  await until('the pane told dark', async () => (await paneLook()).scheme === 'dark');
  const look = await paneLook();
  assert.equal(look.header, 'none');
  assert.equal(look.paper, PAPER.dark);
});

test('a switch of the desktop reaches the console page at once, without a reload', async () => {
  const pane = await w.pane();
  await pane.evaluate(() => (window.sameDocument = true));
  for (const scheme of ['light', 'dark']) {
    portal.set(scheme);
    await until(`the pane in ${scheme}`, async () => (await paneLook()).paper === PAPER[scheme]);
    assert.equal((await paneLook()).scheme, scheme);
  }
  assert.equal(await pane.evaluate(() => window.sameDocument), true);
});

test('after the app turns French, the console’s next page is French', async () => {
  const pane = await w.pane();
  await signIn(pane, 'member@maple.test');
  await until('this computer connected', () => w.connected());
  await until('the home item lit', async () => (await w.lit()) === 'home');
  const page = w.host.page;
  await page.click('.sidebar [data-tab=settings]');
  await page.selectOption('#lang', 'fr');
  await until('the window in French', () => page.evaluate(() => document.documentElement.lang === 'fr-CA'));
  // A page of the console's own, reached without the app's word in its address.
  await openInPane(pane, '/console/inbox');
  assert.equal((await paneLook()).lang, 'fr-CA');
  // The page names the console's session in its title for a moment, then takes its own.
  await until('the French title of the page', async () => (await pane.title()) === 'À traiter · Harlune');
  assert.equal((await paneLook()).header, 'none');
  await page.selectOption('#lang', 'en');
  await until('the window in English', () => page.evaluate(() => document.documentElement.lang === 'en'));
  await openInPane(pane, '/console/inbox?again=1');
  assert.equal((await paneLook()).lang, 'en');
});

test('Ctrl+2 in the pane takes a member to their Work, their tasks', async () => {
  const pane = await w.pane();
  await pane.keyboard.press('Control+2');
  await pane.waitForURL(/\/console\/tasks$/);
  await until('the tasks page’s own title', async () => (await pane.title()) === 'Tasks · Harlune');
});
