// @vitest-environment happy-dom
// The document says "Starting…" by itself from its first frame; the first drawing takes its place.
import { describe, expect, test, vi } from 'vitest';
import INDEX from '../index.html?raw';
import { render } from './render';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

describe('the first frame', () => {
  test('the document itself holds "Starting…" inside #app', () => {
    document.documentElement.innerHTML = INDEX;
    expect(document.querySelector('#app > .boot')?.textContent).toBe('Starting…');
  });

  test('the first drawing takes its place, once', () => {
    document.body.innerHTML = '<div id="app"><p class="starting boot">Starting…</p></div>';
    const app = document.getElementById('app') as HTMLElement;
    render(app);
    render(app);
    expect([...app.querySelectorAll('.starting')].map((p) => p.textContent)).toEqual([
      'Starting…',
    ]);
    expect(app.querySelector('.boot')).toBeNull();
  });
});
