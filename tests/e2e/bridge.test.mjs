// The host's commands and events as the main page reaches them, in the running program with the
// reference agent beside it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { assertOnlyHostLog, startHost } from './lib/app.mjs';
import { attachAfterStart, call, callWithText, waitForEvent } from './lib/channel.mjs';

let host;

before(async () => {
  host = await startHost();
  await attachAfterStart(host.page);
});

after(async () => {
  await host?.close();
});

test('app_info reports the host', async () => {
  const { ok, value } = await call(host.page, 'app_info');
  assert.equal(ok, true);
  assert.equal(value.version, '0.1.74');
  assert.equal(value.os, 'linux');
  assert.deepEqual(value.features, ['embed', 'doctor', 'link']);
  assert.equal(value.updates, true);
  assert.equal(value.server, process.env.HARLUNE_SERVER_URL);
});

test('agent status reaches the reference agent and comes back', async () => {
  const { ok, value } = await call(host.page, 'agent', { cmd: 'status' });
  assert.equal(ok, true, JSON.stringify(value));
  assert.equal(value.enrolled, false);
  assert.equal(typeof value.running, 'boolean');
  assert.match(value.dashboard_url, /\/console$/);
});

test('names and arguments the host does not take are refused with its texts', async () => {
  const cases = [
    ['App_info', {}, 'Command App_info not found'],
    ['clipboard', {}, 'Command clipboard not found'],
    ['agent', { cmd: 'shutdown' }, 'unknown command shutdown'],
    ['set_notify', {}, 'invalid args `on` for command `set_notify`: command set_notify missing required key on'],
  ];
  for (const [name, args, failure] of cases) {
    assert.deepEqual(await call(host.page, name, args), { ok: false, value: failure }, name);
  }
});

test('arguments nested past the limit are refused by the reader, and the host answers on', async () => {
  const deep = (levels) => '{"args":' + '['.repeat(levels - 1) + ']'.repeat(levels - 1) + '}';
  assert.deepEqual(await callWithText(host.page, 'set_lang', deep(100000)), {
    ok: false,
    value: 'invalid args for command `set_lang`: nesting deeper than 512 levels',
  });
  assert.deepEqual(await callWithText(host.page, 'set_lang', deep(512)), {
    ok: false,
    value: 'invalid args `lang` for command `set_lang`: command set_lang missing required key lang',
  });
  assert.equal((await call(host.page, 'app_info')).ok, true);
});

test('set_lang with a regional tag chooses French, in the file and in app_info', async () => {
  assert.deepEqual(await call(host.page, 'set_lang', { lang: 'fr-CA' }), { ok: true, value: null });
  const settings = JSON.parse(
    readFileSync(host.sandbox.path('config/com.harlune.desktop/settings.json'), 'utf8'),
  );
  assert.equal(settings.lang, 'fr');
  const { value } = await call(host.page, 'app_info');
  assert.equal(value.lang, 'fr');
  assert.equal(value.lang_chosen, true);
});

test("the agent's events reach the page", async () => {
  assert.deepEqual(await call(host.page, 'restart_agent'), { ok: true, value: null });
  const ready = await waitForEvent(host.page, 'agent', (payload) => payload.event === 'ready');
  assert.equal(ready.data, null);
  const status = await waitForEvent(host.page, 'agent', (payload) => payload.event === 'status');
  assert.equal(status.data.enrolled, false);
});

test('standard error holds only the host’s own log lines', () => {
  assertOnlyHostLog(host);
});
