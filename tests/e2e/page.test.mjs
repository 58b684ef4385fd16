import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHost } from './lib/app.mjs';

let host;

before(async () => {
  host = await startHost();
});

after(async () => {
  await host?.close();
});

test('the window page is titled Harlune', async () => {
  assert.equal(await host.page.title(), 'Harlune');
});

test('the page shows the version the host reports', async () => {
  await host.page.waitForFunction(
    () => document.querySelector('#version')?.textContent === '0.1.74',
    undefined,
    { polling: 100, timeout: 15000 },
  );
  assert.equal(await host.page.textContent('#version'), '0.1.74');
});
