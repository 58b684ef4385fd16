// The computer follows the person signed in to the console in the window: signing out and in as
// someone of another organization, inside the pane, moves this computer to them, once. The real
// program, the reference agent and the reference console.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { signIn, startPlaces } from './lib/places.mjs';
import { until } from './lib/until.mjs';

function computersOf(state, person) {
  return state.computers.filter((computer) => computer.person_id === person);
}

test('signing out and in as another person in the pane: this computer leaves and connects for them, once', async (t) => {
  const w = await startPlaces();
  t.after(() => w.close());
  await signIn(await w.pane(), 'owner@maple.test');
  await until('the console’s home beside the sidebar', async () => (await w.lit()) === 'home');

  // In the pane, the console's own sign-out (its frame, with the link, shows in its own window
  // only), then the other account.
  const pane = await w.pane();
  await pane.goto(`${w.console.base}/account/sign-out`, { waitUntil: 'commit' });
  await pane.waitForURL(/\/console\/login$/);
  await until('the signed-out page alone', () =>
    w.host.page.evaluate(() => document.querySelector('.sidebar') === null),
  );
  await signIn(pane, 'owner@birch.test');

  // Birch Legal is in its audit period: its owner lands on its onboarding, in the pane.
  await until(
    'this computer connected for the new person, on their onboarding',
    async () =>
      computersOf(w.consoleState(), 'p_birch_owner').length === 1 &&
      (await w.lit()) === 'onboarding',
    60000,
  );
  const state = w.consoleState();
  const maple = computersOf(state, 'p_maple_owner');
  assert.equal(maple.length, 1);
  assert.equal(maple[0].revoked, true, 'the server was told: the first computer left');
  assert.equal(computersOf(state, 'p_birch_owner')[0].revoked, false);
  assert.equal(state.computers.length, 2);
  assert.ok(w.connected());
  const calls = await w.agentCalls();
  assert.equal(calls.filter((cmd) => cmd === 'leave').length, 1);
  assert.equal(calls.filter((cmd) => cmd === 'enrol').length, 2);
  // The page lights its onboarding as it asks the pane to go there; the pane then follows.
  await until('the pane on the new person’s onboarding', async () =>
    /^\/console\/onboarding$/.test(new URL((await w.pane()).url()).pathname),
  );
});
