// A desktop for notices: a private session bus with nothing that starts by itself, and a
// notification server on it that records what arrives.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startPrivateBus } from './bus.mjs';
import { until } from './until.mjs';

export function waitForFile(path) {
  return until(`${path} to appear`, () => existsSync(path));
}

export async function startDesktop() {
  const bus = startPrivateBus('desktop');
  const { address, root } = bus;
  const log = join(root, 'notifications.jsonl');
  const ready = join(root, 'recorder.ready');
  const recorder = spawn(process.env.HARLUNE_NOTIFICATION_RECORDER, [log, ready], {
    env: bus.env,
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
      bus.close();
    },
  };
}
