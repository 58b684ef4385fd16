// Every icon of the window: line shapes on a 24 by 24 grid, stroked in the text colour so that
// they stay crisp at any scale, light or dark. Built one SVG element at a time from data; no
// markup is ever parsed. Icons are decoration: the control beside them carries the words.
import { h, type ComponentChild } from 'preact';
import { CONSOLE_ICONS, type IconShape } from './console-nav';

const p = (d: string): IconShape => ({ kind: 'path', d });
const rect = (x: number, y: number, width: number, height: number, rx = 0): IconShape => ({
  kind: 'rect',
  x,
  y,
  width,
  height,
  rx,
});
const circle = (cx: number, cy: number, r: number): IconShape => ({ kind: 'circle', cx, cy, r });

/** The app's own icons, looked up before the console's. */
export const APP_ICONS: Readonly<Record<string, readonly IconShape[]>> = {
  panel: [rect(3, 4, 18, 16, 3), p('M9 4v16')],
  console: [rect(3, 4, 18, 16, 3), p('M3 9h18'), p('M7 6.5h.01M10 6.5h.01')],
  computer: [rect(3, 4, 18, 12, 2), p('M8 20h8M12 16v4')],
  settings: [
    circle(12, 12, 3),
    circle(12, 12, 6.5),
    p('M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9 7 7M17 17l2.1 2.1M4.9 19.1 7 17M17 7l2.1-2.1'),
  ],
  ask: [
    p('M21 12a8 8 0 0 1-11.6 7.1L4 20l1-4.6A8 8 0 1 1 21 12z'),
    p('M12 8v.01M12 11v4'),
  ],
  chevron: [p('m6 9 6 6 6-6')],
  search: [circle(11, 11, 7), p('m20 20-4-4')],
  org: [
    rect(4, 3, 10, 18, 1),
    p('M14 9h5a1 1 0 0 1 1 1v11'),
    p('M8 7h2M8 11h2M8 15h2M3 21h18'),
  ],
  page: [p('M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z'), p('M14 3v5h5')],
  signout: [p('M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4'), p('m16 17 5-5-5-5'), p('M21 12H9')],
};

/** The shapes drawn for `name`: the app's own first, then the console's, else the page icon. */
export function iconShapes(name: string): readonly IconShape[] {
  if (Object.prototype.hasOwnProperty.call(APP_ICONS, name)) {
    return APP_ICONS[name];
  }
  if (Object.prototype.hasOwnProperty.call(CONSOLE_ICONS, name)) {
    return CONSOLE_ICONS[name];
  }
  return APP_ICONS.page;
}

function shape(s: IconShape, key: number): ComponentChild {
  switch (s.kind) {
    case 'path':
      return h('path', { key, d: s.d });
    case 'rect':
      return h('rect', { key, x: s.x, y: s.y, width: s.width, height: s.height, rx: s.rx });
    case 'circle':
      return h('circle', { key, cx: s.cx, cy: s.cy, r: s.r });
    case 'ellipse':
      return h('ellipse', { key, cx: s.cx, cy: s.cy, rx: s.rx, ry: s.ry });
  }
}

/** The icon `name`, `size` units square, hidden from screen readers. */
export function icon(name: string, size = 20, extra = ''): ComponentChild {
  return h(
    'svg',
    {
      class: extra === '' ? 'icon' : `icon ${extra}`,
      width: size,
      height: size,
      viewBox: '0 0 24 24',
      fill: 'none',
      stroke: 'currentColor',
      'stroke-width': 1.8,
      'stroke-linecap': 'round',
      'stroke-linejoin': 'round',
      'aria-hidden': 'true',
      focusable: 'false',
    },
    iconShapes(name).map(shape),
  );
}
