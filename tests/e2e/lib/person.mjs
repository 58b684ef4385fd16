// A person's input, as the window system delivers it: clicks made with xdotool on the program's
// real X windows. What the DevTools protocol sends goes to the engine straight, past the host, so
// it cannot stand for a person where the host asks whether one acted.
import { spawnSync } from 'node:child_process';
import { until } from './until.mjs';

/** The program's visible top-level windows, as X window ids. */
export function visibleHarluneWindows() {
  const found = spawnSync('xdotool', ['search', '--onlyvisible', '--class', '^harlune$'], {
    encoding: 'utf8',
  });
  return found.stdout.split('\n').filter(Boolean);
}

/**
 * Clicks the middle of the element `selector` of `page`, shown in the X window `windowId` at
 * `offset` (where the page's view sits inside that window, such as the pane's rectangle).
 */
export async function personClick(page, selector, windowId, offset = { x: 0, y: 0 }) {
  const [x, y] = await until(`${selector} on the page`, () =>
    page.evaluate((s) => {
      const box = document.querySelector(s)?.getBoundingClientRect();
      return box ? [box.x + box.width / 2, box.y + box.height / 2] : null;
    }, selector),
  );
  // No --sync: it waits in vain when the pointer is already there, and the X server takes the
  // move and the click in the order they were sent.
  const moved = spawnSync('xdotool', [
    'mousemove',
    '--window',
    windowId,
    String(Math.round(offset.x + x)),
    String(Math.round(offset.y + y)),
    'click',
    '1',
  ]);
  if (moved.status !== 0) {
    throw new Error(`xdotool could not click ${selector}: ${moved.stderr}`);
  }
}
