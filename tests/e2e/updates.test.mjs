// Updates as a person's computer meets them: the real program installed as a portable folder
// from its package, the test update host on https, and the reference agent beside the program.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync,
  rmSync, statSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { startHost } from './lib/app.mjs';
import { attachAfterStart, call } from './lib/channel.mjs';
import { makeTestAuthority, startUpdateHost } from './lib/update-host.mjs';
import { until } from './lib/until.mjs';

const ROOT = resolve(import.meta.dirname, '../..');
const BUILD = resolve(dirname(process.env.HARLUNE_HOST_BINARY), '..');
const KEYS = join(ROOT, 'tests/updates/keys');
const MANIFEST = '/releases/desktop/linux-x86_64.json';
const PACKAGE = '/packages/harlune-0.1.75-linux-x86_64.tar.gz';
// Waits that keep the loop out of the way of the checks asked for here.
const NO_LOOP = { HARLUNE_UPDATE_WAITS_MS: '3600000,3600000' };

let work;
let updateHost;
let packageFile;
let goodManifest;

function sh(program, args, options = {}) {
  return execFileSync(program, args, { encoding: 'utf8', ...options });
}

// Every file of a folder with its content's hash: "byte for byte as it was".
function folderPrint(folder) {
  const print = {};
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) {
        walk(path);
      } else {
        print[path.slice(folder.length)] = createHash('sha256').update(readFileSync(path)).digest('hex');
      }
    }
  };
  walk(folder);
  return print;
}

// The portable folder, unpacked from the package as a person would.
function installPortable() {
  const parent = mkdtempSync(join(work, 'install-'));
  sh('tar', ['--extract', '--gzip', '--file', packageFile, '--directory', parent]);
  return join(parent, 'harlune');
}

function processesRunning(program) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === program) found.push(Number(entry));
    } catch {
      // gone, or not ours to read
    }
  }
  return found;
}

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return 0;
  }
}

// The agent started below `pid` (through its keeper), if one runs.
function agentBelow(pid, folder) {
  return processesRunning(join(folder, 'agent/harlune-agent')).find((agent) => {
    for (let p = parentOf(agent); p > 1; p = parentOf(p)) {
      if (p === pid) return true;
    }
    return false;
  });
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'harlune-updates-'));
  const authority = makeTestAuthority(join(work, 'authority'), ['localhost', 'other.example']);
  // The test build trusts the authority at this place, and nowhere else.
  copyFileSync(authority.ca, join(BUILD, 'update-test-authority.pem'));
  const served = join(work, 'served');
  mkdirSync(join(served, 'packages'), { recursive: true });
  sh(join(ROOT, 'scripts/package.sh'), ['--build-dir', BUILD, '--out', join(served, 'packages'),
    '--version', '0.1.75', '--sign-key', join(KEYS, 'test-key.sec'),
    '--url-base', 'https://localhost:47616/packages', 'portable']);
  packageFile = join(served, PACKAGE);
  mkdirSync(join(served, 'releases/desktop'), { recursive: true });
  goodManifest = readFileSync(join(served, 'packages', MANIFEST));
  sh('minisign', ['-S', '-s', join(KEYS, 'other-test-key.sec'), '-m', packageFile,
    '-x', join(work, 'other.minisig')], { input: '' });
  writeFileSync(join(served, MANIFEST), goodManifest);
  updateHost = await startUpdateHost({ root: served, server: authority.servers[0] });
  updateHost.servers = authority.servers;
});

after(async () => {
  await updateHost?.close();
  rmSync(work, { recursive: true, force: true });
});

function manifestWith(change) {
  const manifest = JSON.parse(goodManifest);
  change(manifest);
  return Buffer.from(JSON.stringify(manifest));
}

async function startInstalled(folder, env = NO_LOOP, args = []) {
  const host = await startHost({ binary: join(folder, 'harlune'), env, args });
  await attachAfterStart(host.page);
  return host;
}

test('checks answer what the update host offers, and nothing is downloaded', async () => {
  const folder = installPortable();
  const host = await startInstalled(folder);
  try {
    const info = await call(host.page, 'app_info');
    assert.equal(info.value.updates, true);
    const cases = [
      [{ status: 204 }, { ok: true, value: { enabled: true, available: null } }],
      [{ body: manifestWith((m) => { m.version = '0.1.74'; }) },
        { ok: true, value: { enabled: true, available: null } }],
      [{ body: manifestWith((m) => { m.version = '0.1.9'; }) },
        { ok: true, value: { enabled: true, available: null } }],
      [{}, { ok: true, value: { enabled: true, available: '0.1.75' } }],
      [{ status: 500 }, { ok: false, value: '[update] could not check for updates: update endpoint did not respond with a successful status code' }],
      [{ body: Buffer.from('not json') }, { ok: false, prefix: '[update] could not check for updates: the updater response is not valid JSON: ' }],
      [{ body: Buffer.alloc(2 << 20, 32) }, { ok: false, value: '[update] could not check for updates: the answer is larger than 1048576 bytes' }],
      [{ body: manifestWith((m) => { m.platforms = { 'windows-x86_64': m.platforms['linux-x86_64'] }; }) },
        { ok: false, value: '[update] could not check for updates: the platform `linux-x86_64` was not found in the response `platforms` object' }],
      [{ redirect: `http://localhost:47616${MANIFEST}` },
        { ok: false, value: `[update] could not check for updates: a redirect to http://localhost:47616${MANIFEST} was refused: only https is followed` }],
    ];
    for (const [behaviour, expected] of cases) {
      updateHost.behave(MANIFEST, behaviour);
      const answer = await call(host.page, 'check_update', { install: false });
      if (expected.prefix) {
        assert.equal(answer.ok, false);
        assert.ok(answer.value.startsWith(expected.prefix), answer.value);
      } else {
        assert.deepEqual(answer, expected, JSON.stringify(behaviour).slice(0, 200));
      }
    }
    // A certificate of the test authority, but for another name.
    updateHost.forget(MANIFEST);
    updateHost.present(updateHost.servers[1]);
    const otherName = await call(host.page, 'check_update', { install: false });
    updateHost.present(updateHost.servers[0]);
    assert.equal(otherName.ok, false);
    assert.ok(otherName.value.startsWith('[network] could not check for updates: error sending request for url'), otherName.value);
    assert.equal(updateHost.requests(PACKAGE), 0);
    const missing = await call(host.page, 'check_update', {});
    assert.deepEqual(missing, { ok: false, value: 'invalid args `install` for command `check_update`: command check_update missing required key install' });
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});

test('a refused update leaves the folder as it was and the agent running', async () => {
  const folder = installPortable();
  const before = folderPrint(folder);
  const host = await startInstalled(folder);
  try {
    await until('the agent to run', () => agentBelow(host.pid, folder));
    const agent = agentBelow(host.pid, folder);
    const otherSignature = readFileSync(join(work, 'other.minisig')).toString('base64');
    const cases = [
      ['a signature by another key',
        { body: manifestWith((m) => { m.platforms['linux-x86_64'].signature = otherSignature; }) }, null,
        '[update] the update was refused: The signature verification failed'],
      ['a package cut short', {}, { truncate: true }, '[update] the update was refused: error sending request for url'],
      ['a package that is not there', {}, { status: 404 }, '[update] the update was refused: Download request failed with status: 404 Not Found'],
      ['an http download', { body: manifestWith((m) => { m.platforms['linux-x86_64'].url = 'http://localhost:47616/p'; }) }, null,
        '[update] could not check for updates: the update download URL http://localhost:47616/p does not use the `https` protocol'],
    ];
    for (const [name, manifest, pkg, text] of cases) {
      updateHost.behave(MANIFEST, manifest);
      if (pkg) updateHost.behave(PACKAGE, pkg); else updateHost.forget(PACKAGE);
      const answer = await call(host.page, 'check_update', { install: true });
      assert.equal(answer.ok, false, name);
      assert.ok(answer.value.startsWith(text), `${name}: ${answer.value}`);
      assert.deepEqual(folderPrint(folder), before, name);
      assert.equal(existsSync(`${folder}.previous`), false, name);
      assert.equal(agentBelow(host.pid, folder), agent, name);
    }
  } finally {
    updateHost.forget(MANIFEST);
    updateHost.forget(PACKAGE);
    await host.close();
  }
});

// Waits for the program in `folder` to run as a process other than `old`; returns its id.
async function restartedFrom(old, folder) {
  return until('the new version to run', () => {
    const now = processesRunning(join(folder, 'harlune')).filter((pid) => pid !== old && alive(pid));
    return !alive(old) && now.length === 1 && !existsSync(join(folder, '.update-pending')) ? now[0] : undefined;
  }, 120000);
}

async function expectRestarted(host, folder, programBefore) {
  const pid = await restartedFrom(host.pid, folder).catch((error) => {
    throw new Error(`${error.message}; the old version's standard error:\n${host.stderr()}`);
  });
  try {
    assert.notEqual(statSync(join(folder, 'harlune')).ino, programBefore, 'the program was replaced');
    await until('the previous folder to go once the new version started', () => !existsSync(`${folder}.previous`));
    await until('the agent of the new version', () => agentBelow(pid, folder), 60000);
  } finally {
    process.kill(pid, 'SIGTERM');
    await until('the new version to end', () => !alive(pid), 60000);
  }
}

test('an update asked for is installed and the program restarts as the new package', async () => {
  const folder = installPortable();
  const programBefore = statSync(join(folder, 'harlune')).ino;
  const host = await startInstalled(folder);
  const fetched = updateHost.requests(PACKAGE);
  try {
    call(host.page, 'check_update', { install: true }).catch(() => {});
    // The new version finds nothing newer: it must not install again.
    await until('the package to be fetched', () => updateHost.requests(PACKAGE) > fetched);
    updateHost.behave(MANIFEST, { status: 204 });
    await expectRestarted(host, folder, programBefore);
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});

test('the loop installs an update found while the window is hidden', async () => {
  const folder = installPortable();
  const programBefore = statSync(join(folder, 'harlune')).ino;
  const fetched = updateHost.requests(PACKAGE);
  const host = await startHost({ binary: join(folder, 'harlune'), args: ['--minimized'],
    env: { HARLUNE_UPDATE_WAITS_MS: '2000,3600000' } });
  try {
    await until('the package to be fetched', () => updateHost.requests(PACKAGE) > fetched, 60000);
    updateHost.behave(MANIFEST, { status: 204 });
    await expectRestarted(host, folder, programBefore);
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});
