// The recording card, Turn on and the audit period's screens, with the real program, the
// reference agent and the reference console. The organization's side is changed by its owner on
// the console's demo controls in a browser of their own, as a person would.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launchChromium } from './lib/chromium.mjs';
import { tappedCalls } from './lib/channel-tap.mjs';
import { CONSOLE_PORT, PASSWORD, signIn, startPlaces } from './lib/places.mjs';
import { until } from './lib/until.mjs';

const ORIGIN = `http://127.0.0.1:${CONSOLE_PORT}`;

/** A browser signed in to the console as `email`, for the organization's side. */
async function consoleAs(email) {
  const browser = await launchChromium();
  const page = await browser.context.newPage();
  await page.goto(`${ORIGIN}/console/login`);
  await page.fill('#email', email);
  await page.fill('#password', PASSWORD);
  await page.click('#sign-in');
  await page.waitForURL((url) => !url.pathname.startsWith('/console/login'));
  return {
    close: browser.close,
    /** One demo control, by its button's id; `fields` are filled first. */
    control: async (action, fields = {}) => {
      await page.goto(`${ORIGIN}/console/dev/control`);
      for (const [name, value] of Object.entries(fields)) {
        if (name === 'person') {
          await page.selectOption(`form:has(#${action}) select[name=person]`, value);
        } else {
          await page.fill(`form:has(#${action}) [name=${name}]`, value);
        }
      }
      await page.click(`#${action}`);
      const result = await page.waitForSelector('#result');
      assert.ok(await result.evaluate((box) => box.classList.contains('result')));
    },
    onboarding: async () => {
      await page.goto(`${ORIGIN}/console/onboarding`);
      await page.check('#dpa');
      await page.click('#send');
      await page.waitForURL((url) => url.search.includes('sent=1'));
    },
  };
}

/** Connected as `email` in the window, on "This computer". */
async function onThisComputer(w, email) {
  await signIn(await w.pane(), email);
  await until('this computer connected', () => w.connected());
  await until('the places drawn', () =>
    w.host.page.evaluate(() => document.querySelector('.sidebar [data-tab=computer]') !== null),
  );
  await w.host.page.click('.sidebar [data-tab=computer]');
}

function reader(page) {
  return {
    kind: () =>
      page.evaluate(() => document.querySelector('.recording-card')?.dataset.kind ?? null),
    heading: (card) =>
      page.evaluate((selector) => document.querySelector(`${selector} h2`)?.textContent ?? null, card),
    note: () =>
      page.evaluate(() => {
        const note = document.querySelector('.turn-on-note');
        return note
          ? { text: note.querySelector('p').textContent, buttons: [...note.querySelectorAll('button')].map((b) => b.textContent) }
          : null;
      }),
    text: () => page.evaluate(() => document.querySelector('main')?.textContent ?? ''),
    click: (name) => page.getByRole('button', { name, exact: true }).click(),
  };
}

test('a member who said no: Turn on asks the notice inline, then the agreement and an admin\'s stop say who acts', async (t) => {
  const w = await startPlaces({ declined: ['member@maple.test'] });
  t.after(() => w.close());
  const owner = await consoleAs('owner@maple.test');
  t.after(() => owner.close());
  await onThisComputer(w, 'member@maple.test');
  const card = reader(w.host.page);

  await until('the card off', async () => (await card.kind()) === 'off');
  assert.match(await card.text(), /You said no, so nothing is recorded\./);
  await card.click('Turn on');
  await until('the notice asked inline', async () =>
    (await card.text()).includes('Maple Dental participation notice · version 1'),
  );
  assert.equal(await card.note(), null);
  await card.click('Accept and turn on');
  await until('recording on', async () => (await card.heading('.recording-card')) === 'Recording your work: On');
  const starts = (await tappedCalls(w.host.page)).filter((c) => c.name === 'agent' && c.args.cmd === 'watch_start');
  assert.deepEqual(starts.map((c) => c.args.args), [{}, { notice_version: 1, cohort: null }]);

  // The agreement withdrawn: a member is told whom to ask, and given no button.
  await owner.control('withdraw_dpa');
  await until('the card off again', async () => (await card.kind()) === 'off');
  await card.click('Turn on');
  await until('the outcome note', () => card.note());
  assert.deepEqual(await card.note(), {
    text: 'Your yes is recorded. Recording starts once your owner accepts the data processing agreement in the Harlune console. Ask them.',
    buttons: [],
  });

  // An admin's stop.
  await owner.control('accept_dpa');
  await owner.control('stop_recording', { person: 'p_maple_member' });
  await card.click('Turn on');
  await until('the stop said', async () =>
    (await card.note())?.text === 'An admin stopped recording for you. Ask them to turn it back on.',
  );
  assert.deepEqual((await card.note()).buttons, []);
});

test('the owner: the held AI notice accepted on the card, then the agreement opens the console page', async (t) => {
  const w = await startPlaces({ answered: ['owner@maple.test'] });
  t.after(() => w.close());
  const owner = await consoleAs('owner@maple.test');
  t.after(() => owner.close());
  await onThisComputer(w, 'owner@maple.test');
  const card = reader(w.host.page);
  await until('recording on', async () => (await card.kind()) === 'on');

  await owner.control('hold_ai_notice', { providers: 'Alpha AI, Beta', categories: 'messages' });
  await owner.control('withdraw_dpa');
  await until('the card off, with the AI note', async () =>
    (await card.kind()) === 'off' && (await card.text()).includes('Your AI team is paused'),
  );
  await card.click('Turn on');
  await until('the AI notice asked', async () => (await card.text()).includes('AI providers: Alpha AI, Beta'));
  assert.match(await card.text(), /Sent to them: messages/);
  await card.click('Accept the AI notice');
  await until('the AI note gone, the agreement said', async () =>
    !(await card.text()).includes('Your AI team is paused') && (await card.note()) !== null,
  );
  assert.deepEqual(await card.note(), {
    text: 'Your yes is recorded. Accept the data processing agreement in the console, then click Turn on again.',
    buttons: ['Accept the agreement'],
  });
  await card.click('Accept the agreement');
  await until('the console page opened', async () =>
    (await tappedCalls(w.host.page)).some((c) => c.name === 'open_dashboard' && c.args.path === '/onboarding'),
  );
});

test('the audit period: waiting on the company, the notice, Accept and start, Pause, Resume, Stop, and reading again', async (t) => {
  const w = await startPlaces();
  t.after(() => w.close());
  const owner = await consoleAs('owner@birch.test');
  t.after(() => owner.close());
  await onThisComputer(w, 'member@birch.test');
  const page = w.host.page;
  const screen = reader(page);

  await until('the company has not agreed', async () =>
    (await screen.heading('.audit-status')) === 'Your company has not agreed to the data processing terms yet',
  );
  assert.equal(await page.evaluate(() => document.querySelector('.onboarding-hint')), null);
  assert.ok(await page.getByRole('button', { name: 'Refresh', exact: true }).isEnabled());
  await owner.onboarding();
  // The window coming back to the front asks again by itself.
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await until('the notice screen', async () => (await w.screen()) === 'audit_notice');
  assert.match(await screen.text(), /Birch Legal is mapping how its work is done, with Harlune, for 14 days \(day 3 of 14\)\./);
  await page.fill('#cohort', 'accounting');
  await screen.click('Accept and start');
  await until('recording for the audit', async () =>
    (await screen.heading('.audit-status')) === "Recording for your company's audit: day 3 of 14",
  );

  await screen.click('Pause');
  await until('paused', async () => (await screen.heading('.audit-status')) === 'Recording paused');
  await screen.click('Resume');
  await until('recording again', async () =>
    (await screen.heading('.audit-status'))?.startsWith("Recording for your company's audit"),
  );

  await screen.click('Stop');
  await screen.click('Stop and delete');
  await until('declined', async () =>
    (await screen.heading('.audit-status')) === 'You declined. Nothing is recorded on this computer.',
  );
  await screen.click('Read the notice again');
  await until('the notice again, with Back', async () => (await screen.text()).includes('Back'));
  assert.equal(await w.screen(), 'audit_notice');
  await screen.click('Back');
  await until('declined again', async () => (await w.screen()) === 'audit');
});
