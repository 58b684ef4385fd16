// @vitest-environment happy-dom
// The sidebar, its account menu and the palette as drawn: hostile names, the folds kept, the
// palette's keys and its hold on the focus.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { tabFor } from './console-nav';
import { installKeys } from './keys';
import { COLLAPSED_KEY, RAIL_KEY } from './rail';
import { state, update } from './state';
import { host } from './testing/fake-bridge';
import { freshWindow } from './testing/window';

vi.mock('./bridge', () => import('./testing/fake-bridge'));

let app: HTMLElement;

beforeEach(() => {
  app = freshWindow();
  host.on('console_show', () => null).on('console_hide', () => null);
  host.on('console_bounds', () => null);
  window.localStorage.clear();
  Object.assign(window, { innerWidth: 1200 });
});

afterEach(() => {
  vi.restoreAllMocks();
});

const LONG = 'N'.repeat(10_000);

function connected(over: Partial<typeof state> = {}): void {
  Object.assign(state, {
    info: { features: ['embed'] },
    status: { enrolled: true, connected: true, running: true },
    consentTried: true,
    consent: { consent: 'accepted', notice_version: 1, person_name: 'Ada Lovelace', org_name: 'Acme' },
    needs: { roles: ['owner'] },
    tab: 'home',
    ...over,
  });
  update();
}

const side = () => app.querySelector('.sidebar') as HTMLElement;
const button = (selector: string) => app.querySelector(selector) as HTMLButtonElement;
const key = (init: KeyboardEventInit, target: EventTarget = window) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));

describe('the sidebar as drawn', () => {
  test('the bare sidebar before connecting: the logo, This app, nothing of the console', () => {
    state.status = { enrolled: false };
    update();
    expect(side().querySelector('.logo')?.textContent).toBe('Harlune');
    expect([...side().querySelectorAll('[data-tab]')].map((b) => b.getAttribute('data-tab'))).toEqual([
      'settings',
    ]);
    expect(side().querySelector('.rail-button, .search, .account-chip')).toBeNull();
  });

  test('the open item is the current page; its tooltip names its shortcut', () => {
    connected({ tab: 'work' });
    const work = button('[data-tab="work"]');
    expect(work.getAttribute('aria-current')).toBe('page');
    expect(work.title).toBe('Work (Ctrl+2)');
    expect(work.querySelector('svg')?.getAttribute('aria-hidden')).toBe('true');
    expect(button('[data-tab="home"]').getAttribute('aria-current')).toBeNull();
  });

  test('names of 10 000 characters and markup are drawn as text, whole in the tooltip', () => {
    connected({
      consent: {
        consent: 'accepted',
        person_name: `<img src=x onerror=alert(1)>${LONG}`,
        org_name: `<b>${LONG}</b>`,
      },
    });
    const chip = button('.account-chip');
    expect(app.querySelector('img, b')).toBeNull();
    expect(chip.title).toBe(`<img src=x onerror=alert(1)>${LONG} · <b>${LONG}</b>`);
    expect(chip.querySelector('.avatar')?.textContent).toBe('<O');
  });

  test('a heading folds its group, kept across starts; the open page stays', () => {
    connected({ tab: 'team' });
    const heading = [...app.querySelectorAll<HTMLButtonElement>('.group-heading')].find((b) =>
      b.nextElementSibling?.matches('[data-tab="team"], [data-tab]'),
    ) as HTMLButtonElement;
    const before = side().querySelectorAll('[data-tab]').length;
    heading.click();
    expect(heading.getAttribute('aria-expanded')).toBe('false');
    const shown = side().querySelectorAll('[data-tab]').length;
    expect(shown).toBeLessThan(before);
    expect(side().querySelector('[data-tab="team"]')).not.toBeNull();
    expect(JSON.parse(window.localStorage.getItem(COLLAPSED_KEY) ?? '[]')).toHaveLength(1);
    heading.click();
    expect(side().querySelectorAll('[data-tab]').length).toBe(before);
    expect(window.localStorage.getItem(COLLAPSED_KEY)).toBe('[]');
  });

  test('Ctrl+B folds to the rail and back, kept, every group open while folded', () => {
    installKeys();
    connected({ collapsed: new Set(['company']) });
    const folded = side().querySelectorAll('[data-tab]').length;
    expect(key({ key: 'b', ctrlKey: true })).toBe(false);
    expect(side().classList.contains('rail')).toBe(true);
    expect(window.localStorage.getItem(RAIL_KEY)).toBe('1');
    expect(button('.rail-button').getAttribute('aria-expanded')).toBe('false');
    expect(button('.rail-button').title).toBe('Expand sidebar (Ctrl+B)');
    expect(side().querySelectorAll('[data-tab]').length).toBeGreaterThan(folded);
    expect(app.querySelector('.group-heading')).toBeNull();
    button('.rail-button').click();
    expect(side().classList.contains('rail')).toBe(false);
    expect(window.localStorage.getItem(RAIL_KEY)).toBeNull();
    expect(side().querySelectorAll('[data-tab]').length).toBe(folded);
  });

  test('a narrow window shows the rail without its button', () => {
    Object.assign(window, { innerWidth: 900 });
    connected();
    expect(side().classList.contains('rail')).toBe(true);
    expect(app.querySelector('.rail-button')).toBeNull();
  });

  test('the account menu: the organization, the pages, then Escape closes it', () => {
    installKeys();
    connected();
    button('.account-chip').click();
    expect(button('.account-chip').getAttribute('aria-expanded')).toBe('true');
    const items = [...app.querySelectorAll('[role="menuitem"]')].map((b) => b.textContent);
    expect(items.slice(-3)).toEqual(['Organization settings', 'Use another organization', 'Sign out']);
    expect(app.querySelector('.menu-org')?.textContent).toBe('Acme');
    key({ key: 'Escape' });
    expect(state.acctOpen).toBe(false);
    expect(app.querySelector('[role="menu"]')).toBeNull();
  });

  test('Use another organization closes the menu, opens This app and says how', () => {
    connected();
    button('.account-chip').click();
    [...app.querySelectorAll<HTMLButtonElement>('[role="menuitem"]')]
      .find((b) => b.textContent === 'Use another organization')
      ?.click();
    expect(state.acctOpen).toBe(false);
    expect(state.tab).toBe('settings');
    expect(app.querySelector('.note')?.textContent).toContain('disconnect this computer below');
  });
});

describe('the palette as drawn', () => {
  const query = () => app.querySelector('#palette-query') as HTMLInputElement;
  const options = () => [...app.querySelectorAll('[role="option"]')].map((o) => o.querySelector('.label')?.textContent);

  test('Ctrl+K opens it with the focus in the box; typing finds; Enter opens', () => {
    installKeys();
    connected({ live: true, paneShown: true, paneTab: 'home' });
    expect(key({ key: 'K', ctrlKey: true })).toBe(false);
    expect(app.querySelector('[role="dialog"]')?.getAttribute('aria-modal')).toBe('true');
    expect(document.activeElement).toBe(query());
    expect(host.callsOf('console_hide').length).toBeGreaterThan(0);
    expect(options()[0]).toBe('Ask Harlune');
    query().value = 'this c';
    query().dispatchEvent(new Event('input', { bubbles: true }));
    expect(options()).toEqual(['This computer']);
    expect(document.activeElement).toBe(query());
    expect(query().selectionStart).toBe(6);
    key({ key: 'Enter' }, query());
    expect(state.palette).toBeUndefined();
    expect(state.tab).toBe('computer');
  });

  test('Down and Up move within the matches; Escape closes; the focus goes back', () => {
    installKeys();
    connected();
    button('.search').focus();
    button('.search').click();
    key({ key: 'ArrowUp' }, query());
    expect(state.palette?.index).toBe(0);
    key({ key: 'ArrowDown' }, query());
    key({ key: 'ArrowDown' }, query());
    expect(app.querySelector('[aria-selected="true"] .label')?.textContent).toBe(options()[2]);
    expect(query().getAttribute('aria-activedescendant')).toBe('palette-option-2');
    key({ key: 'Escape' }, query());
    expect(app.querySelector('[role="dialog"]')).toBeNull();
    expect(document.activeElement).toBe(button('.search'));
  });

  test('nothing found: the line says so, and Enter asks Harlune', () => {
    installKeys();
    connected();
    key({ key: 'k', ctrlKey: true });
    query().value = 'zzzz no such page';
    query().dispatchEvent(new Event('input', { bubbles: true }));
    expect(app.querySelector('.nothing')?.textContent).toBe('Nothing matches. Press Enter to ask Harlune.');
    key({ key: 'Enter' }, query());
    expect(state.palette).toBeUndefined();
    expect(state.tab).toBe(tabFor('/chat?new=1'));
  });

  test.each([
    ['in the audit period', { consent: { consent: 'accepted', journey: { locked: true } } }],
    ['before the consent is read', { consentTried: false }],
    ['while a signed-out console page fills the window', { bare: true, paneShown: true }],
    ['without the pane feature', { info: { features: [] } }],
  ])('Ctrl+K does nothing %s', (_, over) => {
    installKeys();
    connected(over as Partial<typeof state>);
    key({ key: 'k', ctrlKey: true });
    expect(state.palette).toBeUndefined();
  });
});
