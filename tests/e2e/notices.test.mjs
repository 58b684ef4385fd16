// Muted notices in the running program: nothing reaches the desktop, the page is still told.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { installWithFakeAgent, startHost } from './lib/app.mjs';
import { attachAfterStart, call, waitForEvent } from './lib/channel.mjs';
import { startDesktop } from './lib/notices.mjs';
import { until } from './lib/until.mjs';

let desktop;
let host;

before(async () => {
  desktop = await startDesktop();
  // A copy of the program with an agent beside it that reports counts once greeted.
  host = await startHost({
    binary: installWithFakeAgent(join(desktop.root, 'install')),
    env: {
      DBUS_SESSION_BUS_ADDRESS: desktop.address,
      HARLUNE_FAKE_AGENT_MODE: 'needs_on_hello',
    },
  });
  await attachAfterStart(host.page);
});

after(async () => {
  await host?.close();
  desktop?.close();
});

function noticeEvents() {
  return host.page
    .evaluate(() => window.testBridge.events)
    .then((events) => events.filter((e) => e.name === 'needs-you-notice'));
}

test('with notifications off the page still hears of what waits, and the desktop does not', async () => {
  assert.deepEqual(await call(host.page, 'set_notify', { on: false }), { ok: true, value: false });
  assert.equal((await call(host.page, 'agent', { cmd: 'hello' })).ok, true);

  const inbox = await waitForEvent(host.page, 'needs-you-notice', (p) => p.path === '/inbox');
  assert.deepEqual(inbox, { path: '/inbox' });
  await waitForEvent(host.page, 'needs-you-notice', (p) => p.path === '/sign-in-codes');
  // The host hands each count on to the page after the notice it raised, if any: once the last
  // counts are here, every notice of the series has been decided.
  await waitForEvent(
    host.page,
    'agent',
    (p) => p.event === 'needs_you' && p.data?.inbox === 1 && p.data?.sign_in_codes === 1,
  );
  assert.deepEqual(desktop.notifications(), []);
  const notices = await noticeEvents();
  assert.equal(notices.length, 2, 'the same counts twice raise nothing the second time');

  // Back on, the next rise reaches the desktop the way a muted notice would have gone before it.
  assert.deepEqual(await call(host.page, 'set_notify', { on: true }), { ok: true, value: true });
  assert.equal((await call(host.page, 'agent', { cmd: 'hello' })).ok, true);
  await until('a notice on the desktop', () => desktop.notifications().length > 0);
  assert.deepEqual(
    desktop.notifications().map((n) => n.summary),
    ['A sign-in code is needed'],
    'nothing reached the desktop while notifications were off',
  );
});
