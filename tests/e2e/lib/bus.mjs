// A private session bus for one test: nothing on it starts by itself, and it lives in a folder
// of its own that goes with it.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const BUS_CONFIG = `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
`;

/** Starts the bus; `address` goes to a program as its session bus, `close` ends the bus. */
export function startPrivateBus(name) {
  const root = mkdtempSync(join(tmpdir(), `harlune-${name}-`));
  const config = join(root, 'bus.conf');
  writeFileSync(config, BUS_CONFIG);
  const daemon = spawnSync(
    'dbus-daemon',
    [`--config-file=${config}`, '--fork', '--print-address=1', '--print-pid=1'],
    { encoding: 'utf8' },
  );
  const [address, pid] = daemon.stdout.trim().split('\n');
  if (!address || !pid) {
    rmSync(root, { recursive: true, force: true });
    throw new Error(`dbus-daemon did not start: ${daemon.stderr}`);
  }
  return {
    address,
    root,
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    close() {
      process.kill(Number(pid), 'SIGTERM');
      rmSync(root, { recursive: true, force: true });
    },
  };
}
