// Listens in on the page's own WebChannel traffic without taking it over: the page keeps calling
// the host and hearing its events, and the test reads what went each way.

import { patience } from './until.mjs';

// Qt WebChannel message types.
const SIGNAL = 1;
const INVOKE_METHOD = 6;

/** Wraps the page's transport once the page has drawn (its channel is open by then). */
export async function tapChannel(page) {
  await page.waitForFunction(() => document.getElementById('app')?.childElementCount > 0, undefined, {
    polling: 100,
    timeout: patience(30000),
  });
  await page.evaluate(() => {
    // eslint-disable-next-line no-undef
    const transport = qt.webChannelTransport;
    const sent = [];
    const heard = [];
    const send = transport.send.bind(transport);
    transport.send = (data) => {
      sent.push(typeof data === 'string' ? data : JSON.stringify(data));
      send(data);
    };
    const onmessage = transport.onmessage;
    transport.onmessage = (message) => {
      heard.push(typeof message.data === 'string' ? message.data : JSON.stringify(message.data));
      onmessage.call(transport, message);
    };
    window.channelTap = { sent, heard };
  });
}

/** The host commands the page called since the tap, each { name, args }. */
export async function tappedCalls(page) {
  const sent = await page.evaluate(() => window.channelTap.sent);
  return sent
    .map((text) => JSON.parse(text))
    .filter((m) => m.type === INVOKE_METHOD && m.object === 'harlune' && m.args?.length === 3)
    .map((m) => ({ name: m.args[1], args: JSON.parse(m.args[2]) }));
}

/** The payloads of the host's `name` events that reached the page since the tap. */
export async function tappedEvents(page, name) {
  const heard = await page.evaluate(() => window.channelTap.heard);
  return heard
    .map((text) => JSON.parse(text))
    .filter((m) => m.type === SIGNAL && m.object === 'harlune' && m.args?.[0] === name)
    .map((m) => JSON.parse(m.args[1]));
}
