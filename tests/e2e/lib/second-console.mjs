// The program with the system's opener replaced by one that writes down what it was given, beside
// an agent that names a second console once asked to: where the console views' rules are tried.
import { chmodSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { installWithFakeAgent, startHost } from './app.mjs';
import { attachTestClient } from './channel.mjs';
import { patience } from './until.mjs';

/** An opener first on the path in `root`; `opened` is the file of the addresses it was given. */
export function recordingOpener(root) {
  const opened = join(root, 'opened.txt');
  const bin = join(root, 'bin');
  mkdirSync(bin);
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" >> '${opened}'\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);
  delete process.env.BROWSER;
  delete process.env.DEFAULT_BROWSER;
  return { bin, opened };
}

/**
 * Starts the program whose agent names `secondConsole` once asked; the test client attached. Its
 * agent home holds a connection, so the program makes no pane ahead of the tests' own shows.
 */
export async function startHostNamingConsole({ root, bin, secondConsole }) {
  const agentHome = join(root, 'agent-home');
  mkdirSync(agentHome, { recursive: true });
  writeFileSync(join(agentHome, 'agent.json'), '{}');
  const host = await startHost({
    binary: installWithFakeAgent(join(root, 'install')),
    env: {
      PATH: `${bin}:${process.env.PATH}`,
      HARLUNE_FAKE_AGENT_MODE: 'dashboard_on_hello',
      HARLUNE_FAKE_AGENT_DASHBOARD_URL: secondConsole,
      HARLUNE_AGENT_HOME: agentHome,
    },
  });
  await host.page.waitForFunction(() => typeof window.QWebChannel === 'function' && window.qt, undefined, {
    polling: 100,
    timeout: patience(30000),
  });
  await attachTestClient(host.page);
  return host;
}
