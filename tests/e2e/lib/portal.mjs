// A desktop's settings portal on a private session bus: it tells the host light or dark, and
// says so again when the test switches, as a desktop does when the person does.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { startPrivateBus } from './bus.mjs';
import { waitForFile } from './notices.mjs';

/** Starts the bus and the portal saying `scheme` ("dark", "light" or "none"). */
export async function startPortal(scheme) {
  const bus = startPrivateBus('portal');
  const { address, root } = bus;
  const ready = join(root, 'portal.ready');
  const portal = spawn(process.env.HARLUNE_PORTAL_SETTINGS, [scheme, ready], {
    env: bus.env,
    stdio: ['pipe', 'ignore', 'inherit'],
  });
  await waitForFile(ready);
  return {
    address,
    /** The desktop switches to `next`. */
    set: (next) => portal.stdin.write(`${next}\n`),
    close: () => {
      portal.kill('SIGTERM');
      bus.close();
    },
  };
}
