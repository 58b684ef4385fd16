// The window page in the running program: what it draws from the host's facts and the agent's
// answers, with the reference agent and with an agent that keeps stopping.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { installHost, startHost } from './lib/app.mjs';

const WAIT = { polling: 100, timeout: 15000 };

describe('with the reference agent', () => {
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

  test('the page keeps the version the host reports', async () => {
    await host.page.waitForFunction(
      () => document.querySelector('#version')?.textContent === '0.1.74',
      undefined,
      WAIT,
    );
  });

  test("the agent's status decides the screen: not connected yet, the console's sign-in", async () => {
    await host.page
      .locator('[role="status"][aria-label="Loading the console…"]')
      .waitFor({ timeout: 15000 });
    assert.equal(await host.page.evaluate(() => document.documentElement.lang), 'en');
  });
});

describe('with an agent that ends as soon as it starts', () => {
  let install;
  let host;

  before(async () => {
    // A copy of the program with the misbehaving agent beside it.
    install = mkdtempSync(join(tmpdir(), 'harlune-e2e-install-'));
    host = await startHost({
      binary: installHost(install, process.env.HARLUNE_FAKE_AGENT),
      env: {
        HARLUNE_FAKE_AGENT_MODE: 'exit_at_once',
        HARLUNE_FAKE_AGENT_LAUNCHES: join(install, 'launches'),
      },
    });
  });

  after(async () => {
    await host?.close();
    if (install) {
      rmSync(install, { recursive: true, force: true });
    }
  });

  const launchCount = () => {
    const file = join(install, 'launches');
    return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean).length : 0;
  };

  test('the page tells that Harlune stopped, and Restart starts the agent again', async () => {
    // Five ends within two minutes give the agent up, about 15 seconds after the first launch.
    await host.page.getByRole('heading', { name: 'Harlune stopped' }).waitFor({ timeout: 45000 });
    const before = launchCount();
    assert.equal(before, 5);
    await host.page.getByRole('button', { name: 'Restart' }).click();
    await host.page.getByText('Starting…').waitFor({ timeout: 15000 });
    for (let i = 0; launchCount() === before; i += 1) {
      assert.ok(i < 100, 'the host launched the agent again');
      await new Promise((resume) => setTimeout(resume, 100));
    }
  });
});
