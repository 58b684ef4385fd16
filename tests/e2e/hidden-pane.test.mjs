// The pane made ahead at start, hidden until the window's page first shows it, on a console that
// acts at once: nothing it does while nobody sees it counts. Its token is never used, no address
// leaves it, and a preload that went wrong is told to the page at the first show.
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { assertOnlyHostLog, installHost, startHost } from './lib/app.mjs';
import { startElsewhere } from './lib/elsewhere.mjs';
import { recordingOpener } from './lib/second-console.mjs';
import { until } from './lib/until.mjs';

// The dev and ci builds' built-in service address is http://127.0.0.1:47615/api.
const CONSOLE_PORT = 47615;
const CONNECT_PAGE = '/console/account/this-computer';

let root;
let bin;
let opened;
let elsewhere;
let consoleServer;

// The connect page of this console, as `mode` says: "token" hands out a one-time token by a move
// in place at once, a new one at every load, says whether the pane was in sight then (a request
// to /reached/<n>/<visibility>), and tries the ways out without a click; "away" sends the pane to
// another site.
function startHastyConsole() {
  const server = {
    mode: 'token',
    loads: 0,
    requests: [],
  };
  server.http = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => {
      body += chunk;
    });
    request.on('end', () => {
      const url = new URL(request.url ?? '/', 'http://console');
      server.requests.push({ path: url.pathname, body });
      if (url.pathname.startsWith('/reached/')) {
        response.writeHead(204).end();
        return;
      }
      if (url.pathname !== CONNECT_PAGE) {
        response.writeHead(404, { 'content-type': 'application/json' }).end('{"error":"no"}');
        return;
      }
      server.loads += 1;
      if (server.mode === 'away') {
        response.writeHead(302, { location: `${elsewhere.origin}/plain.html` }).end();
        return;
      }
      const token = tokenOf(server.loads);
      const n = server.loads;
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(
        `<!doctype html><title>Connect</title><p>Connect</p><script>
  navigator.sendBeacon('/reached/${n}/' + document.visibilityState);
  history.replaceState(null, '', '${CONNECT_PAGE}/connect/${token}');
  document.title = 'Token ${n}';
  window.open('https://example.org/harlune-hidden-open-${n}');
  location.href = 'https://example.org/harlune-hidden-move-${n}';
</script>`,
      );
    });
  });
  return new Promise((resolve) => {
    server.http.listen(CONSOLE_PORT, '127.0.0.1', () => resolve(server));
  });
}

function tokenOf(n) {
  return `hl_ct_hiddenpane${String(n).padStart(8, '0')}`;
}

function openedAddresses() {
  return existsSync(opened) ? readFileSync(opened, 'utf8').split('\n').filter(Boolean) : [];
}

// The agent's calls to the console's API that carried `token`.
function usesOf(token) {
  return consoleServer.requests.filter((r) => r.path.startsWith('/api/') && r.body.includes(token));
}

// The pane's visibility when the load numbered `n` reached its token, if it did.
function reachedSeen(n) {
  return consoleServer.requests.find((r) => r.path.startsWith(`/reached/${n}/`))?.path.split('/')[3];
}

// The program with its agent held back until the file `go` exists: the window's page shows the
// pane only once the agent has answered, so the pane made ahead acts first, unseen.
function installWithHeldAgent(name, go) {
  const folder = join(root, `${name}-program`);
  const agent = join(root, `${name}-held-agent`);
  const real = join(dirname(process.env.HARLUNE_HOST_BINARY), 'agent', 'harlune-agent');
  writeFileSync(agent, `#!/bin/sh\nwhile [ ! -e '${go}' ]; do sleep 0.05; done\nexec '${real}' "$@"\n`);
  chmodSync(agent, 0o755);
  return installHost(folder, agent);
}

// Not attached to the pane's view: a DevTools client attached to a view that was never shown
// holds its page back until it is, which would hide what the pane does while hidden.
async function startNotConnected(name, binary) {
  const agentHome = join(root, `${name}-agent-home`);
  mkdirSync(agentHome);
  return startHost({
    binary,
    env: { HARLUNE_AGENT_HOME: agentHome, PATH: `${bin}:${process.env.PATH}` },
    attach: false,
  });
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'harlune-hidden-pane-e2e-'));
  ({ bin, opened } = recordingOpener(root));
  elsewhere = await startElsewhere();
  consoleServer = await startHastyConsole();
});

after(async () => {
  await new Promise((resolve) => consoleServer?.http.close(resolve));
  await elsewhere?.close();
  if (root) {
    rmSync(root, { recursive: true, force: true });
  }
});

test('a token reached while the pane was hidden is never used; the one reached in sight is', async () => {
  consoleServer.mode = 'token';
  consoleServer.loads = 0;
  const go = join(root, 'agent-go');
  const host = await startNotConnected('token', installWithHeldAgent('token', go));
  try {
    // The first load is the pane made ahead, before the page can show it; once the agent answers,
    // the page's first show opens the page again, in sight.
    assert.equal(await until('the hidden pane reaching its token', () => reachedSeen(1)), 'hidden');
    writeFileSync(go, '');
    await until('the token of a load in sight used by the agent', () => usesOf(tokenOf(2)).length > 0, 60000).catch(
      (error) => {
        throw new Error(
          `${error.message}; the console was asked ${JSON.stringify(consoleServer.requests)}; the host said ${host.stderr()}`,
        );
      },
    );
    assert.equal(await until('the pane in sight saying so', () => reachedSeen(2)), 'visible');
    assert.deepEqual(usesOf(tokenOf(1)), [], 'the token of the hidden pane');
    assert.deepEqual(
      openedAddresses().filter((a) => a.includes('harlune-hidden-')),
      [],
      'no address went to the system without a click',
    );
    // This console refuses every call, the agent's enrol included.
    assertOnlyHostLog(host, [/^harlune-agent: enrol: \[refused\] no$/]);
  } finally {
    await host.close();
  }
});

test('a preload sent to another site is told to the page at the first show', async () => {
  consoleServer.mode = 'away';
  const host = await startNotConnected('away');
  try {
    await until('the window saying the console could not open', () =>
      host.page
        .evaluate(() => document.body.innerText.includes('The console could not open.'))
        .catch(() => false),
    ).catch((error) => {
      throw new Error(`${error.message}; the host said ${host.stderr()}`);
    });
    assert.equal(
      await host.page.evaluate(() =>
        [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Try again'),
      ),
      true,
    );
    assert.deepEqual(
      elsewhere.paths().filter((p) => p === '/plain.html'),
      [],
      'the other site was never asked',
    );
    assertOnlyHostLog(host);
  } finally {
    await host.close();
  }
});
