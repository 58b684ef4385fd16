// Starts the built host in a private sandbox and hands its window page to Playwright over the
// web engine's DevTools endpoint.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, openSync, closeSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { chromium } from 'playwright-core';
import { pageTarget } from './target.mjs';
import { patience, until } from './until.mjs';

export const MAIN_PAGE_URL = 'harlune://app/index.html';

/**
 * A copy of the program (HARLUNE_HOST_BINARY) in `folder`, with what it needs beside it (the
 * agent's keeper, HARLUNE_AGENT_KEEPER, where there is one) and the program `agent` where it looks
 * for its agent. Returns the copy's path, for `startHost({ binary })`.
 */
export function installHost(folder, agent) {
  mkdirSync(join(folder, 'agent'), { recursive: true });
  copyFileSync(process.env.HARLUNE_HOST_BINARY, join(folder, 'harlune'));
  const keeper = process.env.HARLUNE_AGENT_KEEPER;
  if (keeper) {
    copyFileSync(keeper, join(folder, basename(keeper)));
  }
  copyFileSync(agent, join(folder, 'agent', 'harlune-agent'));
  return join(folder, 'harlune');
}

/** A loopback port nothing listens on now. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Own HOME and XDG folders: the web engine writes under ~/.config whatever profile it is given,
// and a test must never touch the real user's files.
export function makeSandbox() {
  const root = mkdtempSync(join(tmpdir(), 'harlune-e2e-'));
  const path = (name) => join(root, name);
  for (const name of ['home', 'config', 'data', 'cache']) {
    mkdirSync(path(name));
  }
  mkdirSync(path('runtime'), { mode: 0o700 });
  return { root, path };
}

/** The environment of a program run in `sandbox`, its DevTools on `devtoolsPort`. */
export function sandboxEnvironment(sandbox, devtoolsPort) {
  const env = { ...process.env };
  delete env.LANGUAGE;
  return {
    ...env,
    HOME: sandbox.path('home'),
    XDG_CONFIG_HOME: sandbox.path('config'),
    XDG_DATA_HOME: sandbox.path('data'),
    XDG_CACHE_HOME: sandbox.path('cache'),
    XDG_RUNTIME_DIR: sandbox.path('runtime'),
    // Root and no GPU on the test machines; these belong to test runs, never to the program.
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu',
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${devtoolsPort}`,
    LANG: 'C.UTF-8',
  };
}

async function devtoolsTargets(port) {
  try {
    const response = await fetch(`http://127.0.0.1:${port}/json/list`);
    return response.ok ? await response.json() : [];
  } catch {
    return [];
  }
}

function exited(child) {
  return child.exitCode !== null || child.signalCode !== null;
}

/**
 * A copy of the program in `folder` with the misbehaving test agent (HARLUNE_FAKE_AGENT) beside
 * it, where the program looks for its agent; resolves with the copy's path.
 */
export function installWithFakeAgent(folder) {
  return installHost(folder, process.env.HARLUNE_FAKE_AGENT);
}

/**
 * Fails unless every line the host wrote on standard error is one of its own log records, or
 * matches one of `expected` (what the test's own setup makes the agent say).
 */
export function assertOnlyHostLog(host, expected = []) {
  const foreign = host
    .stderr()
    .split('\n')
    // The one line the engine prints because the tests turn its DevTools port on.
    .filter((line) => line && !line.startsWith('DevTools listening on '))
    .filter((line) => !/^(ERROR|WARN|INFO) /.test(line))
    .filter((line) => !expected.some((pattern) => pattern.test(line)));
  assert.deepEqual(foreign, []);
}

function waitForExit(child, timeoutMs) {
  if (exited(child)) {
    return Promise.resolve(true);
  }
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), timeoutMs);
    child.once('exit', () => {
      clearTimeout(timer);
      resolve(true);
    });
  });
}

/**
 * Starts the host (HARLUNE_HOST_BINARY) and connects to it. Resolves with the connected
 * `browser`, the main window's `page`, the host's `pid`, its DevTools `port`, its `stderr()` so
 * far and `close()`,
 * which ends the host with SIGTERM, waits for it and disconnects. A `sandbox` given (from
 * `makeSandbox`) is used again, as by a program started anew, and left in place by `close()`.
 * With `attach` false, no browser connection is made and `page` is the main page's own target
 * (`evaluate` only), which leaves the program's other views alone.
 */
export async function startHost({
  args = [],
  timeoutMs = 30000,
  binary = process.env.HARLUNE_HOST_BINARY,
  env = {},
  sandbox: given,
  attach = true,
} = {}) {
  if (!binary) {
    throw new Error('HARLUNE_HOST_BINARY names no host program');
  }
  const sandbox = given ?? makeSandbox();
  const port = await freePort();
  const stderrPath = sandbox.path('host.stderr');
  const stderrFd = openSync(stderrPath, 'w');
  const child = spawn(binary, args, {
    cwd: sandbox.path('home'),
    env: { ...sandboxEnvironment(sandbox, port), ...env },
    stdio: ['ignore', 'ignore', stderrFd],
  });
  closeSync(stderrFd);
  const stderr = () => readFileSync(stderrPath, 'utf8');

  let browser = null;
  let target = null;
  const close = async () => {
    if (!exited(child)) {
      process.kill(child.pid, 'SIGTERM');
      if (!(await waitForExit(child, patience(30000)))) {
        process.kill(child.pid, 'SIGKILL');
        await waitForExit(child, patience(30000));
      }
    }
    // Only after the end: while the program runs, a disconnect can wait half a minute on one of
    // its views (seen with the pane on an error page after the agent restarted).
    await browser?.close().catch(() => {});
    target?.close();
    if (!given) {
      rmSync(sandbox.root, { recursive: true, force: true });
    }
  };

  // Waits for `check` while the host runs; a host that ended fails the wait at once.
  const hostUntil = async (what, check) => {
    try {
      return await until(what, async () => {
        if (exited(child)) {
          throw new Error(`the host exited (${child.exitCode ?? child.signalCode})`);
        }
        return check();
      }, timeoutMs);
    } catch (error) {
      throw new Error(`${error.message}; its standard error:\n${stderr()}`);
    }
  };

  try {
    await hostUntil(`${MAIN_PAGE_URL} on the DevTools port ${port}`, async () =>
      (await devtoolsTargets(port)).some((target) => target.url === MAIN_PAGE_URL),
    );
    if (!attach) {
      target = await pageTarget(port, MAIN_PAGE_URL);
      return { page: target, pid: child.pid, port, sandbox, stderr, close };
    }
    // Without noDefaults the connection fails on Qt's engine (Browser.setDownloadBehavior).
    browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { noDefaults: true });
    for (const context of browser.contexts()) {
      context.setDefaultTimeout(patience(30000));
    }
    const page = await hostUntil(`Playwright to see ${MAIN_PAGE_URL}`, () => findMainPage(browser));
    return { browser, page, pid: child.pid, port, sandbox, stderr, close };
  } catch (error) {
    await close();
    throw error;
  }
}

function findMainPage(browser) {
  for (const context of browser.contexts()) {
    const page = context.pages().find((candidate) => candidate.url() === MAIN_PAGE_URL);
    if (page) {
      return page;
    }
  }
  return undefined;
}
