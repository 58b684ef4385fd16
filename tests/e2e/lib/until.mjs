import { setTimeout as sleep } from 'node:timers/promises';

/** The first truthy value of `check`, asked every 100 ms; fails naming `what` after `timeout`. */
export async function until(what, check, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await sleep(100);
  }
}
