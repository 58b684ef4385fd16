// A desktop's settings portal on a private session bus: it tells the host light or dark, and
// says so again when the test switches, as a desktop does when the person does.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitForFile } from './notices.mjs';

const BUS_CONFIG = `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
`;

/** Starts the bus and the portal saying `scheme` ("dark", "light" or "none"). */
export async function startPortal(scheme) {
  const root = mkdtempSync(join(tmpdir(), 'harlune-portal-'));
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
  const ready = join(root, 'portal.ready');
  const portal = spawn(process.env.HARLUNE_PORTAL_SETTINGS, [scheme, ready], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ['pipe', 'ignore', 'inherit'],
  });
  await waitForFile(ready);
  return {
    address,
    /** The desktop switches to `next`. */
    set: (next) => portal.stdin.write(`${next}\n`),
    close: () => {
      portal.kill('SIGTERM');
      process.kill(Number(pid), 'SIGTERM');
      rmSync(root, { recursive: true, force: true });
    },
  };
}
