// A client of the host's bridge that shares the page's transport with the page's own client: the
// page goes on calling the host, hearing its events and drawing, while the test calls the host
// and counts what reached the page. Each client's own answers are told apart by their message
// ids (the side client's carry a large offset); the host's signals go to both.

import { patience } from './until.mjs';

/** Attaches once the page has drawn (its own client is open by then). */
export async function attachSideClient(page) {
  await page.waitForFunction(() => document.getElementById('app')?.childElementCount > 0, undefined, {
    polling: 100,
    timeout: patience(30000),
  });
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const OFFSET = 1_000_000_000;
        const RESPONSE = 10;
        // eslint-disable-next-line no-undef
        const transport = qt.webChannelTransport;
        const pageHears = transport.onmessage;
        const side = {
          send: (data) => {
            const message = typeof data === 'string' ? JSON.parse(data) : data;
            if (typeof message.id === 'number') {
              message.id += OFFSET;
            }
            transport.send(JSON.stringify(message));
          },
          onmessage: null,
        };
        const agentEvents = [];
        transport.onmessage = (message) => {
          const data = typeof message.data === 'string' ? JSON.parse(message.data) : message.data;
          if (data.type === RESPONSE && typeof data.id === 'number') {
            if (data.id >= OFFSET) {
              side.onmessage?.({ data: { ...data, id: data.id - OFFSET } });
            } else {
              pageHears.call(transport, message);
            }
            return;
          }
          side.onmessage?.({ data });
          pageHears.call(transport, message);
        };
        // eslint-disable-next-line no-undef
        new QWebChannel(side, (channel) => {
          const harlune = channel.objects.harlune;
          const pending = new Map();
          let nextId = OFFSET;
          harlune.settled.connect((callId, ok, json) => {
            const settle = pending.get(callId);
            pending.delete(callId);
            settle?.({ ok, value: JSON.parse(json) });
          });
          harlune.event.connect((name, payload) => {
            if (name === 'agent') {
              const { event, data } = JSON.parse(payload);
              agentEvents.push([event, data?.seq ?? null, data?.computer ?? null]);
            }
          });
          window.sideClient = {
            agentEvents,
            call: (name, args) =>
              new Promise((settle) => {
                const callId = nextId++;
                pending.set(callId, settle);
                harlune.invoke(callId, name, JSON.stringify(args ?? {}));
              }),
          };
          resolve();
        });
      }),
  );
}

/** One host command through the side client: { ok, value } with the failure text as value. */
export function sideCall(page, name, args) {
  return page.evaluate(([n, a]) => window.sideClient.call(n, a), [name, args]);
}

/**
 * How long the side client waits for `count` answers to app_info, a command the host's UI thread
 * answers itself, `pause` ms apart: the page's own work on the same thread comes in between.
 */
export function answerTimes(page, count, pause) {
  return page.evaluate(
    async ([n, gap]) => {
      const times = [];
      for (let i = 0; i < n; i += 1) {
        const start = performance.now();
        const answer = await window.sideClient.call('app_info');
        if (!answer.ok) {
          throw new Error(`app_info failed: ${JSON.stringify(answer.value)}`);
        }
        times.push(performance.now() - start);
        await new Promise((resume) => setTimeout(resume, gap));
      }
      return times;
    },
    [count, pause],
  );
}
