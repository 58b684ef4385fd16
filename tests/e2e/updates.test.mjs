// Updates as a person's computer meets them: the real program installed as a portable folder
// from its package, a genuinely newer build of it (HARLUNE_NEXT_BUILD, the next version) offered
// by the test update host on https, and the reference agent beside each.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync,
  readlinkSync, rmSync, statSync, writeFileSync,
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
const NEXT_BUILD = process.env.HARLUNE_NEXT_BUILD;
const KEYS = join(ROOT, 'tests/updates/keys');
const MANIFEST = '/releases/desktop/linux-x86_64.json';
const TARGET = 'linux-x86_64';
// Waits that keep the loop out of the way of the checks asked for here.
const NO_LOOP = { HARLUNE_UPDATE_WAITS_MS: '3600000,3600000' };

let work;
let served;
let updateHost;
let oldVersion;
let newVersion;
let oldPackage;
let newPackagePath;
let goodManifest;
const signatures = {};

function sh(program, args, options = {}) {
  return execFileSync(program, args, { encoding: 'utf8', ...options });
}

function versionOf(program) {
  return sh(program, ['--version']).trim().replace(/^Harlune /, '');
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

// What an update keeps beside the folder while it is not settled.
function updateTraces(folder) {
  const parent = dirname(folder);
  return readdirSync(parent).filter((name) =>
    name === 'harlune.previous' || name === '.harlune.update-journal' || name.startsWith('.harlune-update-'));
}

// The portable folder, unpacked from the old version's package as a person would.
function installPortable() {
  const parent = mkdtempSync(join(work, 'install-'));
  sh('tar', ['--extract', '--gzip', '--file', oldPackage, '--directory', parent]);
  return join(parent, 'harlune');
}

// A package made from the content of `fromPackage`, changed by `change(folder)`, signed with the
// test key as the release `version` (the trusted comment), and served at /packages/`name`.
function repack(fromPackage, name, version, change = () => {}) {
  const folder = mkdtempSync(join(work, 'repack-'));
  sh('tar', ['--extract', '--gzip', '--file', fromPackage, '--directory', folder]);
  change(join(folder, 'harlune'));
  const file = join(served, 'packages', name);
  sh('tar', ['--create', '--gzip', '--file', file, '--directory', folder, 'harlune']);
  sh('minisign', ['-S', '-s', join(KEYS, 'test-key.sec'), '-m', file, '-x', `${file}.minisig`,
    '-t', `harlune ${version} ${TARGET}`], { input: '' });
  signatures[name] = readFileSync(`${file}.minisig`).toString('base64');
  return `/packages/${name}`;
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
  oldVersion = versionOf(join(BUILD, 'bin/harlune'));
  newVersion = versionOf(join(NEXT_BUILD, 'bin/harlune'));
  served = join(work, 'served');
  mkdirSync(join(served, 'packages'), { recursive: true });
  const pack = (build, out, urlBase) => sh(join(ROOT, 'scripts/package.sh'), [
    '--build-dir', build, '--out', out, '--sign-key', join(KEYS, 'test-key.sec'),
    '--url-base', urlBase, '--for-tests', 'portable']).trim();
  // What the person installed, and the newer build the update host offers.
  oldPackage = pack(BUILD, join(work, 'installed'), 'https://localhost:47616/unused');
  newPackagePath = join(served, 'packages', `harlune-${newVersion}-${TARGET}.tar.gz`);
  assert.equal(pack(NEXT_BUILD, join(served, 'packages'), 'https://localhost:47616/packages'), newPackagePath);
  goodManifest = readFileSync(join(served, 'packages', MANIFEST));
  mkdirSync(join(served, 'releases/desktop'), { recursive: true });
  writeFileSync(join(served, MANIFEST), goodManifest);
  sh('minisign', ['-S', '-s', join(KEYS, 'other-test-key.sec'), '-m', newPackagePath,
    '-x', join(work, 'other.minisig')], { input: '' });
  updateHost = await startUpdateHost({ root: served, server: authority.servers[0] });
  updateHost.servers = authority.servers;
});

after(async () => {
  await updateHost?.close();
  rmSync(work, { recursive: true, force: true });
});

const PACKAGE = () => `/packages/harlune-${newVersion}-${TARGET}.tar.gz`;

function manifestWith(change) {
  const manifest = JSON.parse(goodManifest);
  change(manifest, manifest.platforms[TARGET]);
  return Buffer.from(JSON.stringify(manifest));
}

// A manifest offering the package at `path` (from `repack`) as the new version.
function offering(path) {
  const name = path.slice('/packages/'.length);
  return manifestWith((m, entry) => {
    entry.url = `https://localhost:47616${path}`;
    entry.signature = signatures[name];
  });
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
    assert.equal(info.value.version, oldVersion);
    const cases = [
      [{ status: 204 }, { ok: true, value: { enabled: true, available: null } }],
      [{ body: manifestWith((m) => { m.version = oldVersion; }) },
        { ok: true, value: { enabled: true, available: null } }],
      [{ body: manifestWith((m) => { m.version = '0.1.9'; }) },
        { ok: true, value: { enabled: true, available: null } }],
      [{}, { ok: true, value: { enabled: true, available: newVersion } }],
      [{ status: 500 }, { ok: false, value: '[update] could not check for updates: update endpoint did not respond with a successful status code' }],
      [{ body: Buffer.from('not json') }, { ok: false, prefix: '[update] could not check for updates: the updater response is not valid JSON: ' }],
      [{ body: Buffer.alloc(2 << 20, 32) }, { ok: false, value: '[update] could not check for updates: the answer is larger than 1048576 bytes' }],
      [{ body: manifestWith((m) => { m.platforms = { 'windows-x86_64': m.platforms[TARGET] }; }) },
        { ok: false, value: `[update] could not check for updates: the platform \`${TARGET}\` was not found in the response \`platforms\` object` }],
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
    assert.equal(updateHost.requests(PACKAGE()), 0);
    const missing = await call(host.page, 'check_update', {});
    assert.deepEqual(missing, { ok: false, value: 'invalid args `install` for command `check_update`: command check_update missing required key install' });
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});

test('a refused update leaves the folder as it was and the agent running, and is not fetched again', async () => {
  const folder = installPortable();
  const before = folderPrint(folder);
  // An older signed release offered as the new version, and a package whose program is not the
  // version its signature names.
  const downgrade = repack(oldPackage, 'downgrade.tar.gz', oldVersion);
  const mislabelled = repack(oldPackage, 'mislabelled.tar.gz', newVersion);
  const host = await startInstalled(folder);
  try {
    await until('the agent to run', () => agentBelow(host.pid, folder));
    const agent = agentBelow(host.pid, folder);
    const otherSignature = readFileSync(join(work, 'other.minisig')).toString('base64');
    const cases = [
      ['a signature by another key',
        { body: manifestWith((m, entry) => { entry.signature = otherSignature; }) }, null,
        '[update] the update was refused: The signature verification failed'],
      ['an older release offered as the newer one', { body: offering(downgrade) }, null,
        `[update] the update was refused: the package is signed as version ${oldVersion}, not the ${newVersion} on offer`],
      ['a package whose program is another version', { body: offering(mislabelled) }, null,
        `[update] the update was refused: the update's program says it is version ${oldVersion}, not ${newVersion}`],
      ['a package cut short', {}, { truncate: true }, '[update] the update was refused: error sending request for url'],
      ['a package that is not there', {}, { status: 404 }, '[update] the update was refused: Download request failed with status: 404 Not Found'],
      ['an http download', { body: manifestWith((m, entry) => { entry.url = 'http://localhost:47616/p'; }) }, null,
        '[update] could not check for updates: the update download URL http://localhost:47616/p does not use the `https` protocol'],
    ];
    for (const [name, manifest, pkg, text] of cases) {
      updateHost.behave(MANIFEST, manifest);
      if (pkg) updateHost.behave(PACKAGE(), pkg); else updateHost.forget(PACKAGE());
      const answer = await call(host.page, 'check_update', { install: true });
      assert.equal(answer.ok, false, name);
      assert.ok(answer.value.startsWith(text), `${name}: ${answer.value}`);
      assert.deepEqual(folderPrint(folder), before, name);
      assert.deepEqual(updateTraces(folder), [], name);
      assert.equal(agentBelow(host.pid, folder), agent, name);
    }
    // A package refused for what it is, offered again, is not fetched again in this run.
    for (const path of [downgrade, mislabelled]) {
      updateHost.behave(MANIFEST, { body: offering(path) });
      const fetched = updateHost.requests(path);
      const again = await call(host.page, 'check_update', { install: true });
      assert.deepEqual(again, { ok: true, value: { enabled: true, available: null } }, path);
      assert.equal(updateHost.requests(path), fetched, path);
    }
  } finally {
    updateHost.forget(MANIFEST);
    updateHost.forget(PACKAGE());
    await host.close();
  }
});

test('the loop reports a wrong package once and does not fetch it again', async () => {
  const folder = installPortable();
  const before = folderPrint(folder);
  const mislabelled = repack(oldPackage, 'mislabelled-loop.tar.gz', newVersion);
  updateHost.behave(MANIFEST, { body: offering(mislabelled) });
  const host = await startHost({ binary: join(folder, 'harlune'), args: ['--minimized'],
    env: { HARLUNE_UPDATE_WAITS_MS: '0,300' } });
  try {
    await until('the wrong package to be fetched', () => updateHost.requests(mislabelled) > 0);
    const checks = updateHost.requests(MANIFEST);
    await until('three more checks of the loop', () => updateHost.requests(MANIFEST) >= checks + 3);
    assert.equal(updateHost.requests(mislabelled), 1);
    const refusals = host.stderr().split('\n').filter((line) => line.includes('the update was refused'));
    // Worded once by the errors' one way, and once more by the loop's warning.
    assert.equal(refusals.length, 2, refusals.join('\n'));
    assert.deepEqual(folderPrint(folder), before);
    assert.deepEqual(updateTraces(folder), []);
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});

// Waits until the program in `folder` runs, with its agent, as a process other than `old`, and
// the update is settled; returns its id.
async function settledRun(old, folder) {
  return until('the program to run again, its update settled', () => {
    const running = processesRunning(join(folder, 'harlune'))
      .filter((pid) => pid !== old && alive(pid) && agentBelow(pid, folder));
    return !alive(old) && running.length === 1 && updateTraces(folder).length === 0
      ? running[0] : undefined;
  }, 180000);
}

async function endRun(pid) {
  process.kill(pid, 'SIGTERM');
  await until('the program to end', () => !alive(pid), 60000);
}

test('a newer build is installed, starts, proves its agent, and the old folder goes', async () => {
  const folder = installPortable();
  const host = await startInstalled(folder);
  const fetched = updateHost.requests(PACKAGE());
  let serve;
  updateHost.behave(PACKAGE(), { gate: new Promise((resolve) => { serve = resolve; }) });
  try {
    call(host.page, 'check_update', { install: true }).catch(() => {});
    await until('the package to be asked for', () => updateHost.requests(PACKAGE()) > fetched);
    // One install of the folder at a time: a second one meanwhile is refused, untouched.
    const second = await call(host.page, 'check_update', { install: true });
    assert.deepEqual(second, { ok: false,
      value: '[update] the update was refused: another update of this folder is being installed' });
    assert.equal(updateHost.requests(PACKAGE()), fetched + 1);
    // The new version finds nothing newer: it must not install again.
    updateHost.behave(MANIFEST, { status: 204 });
    updateHost.forget(PACKAGE());
    serve();
    const pid = await settledRun(host.pid, folder).catch((error) => {
      throw new Error(`${error.message}; the old version's standard error:\n${host.stderr()}`);
    });
    try {
      assert.equal(versionOf(join(folder, 'harlune')), newVersion);
      assert.equal(existsSync(join(folder, '.update-pending')), false);
    } finally {
      await endRun(pid);
    }
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});

test('the loop installs an update found while the window is hidden', async () => {
  const folder = installPortable();
  const fetched = updateHost.requests(PACKAGE());
  const host = await startHost({ binary: join(folder, 'harlune'), args: ['--minimized'],
    env: { HARLUNE_UPDATE_WAITS_MS: '2000,3600000' } });
  try {
    await until('the package to be fetched', () => updateHost.requests(PACKAGE()) > fetched, 60000);
    updateHost.behave(MANIFEST, { status: 204 });
    const pid = await settledRun(host.pid, folder);
    try {
      assert.equal(versionOf(join(folder, 'harlune')), newVersion);
    } finally {
      await endRun(pid);
    }
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});

test('a new version whose agent does not work is undone, and the old one comes back', async () => {
  const folder = installPortable();
  const programBefore = statSync(join(folder, 'harlune')).ino;
  const broken = repack(newPackagePath, 'broken-agent.tar.gz', newVersion, (content) => {
    writeFileSync(join(content, 'agent/harlune-agent'), '#!/bin/sh\nexit 3\n');
    chmodSync(join(content, 'agent/harlune-agent'), 0o755);
  });
  updateHost.behave(MANIFEST, { body: offering(broken) });
  // The loop installs it, and checks again soon after in the version that comes back.
  const host = await startHost({ binary: join(folder, 'harlune'), args: ['--minimized'],
    env: { HARLUNE_UPDATE_WAITS_MS: '1000,1000' } });
  try {
    await until('the broken package to be fetched', () => updateHost.requests(broken) > 0, 60000);
    const pid = await settledRun(host.pid, folder).catch((error) => {
      throw new Error(`${error.message}; the old version's standard error:\n${host.stderr()}`);
    });
    try {
      assert.equal(versionOf(join(folder, 'harlune')), oldVersion);
      assert.equal(statSync(join(folder, 'harlune')).ino, programBefore, 'the old folder itself is back');
      // The old version checks again, and the version undone here is not installed again.
      const checks = updateHost.requests(MANIFEST);
      await until('two more checks of the old version', () => updateHost.requests(MANIFEST) >= checks + 2);
      assert.equal(updateHost.requests(broken), 1);
      assert.ok(alive(pid));
    } finally {
      await endRun(pid);
    }
  } finally {
    updateHost.forget(MANIFEST);
    await host.close();
  }
});
