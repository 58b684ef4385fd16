// @vitest-environment happy-dom
import { render } from 'preact';
import { describe, expect, it } from 'vitest';
import { CONSOLE_ICONS } from './console-nav';
import { APP_ICONS, icon, iconShapes } from './icons';

const APP_NAMES = ['panel', 'console', 'computer', 'settings', 'ask', 'chevron', 'search', 'org', 'page', 'signout'];
const CONSOLE_NAMES = Object.keys(CONSOLE_ICONS);

function drawn(name: string, size?: number): SVGElement {
  const box = document.createElement('div');
  render(icon(name, size), box);
  return box.firstElementChild as SVGElement;
}

describe('the icons', () => {
  it('the app has exactly its own icons', () => {
    expect(Object.keys(APP_ICONS).sort()).toEqual([...APP_NAMES].sort());
  });

  it.each([...APP_NAMES, ...CONSOLE_NAMES])('%s: a line drawing on the 24 grid, hidden', (name) => {
    const svg = drawn(name);
    expect(svg.getAttribute('viewBox')).toBe('0 0 24 24');
    expect(svg.getAttribute('stroke-width')).toBe('1.8');
    expect(svg.getAttribute('stroke-linecap')).toBe('round');
    expect(svg.getAttribute('stroke-linejoin')).toBe('round');
    expect(svg.getAttribute('fill')).toBe('none');
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(svg.children.length).toBe(iconShapes(name).length);
    for (const shape of iconShapes(name)) {
      if (shape.kind === 'rect') {
        expect(shape.x + shape.width).toBeLessThanOrEqual(24);
        expect(shape.y + shape.height).toBeLessThanOrEqual(24);
      }
      if (shape.kind === 'circle') {
        expect(Math.min(shape.cx, shape.cy) - shape.r).toBeGreaterThanOrEqual(0);
        expect(Math.max(shape.cx, shape.cy) + shape.r).toBeLessThanOrEqual(24);
      }
    }
  });

  it('the app\'s org is looked up before the console\'s', () => {
    expect(iconShapes('org')).toBe(APP_ICONS.org);
  });

  it.each(['phone', '', 'constructor', '__proto__', '<script>', 'x'.repeat(10_000)])(
    'an unknown name %j draws the page icon',
    (name) => {
      expect(iconShapes(name)).toBe(APP_ICONS.page);
      expect(drawn(name).children.length).toBe(APP_ICONS.page.length);
    },
  );

  it.each([
    [undefined, '20'],
    [16, '16'],
    [14, '14'],
    [18, '18'],
  ])('size %s draws %s units', (size, units) => {
    expect(drawn('search', size).getAttribute('width')).toBe(units);
  });
});
