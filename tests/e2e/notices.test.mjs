// Muted notices in the running program: nothing reaches the desktop, the page is still told.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import { installHost, startHost } from './lib/app.mjs';
import { attachTestClient, call, waitForEvent } from './lib/channel.mjs';
import { startDesktop, waitForFile } from './lib/notices.mjs';

let desktop;
let host;

before(async () => {
  desktop = await startDesktop();
  // A copy of the program with an agent beside it that reports counts once greeted.
  host = await startHost({
    binary: installHost(join(desktop.root, 'install'), process.env.HARLUNE_FAKE_AGENT),
    env: {
      DBUS_SESSION_BUS_ADDRESS: desktop.address,
      HARLUNE_FAKE_AGENT_MODE: 'needs_on_hello',
      HARLUNE_FAKE_AGENT_DONE: join(desktop.root, 'agent.done'),
    },
  });
  await host.page.waitForFunction(() => document.querySelector('#version')?.textContent, undefined, {
    polling: 100,
    timeout: 15000,
  });
  await attachTestClient(host.page);
});

after(async () => {
  await host?.close();
  desktop?.close();
});

test('with notifications off the page still hears of what waits, and the desktop does not', async () => {
  assert.deepEqual(await call(host.page, 'set_notify', { on: false }), { ok: true, value: false });
  assert.equal((await call(host.page, 'agent', { cmd: 'hello' })).ok, true);

  const inbox = await waitForEvent(host.page, 'needs-you-notice', (p) => p.path === '/inbox');
  assert.deepEqual(inbox, { path: '/inbox' });
  await waitForEvent(host.page, 'needs-you-notice', (p) => p.path === '/sign-in-codes');
  await waitForFile(join(desktop.root, 'agent.done'));
  await sleep(1000);
  assert.deepEqual(desktop.notifications(), []);
  const notices = (await host.page.evaluate(() => window.testBridge.events)).filter(
    (e) => e.name === 'needs-you-notice',
  );
  assert.equal(notices.length, 2, 'the same counts twice raise nothing the second time');
});
