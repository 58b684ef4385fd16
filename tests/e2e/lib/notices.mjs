// A desktop for notices: a private session bus with nothing that starts by itself, and a
// notification server on it that records what arrives.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { until } from './until.mjs';

const BUS_CONFIG = `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
`;

export function waitForFile(path) {
  return until(`${path} to appear`, () => existsSync(path));
}

export async function startDesktop() {
  const root = mkdtempSync(join(tmpdir(), 'harlune-desktop-'));
  const config = join(root, 'bus.conf');
  writeFileSync(config, BUS_CONFIG);
  const daemon = spawnSync(
    'dbus-daemon',
    [`--config-file=${config}`, '--fork', '--print-address=1', '--print-pid=1'],
    { encoding: 'utf8' },
  );
  const [address, pid] = daemon.stdout.trim().split('\n');
  if (!address || !pid) {
    throw new Error(`dbus-daemon did not start: ${daemon.stderr}`);
  }
  const log = join(root, 'notifications.jsonl');
  const ready = join(root, 'recorder.ready');
  const recorder = spawn(process.env.HARLUNE_NOTIFICATION_RECORDER, [log, ready], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: 'ignore',
  });
  await waitForFile(ready);
  return {
    address,
    root,
    notifications: () =>
      existsSync(log)
        ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line))
        : [],
    close: () => {
      recorder.kill('SIGTERM');
      process.kill(Number(pid), 'SIGTERM');
      rmSync(root, { recursive: true, force: true });
    },
  };
}
