// What the benchmarks read from a running web engine over its DevTools port, from outside: the
// page targets it lists and, over one short connection per target, the paint times its pages
// recorded. The readings are retroactive, so a reader only has to ask now and then.

/** The page targets the engine on `port` lists; none while it does not answer yet. */
export async function pageTargets(port) {
  try {
    const response = await fetch(`http://127.0.0.1:${port}/json/list`);
    if (!response.ok) {
      return [];
    }
    const targets = await response.json();
    return Array.isArray(targets) ? targets.filter((target) => target.type === 'page') : [];
  } catch {
    return [];
  }
}

/** One DevTools connection to a target: `evaluate(expression)` and `close()`. */
export async function connectTarget(target) {
  if (typeof WebSocket !== 'function') {
    throw new Error('this node has no WebSocket: run it with --experimental-websocket (node 20)');
  }
  const socket = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.addEventListener('open', resolve, { once: true });
    const refused = () => reject(new Error(`no DevTools connection to ${target.url}`));
    socket.addEventListener('error', refused, { once: true });
  });
  let next = 1;
  const waiting = new Map();
  socket.addEventListener('message', (message) => {
    const reply = JSON.parse(message.data);
    const answer = waiting.get(reply.id);
    if (answer) {
      waiting.delete(reply.id);
      reply.error ? answer.reject(new Error(reply.error.message)) : answer.resolve(reply.result);
    }
  });
  socket.addEventListener('close', () => {
    for (const answer of waiting.values()) {
      answer.reject(new Error('the DevTools connection closed'));
    }
    waiting.clear();
  });
  const send = (method, params) =>
    new Promise((resolve, reject) => {
      const id = next++;
      waiting.set(id, { resolve, reject });
      socket.send(JSON.stringify({ id, method, params }));
    });
  return {
    async evaluate(expression) {
      const result = await send('Runtime.evaluate', {
        expression,
        awaitPromise: true,
        returnByValue: true,
      });
      if (result.exceptionDetails) {
        throw new Error(result.exceptionDetails.text);
      }
      return result.result.value;
    },
    close() {
      socket.close();
      return new Promise((resolve) => {
        if (socket.readyState === WebSocket.CLOSED) {
          resolve();
        } else {
          socket.addEventListener('close', resolve, { once: true });
        }
      });
    },
  };
}

// Run in the page: its time origin, its first contentful paint and its largest-contentful-paint
// candidates (each with whether its element is still in the document and inside `exclude`), all
// in milliseconds since the page's time origin. The candidates only come through an observer that
// asks for the buffered ones.
const PAINT_READING = (exclude) => `(async () => {
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const candidates = await new Promise((resolve) => {
    const found = [];
    const observer = new PerformanceObserver((list) => found.push(...list.getEntries()));
    observer.observe({ type: 'largest-contentful-paint', buffered: true });
    found.push(...observer.takeRecords());
    setTimeout(() => {
      found.push(...observer.takeRecords());
      observer.disconnect();
      resolve(found);
    }, 0);
  });
  const exclude = ${JSON.stringify(exclude)};
  return {
    origin: performance.timeOrigin,
    url: location.href,
    fcp: paint ? paint.startTime : null,
    candidates: candidates.map((c) => ({
      at: c.renderTime || c.startTime,
      kept: c.element !== null && c.element.isConnected,
      excluded: c.element !== null && exclude !== '' && c.element.closest(exclude) !== null,
      size: c.size,
    })),
  };
})()`;

/**
 * The paint times `connection`'s page recorded so far, as absolute times (ms since 1970):
 * `fcp`, and `screen`: the first paint of content that is still in the document and outside
 * `exclude` (a selector of what a page shows before its own first drawing). Between two documents
 * there is nothing to read: both are null then.
 */
export async function readPaints(connection, exclude = '') {
  let reading;
  try {
    reading = await connection.evaluate(PAINT_READING(exclude));
  } catch (error) {
    if (/context was destroyed|Cannot find context/.test(error.message)) {
      return { url: null, fcp: null, screen: null, candidates: [] };
    }
    throw error;
  }
  const absolute = (at) => (at === null || at === undefined ? null : reading.origin + at);
  const screen = reading.candidates.find((c) => c.kept && !c.excluded);
  return {
    url: reading.url,
    fcp: absolute(reading.fcp),
    screen: absolute(screen?.at),
    candidates: reading.candidates,
  };
}
