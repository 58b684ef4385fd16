import { describe, expect, it } from 'vitest';
import { auditNav, navFor, type NavExtras, type NavItem, type Roles } from './console-nav';
import type { Screen } from './model';
import type { Status } from './records';
import {
  chipDot,
  chipLine,
  modFor,
  shortcutOf,
  sidebarPlan,
  withShortcut,
  type SideEntry,
  type SideInput,
} from './sidebar-plan';

const NONE: NavExtras = { platformAdmin: false, hqOrg: false };
const BOTH: NavExtras = { platformAdmin: true, hqOrg: true };
const CONNECTED: Status = { enrolled: true, connected: true, running: true };

function input(over: Partial<SideInput> = {}): SideInput {
  return {
    places: true,
    screen: 'home',
    status: CONNECTED,
    embed: true,
    audit: false,
    items: navFor(['owner'], NONE),
    lang: 'en',
    tab: 'home',
    collapsed: new Set(),
    folded: false,
    narrow: false,
    signOut: true,
    account: true,
    ...over,
  };
}

/** Each entry in a word: what a person would see, top to bottom. */
function shape(entries: SideEntry[]): string[] {
  return entries.map((e) => {
    switch (e.kind) {
      case 'logo':
        return e.railButton ? 'logo+rail' : 'logo';
      case 'tab':
        return `tab:${e.tab}`;
      case 'chip':
        return `chip:${e.name}${e.attention ? '!' : ''}`;
      case 'heading':
        return `heading:${e.id}${e.open ? '' : ' shut'}`;
      default:
        return e.kind;
    }
  });
}

const tabs = (items: readonly NavItem[], group: string) =>
  items.filter((item) => item.group === group).map((item) => `tab:${item.tab}`);

describe('the bare sidebar', () => {
  it.each([
    ['not connected', { places: false, signOut: false }, ['logo', 'gap', 'tab:settings']],
    [
      'connected, places not known yet',
      { places: false, signOut: true },
      ['logo', 'gap', 'tab:settings', 'sign-out'],
    ],
    [
      'the agent stopped',
      { places: false, signOut: true, screen: 'down' as Screen },
      ['logo', 'gap', 'tab:settings', 'sign-out'],
    ],
  ])('%s: the app\'s own items only', (_, over, expected) => {
    const plan = sidebarPlan(input(over));
    expect(shape(plan)).toEqual(expected);
    expect(plan.find((e) => e.kind === 'tab')).toMatchObject({ label: 'This app' });
  });
});

describe('the full sidebar, out of the audit period', () => {
  const ROLES: [string, Roles, NavExtras][] = [
    ['an owner', ['owner'], NONE],
    ['an admin with both extras', ['admin'], BOTH],
    ['a member', ['member'], NONE],
    ['a viewer', ['viewer'], NONE],
    ['an approver', ['approver'], NONE],
    ['roles unknown', undefined, NONE],
    ['a role nobody knows', ['wizard'], NONE],
  ];

  it.each(ROLES)('%s: logo, search, the groups, then the foot in order', (_, roles, extras) => {
    const items = navFor(roles, extras);
    const plan = shape(sidebarPlan(input({ items })));
    const expected = ['logo+rail', 'search', ...tabs(items, 'main')];
    for (const group of ['company', 'platform']) {
      if (tabs(items, group).length > 0) {
        expected.push(`heading:${group}`, ...tabs(items, group));
      }
    }
    expected.push(
      'gap',
      'chip:This computer',
      ...tabs(items, 'bottom'),
      'tab:settings',
      'sign-out',
      'account',
    );
    expect(plan).toEqual(expected);
  });

  it('names every console item in the page\'s language, with its icon and shortcut', () => {
    const plan = sidebarPlan(input({ lang: 'fr' }));
    const home = plan.find((e) => e.kind === 'tab' && e.tab === 'home');
    expect(home).toMatchObject({ icon: expect.any(String), shortcut: 1 });
    const settings = plan.find((e) => e.kind === 'tab' && e.tab === 'settings');
    expect(settings).toMatchObject({ label: 'Cette application' });
  });

  it('this computer first: the chip at the top with its dot, no search, none at the foot', () => {
    const plan = shape(sidebarPlan(input({ screen: 'consent' })));
    expect(plan.slice(0, 2)).toEqual(['logo+rail', 'chip:This computer!']);
    expect(plan).not.toContain('search');
    expect(plan.filter((e) => e.startsWith('chip'))).toHaveLength(1);
  });

  it('a removed computer comes first too', () => {
    const plan = shape(
      sidebarPlan(input({ status: { enrolled: true, connected: false, link_error: 'revoked' } })),
    );
    expect(plan[1]).toBe('chip:This computer!');
  });

  it.each([
    ['without the pane feature', { embed: false }],
    ['in the audit period', { audit: true }],
  ])('no search button %s', (_, over) => {
    expect(shape(sidebarPlan(input(over)))).not.toContain('search');
  });

  it('a narrow window has no rail button', () => {
    expect(shape(sidebarPlan(input({ narrow: true, folded: true })))[0]).toBe('logo');
  });

  it('no account chip when who is signed in may not be shown', () => {
    expect(shape(sidebarPlan(input({ account: false })))).not.toContain('account');
  });
});

describe('closed groups', () => {
  const items = navFor(['owner'], NONE);
  const company = tabs(items, 'company');

  it.each([
    ['open', new Set<string>(), false, 'home', company],
    ['closed', new Set(['company']), false, 'home', []],
    ['closed, one of its pages open', new Set(['company']), false, company[1].slice(4), [company[1]]],
    ['closed, but folded to the rail', new Set(['company']), true, 'home', company],
  ])('%s', (_, collapsed, folded, tab, expected) => {
    const plan = shape(sidebarPlan(input({ items, collapsed, folded, tab })));
    const at = plan.findIndex((e) => e.startsWith('heading:company'));
    expect(plan[at]).toBe(
      folded || !collapsed.has('company') ? 'heading:company' : 'heading:company shut',
    );
    expect(plan.slice(at + 1).filter((e) => company.includes(e))).toEqual(expected);
  });
});

describe('the full sidebar in the audit period', () => {
  it.each([
    ['an admin on the notice', ['admin'], NONE, 'audit_notice' as Screen, true],
    ['an owner in the period', ['owner'], NONE, 'audit' as Screen, false],
    ['a member in the period', ['member'], NONE, 'audit' as Screen, false],
    ['platform staff in the period', ['admin'], BOTH, 'audit' as Screen, false],
  ])('%s', (_, roles, extras, screen, attention) => {
    const items = auditNav(roles, extras);
    const plan = sidebarPlan(input({ items, screen, audit: true }));
    expect(shape(plan)).toEqual([
      'logo+rail',
      ...tabs(items, 'audit'),
      `chip:Observation${attention ? '!' : ''}`,
      ...(tabs(items, 'platform').length > 0 ? ['heading:platform', ...tabs(items, 'platform')] : []),
      'gap',
      'tab:settings',
      'sign-out',
    ]);
    expect(plan.find((e) => e.kind === 'tab' && e.tab === 'settings')).toMatchObject({
      label: 'Settings',
    });
  });
});

describe('the "This computer" chip', () => {
  it.each([
    ['enrol', undefined, 'Not connected yet'],
    ['down', CONNECTED, 'Harlune stopped'],
    ['home', { enrolled: true, connected: false, link_error: 'offline' }, 'Offline'],
    ['home', { ...CONNECTED, capture: { state: 'recording' } }, 'Recording'],
    ['home', { ...CONNECTED, capture: { state: 'teach' } }, 'Recording'],
    ['home', { ...CONNECTED, capture: { state: 'paused' } }, 'Paused'],
    ['home', { ...CONNECTED, capture: { state: 'snoozed' } }, 'Paused'],
    ['home', { ...CONNECTED, capture: { state: 'off' } }, 'Off'],
    ['home', { ...CONNECTED, capture: { state: 'not_set_up' } }, 'Connected'],
    ['home', CONNECTED, 'Connected'],
  ] as [Screen, Status | undefined, string][])('on %s with %j: %s', (which, status, line) => {
    expect(chipLine(which, status)).toBe(line);
  });

  it.each([
    [true, 'recording', 'warn'],
    [false, 'recording', 'ok'],
    [false, 'paused', 'warn'],
    [false, 'snoozed', 'warn'],
    [false, 'off', 'off'],
    [false, 'not_set_up', 'off'],
    [false, undefined, 'off'],
  ])('attention %s, recording %s: the %s dot', (attention, capture, dot) => {
    const status = capture ? { ...CONNECTED, capture: { state: capture } } : CONNECTED;
    expect(chipDot(attention, status)).toBe(dot);
  });
});

describe('shortcuts in tooltips', () => {
  it.each([
    ['Win32', 'Ctrl+'],
    ['Linux x86_64', 'Ctrl+'],
    ['', 'Ctrl+'],
    ['MacIntel', '⌘'],
    ['iPhone', '⌘'],
    ['iPad', '⌘'],
  ])('the modifier on %j is %s', (platform, mod) => {
    expect(modFor(platform)).toBe(mod);
  });

  it.each([
    ['', 1],
    ['/work', 2],
    ['/admin', 8],
    ['/inbox', undefined],
  ])('%s is shortcut %s', (path, n) => {
    expect(shortcutOf(path)).toBe(n);
  });

  it('the second place ends its tooltip with Ctrl+2 on Windows and ⌘2 on a Mac', () => {
    expect(withShortcut('Work', modFor('Win32'), '2')).toBe('Work (Ctrl+2)');
    expect(withShortcut('Work', modFor('MacIntel'), '2')).toBe('Work (⌘2)');
  });
});
