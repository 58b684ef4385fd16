import { setTimeout as sleep } from 'node:timers/promises';

function timeScale() {
  const given = process.env.HARLUNE_TEST_TIME_SCALE;
  if (given === undefined || given === '') {
    return 1;
  }
  const scale = Number(given);
  // A scale that cannot be read would silently shorten every wait.
  if (!(scale >= 1)) {
    throw new Error(`HARLUNE_TEST_TIME_SCALE must be a number of at least 1, not ${given}`);
  }
  return scale;
}

const SCALE = timeScale();

/**
 * How long to wait for what the program does: `ms` times HARLUNE_TEST_TIME_SCALE. A machine busy
 * with other work is many times slower than an idle one, and a wait that is met ends at once.
 */
export function patience(ms) {
  return ms * SCALE;
}

/** The first truthy value of `check`, asked every 50 ms; fails naming `what` after `timeout`. */
export async function until(what, check, timeout = 30000) {
  const limit = patience(timeout);
  const deadline = Date.now() + limit;
  for (;;) {
    const value = await check();
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error(`waited ${limit / 1000} s in vain for ${what}`);
    }
    await sleep(50);
  }
}

/**
 * Reads `read` until it gives `expected` or `timeout` has passed; resolves with what it gave
 * last, for the caller to assert on, so that a failure shows what was there instead.
 */
export async function lastRead(read, expected, timeout = 30000) {
  const deadline = Date.now() + patience(timeout);
  for (;;) {
    const value = await read();
    if (JSON.stringify(value) === JSON.stringify(expected) || Date.now() > deadline) {
      return value;
    }
    await sleep(50);
  }
}
