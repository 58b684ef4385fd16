// @vitest-environment happy-dom
// States the other tests of the page do not draw, so that the run's end can tell that every rule
// of the style sheet styles something: dark, the rail's account menu, a palette without a match,
// a region this version does not draw.
import { render } from 'preact';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { applyScheme } from './scheme';
import { placeholder } from './screens/placeholder';
import { state, update } from './state';
import { host } from './testing/fake-bridge';
import { freshWindow } from './testing/window';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

let app: HTMLElement;

beforeEach(() => {
  applyScheme(false);
  app = freshWindow();
  host.on('console_show', () => null).on('console_hide', () => null);
  host.on('console_bounds', () => null);
  Object.assign(window, { innerWidth: 1200 });
});

function connected(over: Partial<typeof state> = {}): void {
  Object.assign(state, {
    info: { features: ['embed'] },
    status: { enrolled: true, connected: true, running: true },
    consentTried: true,
    consent: { consent: 'accepted', notice_version: 1, person_name: 'Ada', org_name: 'Acme' },
    needs: { roles: ['owner'] },
    tab: 'computer',
    ...over,
  });
  update();
}

describe('drawn states', () => {
  test.each<[string, () => void, string]>([
    ['dark', () => (applyScheme(true), connected()), ":root[data-scheme='dark'] .mark"],
    ['the rail with its account menu', () => connected({ rail: true, acctOpen: true }), '.sidebar.rail .account-menu'],
    ['a palette without a match', () => connected({ palette: { query: 'zzzz-nothing', index: 0 } }), '.palette .nothing'],
    ['a region not drawn here', () => render(placeholder('elsewhere'), app), '.placeholder code'],
  ])('%s', (_, draw, selector) => {
    draw();
    expect(document.querySelector(selector)).not.toBeNull();
  });
});
