import { describe, expect, it } from 'vitest';
import { navFor, paletteMatches, type NavExtras, type Roles } from './console-nav';
import { clampIndex, paletteItems, NEW_CHAT } from './palette';

const NONE: NavExtras = { platformAdmin: false, hqOrg: false };

describe('the palette\'s entries', () => {
  it.each([
    ['an owner', ['owner']],
    ['a member', ['member']],
    ['a viewer', ['viewer']],
    ['roles unknown', undefined],
  ] as [string, Roles][])('%s: ask, the sidebar, more pages, then the app\'s own', (_, roles) => {
    const items = navFor(roles, NONE);
    const entries = paletteItems(items, roles, 'en');
    expect(entries[0]).toEqual({
      label: 'Ask Harlune',
      hint: 'Start a new conversation',
      icon: 'ask',
      target: { path: NEW_CHAT },
    });
    expect(entries.slice(1, items.length + 1).map((e) => e.target)).toEqual(
      items.map((item) => ({ tab: item.tab })),
    );
    expect(entries.slice(-3).map((e) => [e.label, e.hint, e.target])).toEqual([
      ['Organization settings', '/settings', { path: '/settings' }],
      ['This computer', 'Recording and connection on this computer', { tab: 'computer' }],
      ['This app', 'Language, notifications and updates', { tab: 'settings' }],
    ]);
    const paths = entries.filter((e) => 'path' in e.target).map((e) => e.hint);
    const sidebarPaths = new Set(items.map((item) => item.path));
    expect(paths.slice(1, -1).filter((p) => sidebarPaths.has(p))).toEqual([]);
  });

  it('hints the home with "/" and speaks French', () => {
    const entries = paletteItems(navFor(['owner'], NONE), ['owner'], 'fr');
    expect(entries[0].label).toBe('Demander à Harlune');
    expect(entries.find((e) => 'tab' in e.target && e.target.tab === 'home')?.hint).toBe('/');
    expect(entries[entries.length - 1].label).toBe('Cette application');
  });

  it.each([
    ['', 'Ask Harlune'],
    ['this', 'This computer'],
    ['THIS A', 'This app'],
    ['langu', 'This app'],
  ])('%j finds %s first', (query, first) => {
    const entries = paletteItems(navFor(['owner'], NONE), ['owner'], 'en');
    expect(paletteMatches(entries, query)[0]?.label).toBe(first);
  });

  it('a query that matches nothing, or is 10 000 long, finds nothing', () => {
    const entries = paletteItems(navFor(['owner'], NONE), ['owner'], 'en');
    expect(paletteMatches(entries, 'zzzzqqq')).toEqual([]);
    expect(paletteMatches(entries, '<b>'.repeat(3_400))).toEqual([]);
  });
});

describe('the highlighted option', () => {
  it.each([
    [0, 5, 0],
    [4, 5, 4],
    [5, 5, 4],
    [99, 3, 2],
    [-1, 5, 0],
    [3, 0, 0],
  ])('index %i among %i is %i', (index, count, expected) => {
    expect(clampIndex(index, count)).toBe(expected);
  });
});
