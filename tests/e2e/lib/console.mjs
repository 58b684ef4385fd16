// Starts the reference console server (HARLUNE_CONSOLE_BINARY) and waits until it listens.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { patience } from './until.mjs';

/**
 * Resolves with `origin` ("http://127.0.0.1:PORT"), `base` (its console's base address) and
 * `close()`, which ends the server with SIGTERM and waits for it. `args` go to the program after
 * the port (`--state FILE`).
 */
export async function startConsole({
  port = 0,
  args = [],
  binary = process.env.HARLUNE_CONSOLE_BINARY,
  timeoutMs = 30000,
} = {}) {
  if (!binary) {
    throw new Error('HARLUNE_CONSOLE_BINARY names no console program');
  }
  const child = spawn(binary, ['--port', String(port), ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  const close = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM');
    }
    await ended;
  };

  const lines = createInterface({ input: child.stdout });
  const listening = new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error('the console did not listen in time')),
      patience(timeoutMs),
    );
    lines.once('line', (line) => {
      clearTimeout(timer);
      const found = /^listening (http:\/\/127\.0\.0\.1:\d+)$/.exec(line);
      found ? resolve(found[1]) : reject(new Error(`unexpected first line: ${line}`));
    });
    ended.then((code) => {
      clearTimeout(timer);
      reject(new Error(`the console ended (${code}): ${stderr}`));
    });
  });
  try {
    const origin = await listening;
    return { origin, base: `${origin}/console`, close };
  } catch (error) {
    await close();
    throw error;
  }
}
