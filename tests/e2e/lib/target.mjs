// One page of the running program driven over its own DevTools target, without attaching to the
// others: attaching to every target, as a browser connection does, pauses a view that has never
// been shown until it is.
import { ws as WebSocket } from 'playwright-core/lib/utilsBundle';

/** The page target at `url` on the DevTools `port`, with `evaluate` and `close`. */
export async function pageTarget(port, url) {
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = targets.find((candidate) => candidate.type === 'page' && candidate.url === url);
  if (!target) {
    throw new Error(`no DevTools target at ${url}`);
  }
  const socket = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  let next = 0;
  const waiting = new Map();
  socket.on('message', (data) => {
    const message = JSON.parse(String(data));
    const answer = waiting.get(message.id);
    if (answer) {
      waiting.delete(message.id);
      answer(message);
    }
  });
  socket.on('close', () => {
    for (const answer of waiting.values()) {
      answer({ error: { message: 'the target closed' } });
    }
    waiting.clear();
  });
  const send = (method, params) =>
    new Promise((resolve, reject) => {
      next += 1;
      waiting.set(next, (message) =>
        message.error ? reject(new Error(`${method}: ${message.error.message}`)) : resolve(message.result),
      );
      socket.send(JSON.stringify({ id: next, method, params }));
    });
  return {
    /** Runs `fn(arg)` in the page and resolves with its value, as Playwright's `evaluate` does. */
    async evaluate(fn, arg) {
      const result = await send('Runtime.evaluate', {
        expression: `(${fn})(${JSON.stringify(arg)})`,
        awaitPromise: true,
        returnByValue: true,
      });
      if (result.exceptionDetails) {
        throw new Error(result.exceptionDetails.exception?.description ?? result.exceptionDetails.text);
      }
      return result.result.value;
    },
    close() {
      socket.close();
    },
  };
}
