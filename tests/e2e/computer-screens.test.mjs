// This computer's own screens and Settings with the real program, the reference agent and the
// reference console: a code from an administrator connects, the person answers the notice, the
// home shows the agent's checks and what it recorded, and Settings changes the real computer.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { assertOnlyHostLog } from './lib/app.mjs';
import { tappedCalls } from './lib/channel-tap.mjs';
import { makeCode } from './lib/control.mjs';
import { signIn, startPlaces } from './lib/places.mjs';
import { lastRead, until } from './lib/until.mjs';

const REFUSED =
  'Your link or code was not accepted. It may have expired or already been used. Ask your administrator for a new one.';

let w;

const page = () => w.host.page;

function textOf(selector) {
  return page().evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
}

function allText(selector) {
  return page().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), selector);
}

/** Clicks the button of the window's pane labelled exactly `label`, once the page draws it. */
async function click(label) {
  await page().locator('#pane').getByRole('button', { name: label, exact: true }).click();
}

function calls(name) {
  return tappedCalls(page()).then((all) => all.filter((c) => c.name === name));
}

async function agentCalls(cmd) {
  return (await calls('agent')).filter((c) => c.args.cmd === cmd).map((c) => c.args.args);
}

before(async () => {
  // The console is down at first: the window shows why beside its sidebar, where Settings leads
  // to the code from an administrator.
  w = await startPlaces({ consoleDown: true });
});

after(async () => {
  await w?.close();
});

test('a code from the console’s control page connects; a wrong one is refused and kept', async () => {
  await until('the pane’s error beside the sidebar', () => textOf('.pane-error [role=alert] p'));
  await page().click('.sidebar [data-tab=settings]');
  await click('Use a code from your administrator');
  await until('the connect form', async () => (await w.screen()) === 'enrol');
  assert.equal(await page().evaluate(() => document.activeElement?.id), 'secret');
  assert.equal(await page().evaluate(() => document.getElementById('secret').spellcheck), false);

  await w.startConsole();
  const code = await makeCode(w.console.origin, 'member@maple.test', 'p_maple_member');
  const wrong = String((Number(code) + 1) % 1_000_000).padStart(6, '0');

  await page().fill('#secret', `${wrong.slice(0, 3)} ${wrong.slice(3)}`);
  await click('Connect');
  assert.equal(
    await lastRead(() => textOf('main [role=alert] p'), REFUSED),
    REFUSED,
  );
  assert.equal(await page().inputValue('#secret'), `${wrong.slice(0, 3)} ${wrong.slice(3)}`);
  assert.equal(w.connected(), false);

  await page().fill('#secret', `${code.slice(0, 3)}-${code.slice(3)}`);
  await click('Connect');
  await until('the consent screen', async () => (await w.screen()) === 'consent');
  assert.deepEqual(await agentCalls('enrol'), [{ secret: wrong }, { secret: code }]);
  assert.ok(w.connected());
});

test('“I agree” reaches the console', async () => {
  assert.equal(await textOf('.consent h2'), 'Read what is recorded, then say yes or no');
  assert.equal(await textOf('.consent summary'), 'Maple Dental participation notice · version 1');
  assert.equal(await textOf('.consent .answer'), 'You have not answered yet.');
  await click('I agree');
  const member = () => w.consoleState().people.find((p) => p.id === 'p_maple_member');
  await until('the console keeping the yes', () => member().answer?.word === 'accepted');
  assert.deepEqual(await agentCalls('decide'), [{ accept: true, notice_version: 1, cohort: null }]);
  // Answered, the window moves on to the console's home, where the console asks this person to
  // sign in: connected with a code, nobody signed in to the console yet.
  const pane = await w.pane();
  await until('the console’s sign-in', () => new URL(pane.url()).pathname === '/console/login');
  await signIn(pane, 'member@maple.test');
  await until('the console’s home beside the sidebar', async () => (await w.lit()) === 'home');
  assert.ok(w.connected(), 'signing in as the same person keeps this computer connected');
});

test('the home shows the agent’s real checks and what it recorded', async () => {
  // What the agent kept for upload, read by a new run of it.
  const at = new Date(Date.now() - 5 * 60_000).toISOString();
  const events = [
    { ts: at, app: 'Spreadsheet', kind: 'click', target: 'Post invoice', content: [{ text: 'Invoice 42' }] },
    { ts: at, app: 'Mail', kind: 'focus', window_title: '<b>Inbox</b>', content: [{ fields: 3 }] },
  ];
  writeFileSync(join(w.agentHome, 'queue.jsonl'), events.map((e) => JSON.stringify(e)).join('\n') + '\n');
  await w.startHost();
  await page().click('.sidebar [data-tab=computer]');
  await until('the home', async () => (await w.screen()) === 'home');
  assert.equal(await textOf('.connection h2'), `Connected to Maple Dental as ${await computerName()}`);
  assert.equal(await textOf('.connection .pill'), 'Connected');

  // The host offers the check in its facts; the check goes through it to the real agent.
  await click('Run a check');
  const checks = await until('the checks', async () => {
    const rows = await allText('.checks li strong');
    return rows.length > 0 ? rows : null;
  });
  assert.ok(checks.includes('Agent files'), checks.join(', '));
  assert.ok(checks.includes('Organization'), checks.join(', '));
  assert.ok(['Everything looks good.', 'Harlune works; a few things need a look.', 'Something needs fixing.'].includes(await textOf('.check-list > p')));
  assert.deepEqual(await agentCalls('doctor'), [{ online: true }]);
  await click('Hide');
  await until('the checks hidden', async () => (await textOf('.check-list')) === null);

  await click('See what was recorded');
  const items = await until('the recorded events', async () => {
    const lines = await allText('.captured-list > li');
    return lines.length > 0 ? lines : null;
  });
  assert.equal(items.length, 2);
  // Newest first; the title is shown as text.
  assert.match(items[0], /Mail · focus · <b>Inbox<\/b>the names of 3 fields on the screen$/);
  assert.match(items[1], /Spreadsheet · click · Post invoiceInvoice 42$/);
  assert.equal(await page().evaluate(() => document.querySelector('.captured-list b')), null);
  assert.deepEqual(await agentCalls('captured'), [{ limit: 50 }]);
});

async function computerName() {
  return JSON.parse(readFileSync(join(w.agentHome, 'agent.json'), 'utf8')).computer;
}

function autostartEntry() {
  const folder = join(w.sandbox.path('config'), 'autostart');
  if (!existsSync(folder)) {
    return null;
  }
  const names = readdirSync(folder).filter((name) => name.endsWith('.desktop'));
  return names.length === 0 ? null : readFileSync(join(folder, names[0]), 'utf8');
}

function autostartOn() {
  const entry = autostartEntry();
  return entry !== null && !/^Hidden=true$/m.test(entry) && !/^X-GNOME-Autostart-enabled=false$/m.test(entry);
}

test('Settings: open at login off removes the real entry, and the box follows the host', async () => {
  await page().click('.sidebar [data-tab=settings]');
  await until('Settings', () => textOf('.settings h2'));
  const before = await page().isChecked('#autostart');
  assert.equal(before, autostartOn(), 'the box says what the computer has');
  if (!before) {
    await page().click('#autostart');
    await until('the entry written', () => autostartOn());
  }
  await page().click('#autostart');
  await until('the entry gone', () => !autostartOn());
  assert.equal(await lastRead(() => page().isChecked('#autostart'), false), false);
  const answers = (await calls('set_autostart')).map((c) => c.args.on);
  assert.equal(answers.at(-1), false);
});

test('Settings: “Disconnect this computer”, then “Cancel”, sends nothing', async () => {
  await click('Disconnect this computer');
  await until('the question', () => textOf('.way-out .note'));
  assert.deepEqual(await allText('.way-out button'), ['Disconnect and delete', 'Cancel']);
  await click('Cancel');
  assert.deepEqual(
    await lastRead(() => allText('.way-out button'), ['Sign out', 'Disconnect this computer']),
    ['Sign out', 'Disconnect this computer'],
  );
  assert.deepEqual(await calls('disconnect'), []);
  assert.deepEqual(await agentCalls('leave'), []);
  assert.ok(w.connected());
});

test('Settings: French redraws at once, and the next console page opens in French', async () => {
  await page().selectOption('#lang', 'fr');
  await until('the window in French', async () => (await textOf('.settings h2')) === 'Paramètres');
  assert.equal(await page().evaluate(() => document.documentElement.lang), 'fr-CA');
  assert.deepEqual((await calls('set_lang')).map((c) => c.args), [{ lang: 'fr' }]);
  await click('Paramètres de l’organisation');
  const shown = await until('the console page asked for', async () =>
    (await calls('console_show')).map((c) => c.args.path).find((path) => path?.startsWith('/settings')),
  );
  assert.equal(shown, '/settings?app_lang=fr');
  const pane = await w.pane();
  await until('the console page in French', async () => new URL(pane.url()).pathname === '/console/settings');
  assert.equal(await pane.evaluate(() => document.documentElement.lang), 'fr-CA');
});

test('Settings: “Disconnect and delete” removes the agent home and shows the sign-in', async () => {
  await page().click('.sidebar [data-tab=settings]');
  await click('Déconnecter cet ordinateur');
  await click('Déconnecter et supprimer');
  const pane = await w.pane();
  await until('the console’s sign-in alone', async () =>
    new URL(pane.url()).pathname === '/console/login' &&
    (await page().evaluate(() => document.querySelector('.shell.alone') !== null)),
  );
  // The agent home went with everything in it; the fresh agent keeps no connection.
  await until('the agent home emptied', () => !existsSync(join(w.agentHome, 'queue.jsonl')));
  assert.equal(w.connected(), false);
  const member = w.consoleState().computers.filter((c) => c.person_id === 'p_maple_member');
  assert.ok(member.length > 0 && member.every((c) => c.revoked === true));
});

test('standard error holds only the host’s own log lines', () => {
  assertOnlyHostLog(w.host);
});
