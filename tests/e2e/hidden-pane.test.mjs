// The pane made ahead at start, hidden until the window's page first shows it, on a console that
// acts at once: nothing it does while nobody sees it counts. Its token is never used, no address
// leaves it, and a preload that went wrong is told to the page at the first show.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { assertOnlyHostLog, startHost } from './lib/app.mjs';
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
// in place at once, a new one at every load, and tries the ways out without a click; "away"
// sends the pane to another site.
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
  return consoleServer.requests.filter((r) => !r.path.startsWith(CONNECT_PAGE) && r.body.includes(token));
}

async function startNotConnected(name) {
  const agentHome = join(root, `${name}-agent-home`);
  mkdirSync(agentHome);
  return startHost({ env: { HARLUNE_AGENT_HOME: agentHome, PATH: `${bin}:${process.env.PATH}` } });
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
  const host = await startNotConnected('token');
  try {
    // The first load is the pane made ahead; the page's first show opens the page again, in sight.
    await until('the token of a load in sight used by the agent', () => usesOf(tokenOf(2)).length > 0, 60000).catch(
      (error) => {
        throw new Error(
          `${error.message}; the console was asked ${JSON.stringify(consoleServer.requests)}; the host said ${host.stderr()}`,
        );
      },
    );
    assert.deepEqual(usesOf(tokenOf(1)), [], 'the token of the hidden pane');
    assert.deepEqual(
      openedAddresses().filter((a) => a.includes('harlune-hidden-')),
      [],
      'no address went to the system without a click',
    );
    assertOnlyHostLog(host);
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
    );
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
