import { describe, expect, it } from 'vitest';
import hostScript from '../../src/faces/console/console_script.cpp?raw';
import {
  ACCOUNT_PAGES,
  CONSOLE_FR,
  CONSOLE_ICONS,
  CONSOLE_GROUPS,
  HQ_PAGE,
  MY_COMPUTER,
  NAV,
  PLATFORM_GROUP,
  PLATFORM_ITEMS,
  SHORTCUTS,
  accountFor,
  allowedPages,
  auditNav,
  auditPathAllowed,
  auditTabAllowed,
  initials,
  isConsoleTab,
  navFor,
  offered,
  paletteLinks,
  paletteMatches,
  tabFor,
  tabPath,
  trim,
  type NavExtras,
  type NavItem,
  type Place,
} from './console-nav';

const NONE: NavExtras = { platformAdmin: false, hqOrg: false };
const BOTH: NavExtras = { platformAdmin: true, hqOrg: true };
const OPERATOR_PATHS = [...PLATFORM_GROUP.places.map((p) => p.path), HQ_PAGE.path];

/** Each item as "tab→path", the shape the sidebar and the tabs depend on. */
const leads = (items: NavItem[]) => items.map((item) => `${item.tab}→${item.path}`);
const itemOf = (items: NavItem[], tab: string) => items.find((item) => item.tab === tab);
const paths = (places: Place[] | undefined) => (places ?? []).map((p) => p.path);

describe('the navigation data', () => {
  it('gives every shortcut a place of the sidebar, in the sidebar order', () => {
    const navPaths = NAV.map((item) => item.path);
    const positions = SHORTCUTS.map((path) => navPaths.indexOf(path));
    expect(positions).not.toContain(-1);
    expect([...positions].sort((a, b) => a - b)).toEqual(positions);
  });

  it('carries the same shortcuts as the host script in the pane', () => {
    const list = /console_shortcuts\(\)[\s\S]*?\{([\s\S]*?)\};/.exec(hostScript)?.[1] ?? '';
    const hostPaths = [...list.matchAll(/QString\(\)|QStringLiteral\("([^"]*)"\)/g)].map(
      (m) => m[1] ?? '',
    );
    expect(hostPaths).toEqual([...SHORTCUTS]);
  });

  it('has French for every label but the account pages the console leaves in English', () => {
    const labels = [
      ...CONSOLE_GROUPS.flatMap((g) => [g.label ?? '', ...g.places.flatMap(allLabels)]),
      PLATFORM_GROUP.label ?? '',
      ...PLATFORM_GROUP.places.flatMap(allLabels),
      ...allLabels(HQ_PAGE),
      ...allLabels(MY_COMPUTER),
      ...ACCOUNT_PAGES.flatMap(allLabels),
    ].filter((label) => label !== '');
    const missing = labels.filter((label) => !(label in CONSOLE_FR));
    expect([...new Set(missing)]).toEqual(['Profile', 'Sign-in and security', 'Calls']);
  });
});

describe('the console icons', () => {
  const NAMES =
    'agents approvals audit billing blindfold brain charter chat claude connections data discover ' +
    'fleet goals inbox live mail meetings memory models mybrain org overview people policy privacy ' +
    'process quality roles routines security setup skills support team threads traces value ' +
    'workstation';

  it('draws exactly the console icons', () => {
    expect(Object.keys(CONSOLE_ICONS).sort()).toEqual(NAMES.split(' '));
  });

  it('has an icon for every place but the calls, which the sidebar draws as a page', () => {
    const icons = (place: Place): string[] => [
      place.icon,
      ...(place.views ?? []).flatMap(icons),
      ...(place.pages ?? []).flatMap(icons),
    ];
    const used = [
      ...CONSOLE_GROUPS.flatMap((g) => g.places.flatMap(icons)),
      ...PLATFORM_GROUP.places.flatMap(icons),
      ...icons(HQ_PAGE),
      ...icons(MY_COMPUTER),
      ...ACCOUNT_PAGES.flatMap(icons),
    ];
    expect([...new Set(used.filter((name) => !(name in CONSOLE_ICONS)))]).toEqual(['phone']);
  });

  it.each(Object.entries(CONSOLE_ICONS))('%s stays on the 24 by 24 grid', (_, shapes) => {
    expect(shapes.length).toBeGreaterThan(0);
    for (const shape of shapes) {
      if (shape.kind === 'path') {
        expect(shape.d).toMatch(/^[Mm][-\d.,\sMmLlHhVvAaCcSsQqZz]*$/);
        continue;
      }
      const [left, top, right, bottom] =
        shape.kind === 'rect'
          ? [shape.x, shape.y, shape.x + shape.width, shape.y + shape.height]
          : shape.kind === 'circle'
            ? [shape.cx - shape.r, shape.cy - shape.r, shape.cx + shape.r, shape.cy + shape.r]
            : [shape.cx - shape.rx, shape.cy - shape.ry, shape.cx + shape.rx, shape.cy + shape.ry];
      expect(Math.min(left, top)).toBeGreaterThanOrEqual(0);
      expect(Math.max(right, bottom)).toBeLessThanOrEqual(24);
    }
  });
});

function allLabels(place: Place): string[] {
  return [
    place.label,
    ...(place.views ?? []).flatMap(allLabels),
    ...(place.pages ?? []).flatMap(allLabels),
  ];
}

describe('allowedPages', () => {
  it.each<[string, string[] | undefined, boolean]>([
    ['unknown roles', undefined, false],
    ['no roles', [], false],
    ['an owner', ['owner'], false],
    ['an admin', ['admin'], false],
    ['an approver', ['approver'], false],
    ['a viewer who is also an admin', ['viewer', 'admin'], false],
    ['an unknown role alone', ['guest'], false],
    ['a member', ['member'], true],
    ['a viewer', ['viewer'], true],
  ])('%s: limited %s', (_, roles, limited) => {
    expect(allowedPages(roles) !== undefined).toBe(limited);
  });

  it('joins the member and viewer pages', () => {
    const both = allowedPages(['member', 'viewer']);
    expect(both?.has('/chat')).toBe(true);
    expect(both?.has('/reports')).toBe(true);
    expect(both?.has('/admin/people')).toBe(false);
  });
});

describe('offered', () => {
  it.each<[string, string[] | undefined, boolean]>([
    ['/admin/billing', undefined, true],
    ['/admin/billing', ['owner'], true],
    ['/admin/billing', ['approver'], false],
    ['/admin/rules', ['approver'], true],
    ['/admin', ['approver'], false],
    ['/admin/people', ['approver'], false],
    ['/templates', ['approver'], true],
    ['/admin/limits', ['viewer'], true],
    ['/admin/rules', ['viewer'], false],
    ['/admin/legal', ['viewer', 'approver'], true],
    ['/reports', ['viewer'], true],
    ['/reports', ['member'], false],
    ['/chat', ['member'], true],
    ['/admin/billing', ['guest'], false],
    ['/work', ['guest'], true],
  ])('%s to %j: %s', (path, roles, yes) => {
    expect(offered(path, roles)).toBe(yes);
  });
});

describe('trim', () => {
  const people = CONSOLE_GROUPS[1].places[1];

  it('leads a place whose own page is closed to its first offered view', () => {
    const cut = trim(people, ['member']);
    expect(cut?.path).toBe('/hr');
    expect(paths(cut?.views)).toEqual(['/hr', '/hr/check-ins']);
    expect(cut?.pages).toBeUndefined();
  });

  it('falls back to the first offered page when no view is offered', () => {
    const work = CONSOLE_GROUPS[0].places[1];
    expect(trim(work, ['member'])).toEqual({
      path: '/tasks',
      label: 'Work',
      icon: 'live',
      pages: work.pages,
    });
  });

  it('drops a place of which nothing is offered', () => {
    expect(
      trim(
        { path: '/x', label: 'X', icon: 'page', pages: [{ path: '/y', label: 'Y', icon: 'page' }] },
        ['member'],
      ),
    ).toBeUndefined();
  });

  it('keeps the whole place when everything is offered', () => {
    expect(trim(people, ['owner'])).toEqual(people);
  });
});

describe('navFor', () => {
  it.each<[string, string[] | undefined]>([
    ['unknown roles', undefined],
    ['an owner', ['owner']],
    ['an admin among other roles', ['member', 'admin']],
  ])('gives %s the whole console', (_, roles) => {
    expect(navFor(roles, NONE)).toEqual(NAV);
  });

  it.each<[NavExtras, string[]]>([
    [NONE, []],
    [{ platformAdmin: true, hqOrg: false }, OPERATOR_PATHS.slice(0, 8)],
    [{ platformAdmin: false, hqOrg: true }, ['/hq']],
    [BOTH, OPERATOR_PATHS],
  ])('adds the operator items for %j', (extras, extra) => {
    const items = navFor(['owner'], extras);
    expect(items.slice(0, NAV.length)).toEqual(NAV);
    expect(items.slice(NAV.length).map((item) => item.path)).toEqual(extra);
  });

  it('cuts the console to what a member may open', () => {
    expect(leads(navFor(['member'], NONE))).toEqual([
      'home→',
      'work→/tasks',
      'calendar→/calendar',
      'team→/team',
      'brain→/brain',
      'setup→/setup',
      'admin/people→/hr',
      'computers→/computers/mine',
    ]);
    expect(paths(itemOf(navFor(['member'], NONE), 'admin/people')?.more)).toEqual([
      '/hr/check-ins',
    ]);
  });

  it('gives a member their own computer even when People is dropped', () => {
    const items = navFor(['member', 'guest'], NONE);
    expect(itemOf(items, 'computers')?.path).toBe('/computers/mine');
  });

  it('cuts the console to what a viewer may open, with Admin on a page they read', () => {
    const items = navFor(['viewer'], NONE);
    expect(itemOf(items, 'team')?.path).toBe('/reports');
    expect(itemOf(items, 'admin/people')?.path).toBe('/hr');
    expect(itemOf(items, 'admin')?.path).toBe('/admin/limits');
    expect(itemOf(items, 'computers')).toBeUndefined();
  });

  it('gives an approver every page but the admin pages they do not read', () => {
    const items = navFor(['approver'], NONE);
    const admin = itemOf(items, 'admin');
    expect(admin?.path).toBe('/admin/rules');
    expect(paths(admin?.more).filter((p) => p.startsWith('/admin'))).toEqual([
      '/admin/limits',
      '/admin/privacy',
      '/admin/legal',
    ]);
    expect(paths(admin?.more)).toContain('/models');
    expect(itemOf(items, 'team')).toEqual(itemOf(NAV as NavItem[], 'team'));
  });

  it('keeps every item under the tab of its whole place', () => {
    const work = itemOf(navFor(['member'], NONE), 'work');
    expect(work?.under).toEqual(['/work', '/tasks', '/tasks/projects', '/work-products']);
    expect(work?.more.map((p) => p.path)).toEqual(['/tasks/projects', '/work-products']);
  });

  it('gives the owner of the operator every place, then the operator places, then theirs', () => {
    const items = navFor(['owner'], BOTH);
    expect(items.map((item) => item.path)).toEqual([
      ...NAV.map((item) => item.path),
      ...OPERATOR_PATHS,
    ]);
    expect(items[items.length - 1].label).toBe('Connections needed');
  });
});

describe('tabPath', () => {
  it.each<[string, string[] | undefined, string]>([
    ['work', ['owner'], '/work'],
    ['work', ['member'], '/tasks'],
    ['team', ['viewer'], '/reports'],
    ['home', ['member'], ''],
    ['platform/orgs', ['owner'], '/platform/orgs'],
    ['hq', undefined, '/hq'],
    ['onboarding', ['owner'], '/onboarding'],
    ['account', ['viewer'], '/account'],
    ['computers', ['member'], '/computers/mine'],
    ['computers', ['owner'], '/computers/mine'],
    ['console', ['owner'], ''],
    ['nowhere', ['owner'], ''],
  ])('%s for %j: %s', (tab, roles, path) => {
    expect(tabPath(tab, roles)).toBe(path);
  });
});

describe('tabFor', () => {
  it.each<[string, string | undefined]>([
    ['', 'home'],
    ['/', 'home'],
    ['?app_lang=fr', 'home'],
    ['/inbox', 'home'],
    ['/chat/abc', 'home'],
    ['/tasks/projects/42?view=board', 'work'],
    ['/work#top', 'work'],
    ['/work/queue', 'admin'],
    ['/settings/activity', 'admin'],
    ['/agents', 'admin'],
    ['/agents/7/runs', 'admin'],
    ['/admin/people/invite', 'admin/people'],
    ['/admin/billing', 'admin'],
    ['/hr/handbook', 'brain'],
    ['/hr/check-ins/', 'admin/people'],
    ['/setup', 'setup'],
    ['/onboarding', 'onboarding'],
    ['/onboarding?step=2', 'onboarding'],
    ['/platform/orgs/9', 'platform/orgs'],
    ['/hq', 'hq'],
    ['/computers', 'admin/people'],
    ['/computers/mine', 'computers'],
    ['/computers/17', 'admin/people'],
    ['/account', undefined],
    ['/workspace', undefined],
    ['/nowhere', undefined],
  ])('%s: %s', (path, tab) => {
    expect(tabFor(path)).toBe(tab);
  });

  it('gives every sidebar item back its own tab from its own path', () => {
    for (const item of [...navFor(['member'], BOTH), ...navFor(['owner'], BOTH)]) {
      expect(tabFor(item.path), item.path).toBe(item.tab);
    }
  });
});

describe('isConsoleTab', () => {
  it.each([
    ['home', true],
    ['admin/people', true],
    ['platform', true],
    ['hq', true],
    ['computers', true],
    ['onboarding', true],
    ['account', true],
    ['console', true],
    ['computer', false],
    ['settings', false],
    ['', false],
  ])('%s: %s', (tab, yes) => {
    expect(isConsoleTab(tab)).toBe(yes);
  });
});

describe('accountFor', () => {
  it.each<[string[] | undefined, string[], string[]]>([
    [
      undefined,
      ['/account', '/activity'],
      ['/account', '/account/security', '/settings/phone', '/computers/mine'],
    ],
    [
      ['member'],
      ['/account', '/activity'],
      ['/account', '/account/security', '/settings/phone', '/computers/mine'],
    ],
    [['viewer'], ['/account', '/activity'], ['/account', '/account/security', '/settings/phone']],
  ])('%j', (roles, pages, views) => {
    const account = accountFor(roles);
    expect(paths(account)).toEqual(pages);
    expect(paths(account[0].views)).toEqual(views);
  });
});

describe('paletteLinks', () => {
  it('offers each other page once, none that the sidebar leads to', () => {
    const items = navFor(['member'], NONE);
    const links = paletteLinks(items, ['member']).map((p) => p.path);
    expect(new Set(links).size).toBe(links.length);
    for (const item of items) {
      expect(links).not.toContain(item.path);
    }
    // The items' further pages come first, in sidebar order ("/setup" is the Settings item's
    // own), then the account pages.
    expect(links.slice(0, 3)).toEqual(['/chat', '/inbox', '/tasks/projects']);
    expect(links.slice(-4)).toEqual([
      '/account',
      '/account/security',
      '/settings/phone',
      '/activity',
    ]);
  });

  it('skips a page that an earlier link already offered', () => {
    const links = paletteLinks(NAV, undefined).map((p) => p.path);
    expect(links.filter((p) => p === '/setup')).toHaveLength(0);
    expect(links.filter((p) => p === '/computers/mine')).toHaveLength(1);
    expect(links.filter((p) => p === '/account')).toHaveLength(1);
  });
});

describe('paletteMatches', () => {
  const entries = [
    { label: 'Accueil', hint: '/' },
    { label: 'Mon équipe', hint: '/hr/team' },
    { label: 'Équipe', hint: '/team' },
    { label: 'Congés', hint: '/hr' },
    { label: 'Travail', hint: '/work' },
  ];
  it.each<[string, string[]]>([
    ['', ['Accueil', 'Mon équipe', 'Équipe', 'Congés', 'Travail']],
    ['   ', ['Accueil', 'Mon équipe', 'Équipe', 'Congés', 'Travail']],
    ['equipe', ['Équipe', 'Mon équipe']],
    [' ÉQUIPE ', ['Équipe', 'Mon équipe']],
    ['/hr', ['Mon équipe', 'Congés']],
    ['conges', ['Congés']],
    ['zzz', []],
  ])('%j', (query, labels) => {
    expect(paletteMatches(entries, query).map((e) => e.label)).toEqual(labels);
  });
});

describe('initials', () => {
  it.each([
    ['Ada', 'A'],
    ['ada lovelace', 'AL'],
    ['  Marie   Curie  ', 'MC'],
    ['jean-paul de la salle', 'JS'],
    ['élodie', 'É'],
    ['𝒜lice 𝒷ob', '𝒜𝒷'],
    ['', '?'],
    ['   ', '?'],
  ])('%j: %s', (name, letters) => {
    expect(initials(name)).toBe(letters);
  });
});

describe('the audit period', () => {
  it.each<[string[] | undefined, NavExtras, string[]]>([
    [['owner'], NONE, ['onboarding→/onboarding', 'admin/people→/admin/people']],
    [['admin'], NONE, ['onboarding→/onboarding', 'admin/people→/admin/people']],
    [['member'], NONE, []],
    [['viewer'], NONE, []],
    [undefined, NONE, []],
    [
      ['owner'],
      { platformAdmin: true, hqOrg: false },
      [
        'onboarding→/onboarding',
        'admin/people→/admin/people',
        ...PLATFORM_ITEMS.map((i) => `${i.tab}→${i.path}`),
      ],
    ],
    [['member'], { platformAdmin: false, hqOrg: true }, ['hq→/hq']],
  ])('places for %j, %j', (roles, extras, expected) => {
    expect(leads(auditNav(roles, extras))).toEqual(expected);
  });

  it('labels its own places in French', () => {
    expect(auditNav(['owner'], NONE).map((item) => item.fr)).toEqual([
      'Démarrage',
      'Inviter des membres',
    ]);
  });

  it.each<[string, string[], NavExtras, boolean]>([
    ['/onboarding', ['owner'], NONE, true],
    ['/onboarding?step=2', ['owner'], NONE, true],
    ['/admin/people', ['owner'], NONE, true],
    ['/admin/people/invite', ['admin'], NONE, true],
    ['/account/security', ['owner'], NONE, true],
    ['/account', ['viewer'], NONE, true],
    ['/account/security#x', ['viewer'], NONE, true],
    ['/accounting', ['viewer'], NONE, false],
    ['/work', ['owner'], NONE, false],
    ['', ['owner'], NONE, false],
    ['/admin', ['owner'], NONE, false],
    ['/onboarding', ['viewer'], NONE, false],
    ['/admin/people', ['member'], NONE, false],
    ['/platform/orgs', ['owner'], { platformAdmin: true, hqOrg: false }, true],
    ['/platform/orgs', ['owner'], NONE, false],
  ])('path %s for %j: %s', (path, roles, extras, yes) => {
    expect(auditPathAllowed(path, roles, extras)).toBe(yes);
  });

  it.each<[string | undefined, string[], NavExtras, boolean]>([
    [undefined, ['owner'], NONE, false],
    ['', ['owner'], NONE, false],
    ['account', ['viewer'], NONE, true],
    ['console', ['member'], NONE, true],
    ['onboarding', ['owner'], NONE, true],
    ['admin/people', ['admin'], NONE, true],
    ['onboarding', ['member'], NONE, false],
    ['work', ['owner'], NONE, false],
    ['home', ['owner'], NONE, false],
    ['hq', ['owner'], { platformAdmin: false, hqOrg: true }, true],
  ])('tab %s for %j: %s', (tab, roles, extras, yes) => {
    expect(auditTabAllowed(tab, roles, extras)).toBe(yes);
  });
});
