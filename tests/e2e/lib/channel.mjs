import { patience, until } from './until.mjs';

// Waits until the page has drawn the version the host reported, so that its own start is over,
// then attaches the test client.
export async function attachAfterStart(page) {
  await page.waitForFunction(() => document.querySelector('#version')?.textContent, undefined, {
    polling: 100,
    timeout: patience(30000),
  });
  await attachTestClient(page);
}

// A client of the host's bridge of its own, as any outside caller would use it: the object
// "harlune" with invoke(callId, name, argsJson), settled(callId, ok, json) and event(name,
// payloadJson). It takes the page's transport over, so the page's own client hears nothing
// afterwards: attach it only once the page's own behaviour has been checked.
export async function attachTestClient(page) {
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        // eslint-disable-next-line no-undef
        new QWebChannel(qt.webChannelTransport, (channel) => {
          const harlune = channel.objects.harlune;
          const pending = new Map();
          const events = [];
          let nextId = 1000;
          harlune.settled.connect((callId, ok, json) => {
            const settle = pending.get(callId);
            pending.delete(callId);
            settle?.({ ok, value: JSON.parse(json) });
          });
          harlune.event.connect((name, payload) => events.push({ name, payload: JSON.parse(payload) }));
          const callWithText = (name, argsJson) =>
            new Promise((settle) => {
              const callId = nextId++;
              pending.set(callId, settle);
              harlune.invoke(callId, name, argsJson);
            });
          window.testBridge = {
            events,
            call: (name, args) => callWithText(name, JSON.stringify(args ?? {})),
            callWithText,
          };
          resolve();
        });
      }),
  );
}

// One host command through the test client: { ok, value } with the failure text as value.
export function call(page, name, args) {
  return page.evaluate(([n, a]) => window.testBridge.call(n, a), [name, args]);
}

// One host command with its arguments as text, sent as they are.
export function callWithText(page, name, argsJson) {
  return page.evaluate(([n, a]) => window.testBridge.callWithText(n, a), [name, argsJson]);
}

// Waits for a host event whose payload satisfies `matches`; resolves with that payload.
export async function waitForEvent(page, name, matches) {
  let events = [];
  try {
    const found = await until(`a ${name} event`, async () => {
      events = await page.evaluate(() => window.testBridge.events);
      return events.find((e) => e.name === name && matches(e.payload));
    });
    return found.payload;
  } catch (error) {
    throw new Error(`${error.message}; events seen: ${JSON.stringify(events)}`);
  }
}
