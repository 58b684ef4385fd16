// The built window page in a real browser, against a simulated host: the shell's own screens,
// the error block and the language, through Qt's real WebChannel client.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { launchChromium } from './lib/chromium.mjs';
import { servePage } from './lib/page-server.mjs';
import { SimulatedHost, never } from './lib/simulated-host.mjs';
import { until } from './lib/until.mjs';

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
});

afterEach(async () => {
  await page.close();
});

async function open(host) {
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  page.on('console', (message) => {
    // Anything the content security policy refuses shows here first.
    if (/Content Security Policy/i.test(message.text())) {
      failures.push(message.text());
    }
  });
  await host.open(page, `${server.url}index.html`);
  return failures;
}

test('Starting… first; the stopped agent offers Restart, which asks the host', async () => {
  const host = new SimulatedHost()
    .on('app_info', () => INFO)
    .on('restart_agent', () => null)
    .onAgent('status', never);
  const failures = await open(host);

  await page.getByText('Starting…').waitFor();
  assert.deepEqual(host.callsOf('agent'), ['status']);

  await host.emitAgent('agent_down', 'the agent keeps stopping');
  await page.getByRole('heading', { name: 'Harlune stopped' }).waitFor();
  assert.equal(await page.locator('[data-screen]').getAttribute('data-screen'), 'down');

  await page.getByRole('button', { name: 'Restart' }).click();
  await page.getByText('Starting…').waitFor();
  assert.equal(host.callsOf('restart_agent').length, 1);
  assert.equal(await page.getByRole('heading', { name: 'Harlune stopped' }).count(), 0);

  // The agent's "ready" brings the refresh.
  await host.emitAgent('ready');
  await until('a second status request', () => host.callsOf('agent').length === 2);
  assert.deepEqual(failures, []);
});

test('a failed Restart shows the error block; its details fold holds the raw text', async () => {
  const host = new SimulatedHost()
    .on('app_info', () => ({ ...INFO, agent_down: true }))
    .on('restart_agent', () => {
      throw new Error('[install] the agent could not start: no file agent/harlune-agent');
    })
    .onAgent('status', never);
  const failures = await open(host);

  await page.getByRole('button', { name: 'Restart' }).click();
  const alert = page.getByRole('alert');
  await alert.waitFor();
  assert.equal(
    await alert.locator('p').first().textContent(),
    'Part of Harlune is missing from this installation. Install Harlune again, or tell your administrator.',
  );
  const raw = alert.getByText('the agent could not start: no file agent/harlune-agent');
  assert.equal(await raw.isVisible(), false, 'the fold starts closed');
  await alert.getByText('Details for support').click();
  assert.equal(await raw.isVisible(), true);
  assert.deepEqual(failures, []);
});

test('French once the account speaks it: set_lang, the document, the words', async () => {
  const host = new SimulatedHost()
    .on('app_info', () => ({ ...INFO, lang_chosen: false, features: [] }))
    .on('set_lang', () => null)
    .onAgent('status', () => ({ enrolled: true, connected: true, running: true }))
    .onAgent('consent', () => ({ consent: 'accepted', notice_version: 1, language: 'fr' }))
    .onAgent('watching_today', () => ({ steps: 0, apps: 0 }))
    .onAgent('needs_you', () => ({ inbox: 0, sign_in_codes: 0, roles: ['member'] }));
  const failures = await open(host);

  await page.getByText('Fermez cette fenêtre quand vous voulez', { exact: false }).waitFor();
  assert.deepEqual(host.callsOf('set_lang'), [{ lang: 'fr' }]);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr-CA');

  await host.emitAgent('link_refused', 'invitation already used');
  const alert = page.getByRole('alert');
  await alert.getByText('Détails pour le soutien technique').waitFor();
  assert.match(await alert.locator('p').first().textContent(), /^Votre lien ou votre code/);
  assert.deepEqual(failures, []);
});
