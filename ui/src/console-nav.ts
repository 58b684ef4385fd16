// The console's places cut to the person's roles: sidebar items, tabs, palette links and the
// audit period's few places. The data itself is console-nav.json, typed in console-nav-data.ts.

import {
  ACCOUNT_PAGES,
  ACCOUNT_PATH,
  APPROVER_ADMIN_PAGES,
  CONSOLE_GROUPS,
  HQ_PAGE,
  MEMBER_PAGES,
  MY_COMPUTER,
  PLATFORM_GROUP,
  VIEWER_PAGES,
  type Place,
} from './console-nav-data';

export * from './console-nav-data';
export * from './console-nav-icons';

/** A sidebar item: a console place as cut for the person. */
export interface NavItem {
  tab: string;
  label: string;
  icon: string;
  group: string;
  /** Where the item leads. */
  path: string;
  /** The paths that belong to its tab. */
  under: string[];
  /** The cut place's other views and pages, which the palette offers beside it. */
  more: Place[];
  /** Its own French label, for the audit period's items. */
  fr?: string;
}

/** What the person administers beyond their organization. */
export interface NavExtras {
  platformAdmin: boolean;
  hqOrg: boolean;
}

export type Roles = readonly string[] | null | undefined;

const ADMIN_PATH = '/admin';
const PEOPLE_PATH = '/admin/people';

function hasRole(roles: Roles, role: string): boolean {
  return roles?.includes(role) ?? false;
}

/** The roles that run the organization: an owner or an admin. */
export function isAdminRole(roles: Roles): boolean {
  return hasRole(roles, 'owner') || hasRole(roles, 'admin');
}

function isAdminPage(path: string): boolean {
  return path === ADMIN_PATH || path.startsWith(`${ADMIN_PATH}/`);
}

/** A console path without its query, fragment and trailing slashes. */
export function cutPath(path: string): string {
  const end = path.search(/[?#]/);
  return (end < 0 ? path : path.slice(0, end)).replace(/\/+$/, '');
}

/** Whether `path` is `base` itself or a page below it. */
function isUnder(path: string, base: string): boolean {
  return path === base || path.startsWith(`${base}/`);
}

function unique(paths: string[]): string[] {
  return [...new Set(paths.filter((path) => path !== ''))];
}

function placesOf(place: Place): Place[] {
  return [...(place.views ?? []), ...(place.pages ?? [])];
}

/** The pages the roles may open, or none when there is no limit. */
export function allowedPages(roles: Roles): ReadonlySet<string> | undefined {
  if (isFull(roles) || hasRole(roles, 'approver')) {
    return undefined;
  }
  const pages = new Set([
    ...(hasRole(roles, 'member') ? MEMBER_PAGES : []),
    ...(hasRole(roles, 'viewer') ? VIEWER_PAGES : []),
  ]);
  return pages.size === 0 ? undefined : pages;
}

/** No roles known yet, or roles that see the whole console. */
function isFull(roles: Roles): boolean {
  return !roles || roles.length === 0 || isAdminRole(roles);
}

/** Whether the sidebar and the palette may offer this page to the roles. */
export function offered(path: string, roles: Roles): boolean {
  const limit = allowedPages(roles);
  const full = isFull(roles);
  if (!limit && full) {
    return true;
  }
  if (isAdminPage(path) && !full) {
    const readable =
      (hasRole(roles, 'approver') && APPROVER_ADMIN_PAGES.includes(path)) ||
      (hasRole(roles, 'viewer') && VIEWER_PAGES.includes(path));
    if (!readable) {
      return false;
    }
  }
  return !limit || limit.has(path);
}

/** The place cut to what the roles are offered; none when nothing of it is. */
export function trim(place: Place, roles: Roles): Place | undefined {
  const views = (place.views ?? []).filter((view) => offered(view.path, roles));
  const pages = (place.pages ?? []).filter((p) => offered(p.path, roles));
  const own = offered(place.path, roles);
  if (!own && views.length === 0 && pages.length === 0) {
    return undefined;
  }
  const cut: Place = {
    path: own ? place.path : (views[0] ?? pages[0]).path,
    label: place.label,
    icon: place.icon,
  };
  if (views.length > 0) {
    cut.views = views;
  }
  if (pages.length > 0) {
    cut.pages = pages;
  }
  if (place.also) {
    cut.also = place.also;
  }
  return cut;
}

/** The tab of a place, uncut: its path without the leading slash, "home" for the home. */
function tabOf(path: string): string {
  return path === '' ? 'home' : path.slice(1);
}

/** The item of a place as cut for the person; its tab and what belongs to it come from the whole. */
function toItem(cut: Place, group: string, whole: Place): NavItem {
  return {
    tab: tabOf(whole.path),
    label: cut.label,
    icon: cut.icon,
    group,
    path: cut.path,
    under: unique([
      whole.path,
      cut.path,
      ...placesOf(whole).map((p) => p.path),
      ...(whole.also ?? []),
    ]),
    more: placesOf(cut).filter((p) => p.path !== cut.path),
  };
}

/** Every place of the console's groups, uncut. */
export const NAV: readonly NavItem[] = CONSOLE_GROUPS.flatMap((group) =>
  group.places.map((place) => toItem(place, group.id, place)),
);

/** Each group's id and heading, in order. */
export const GROUPS: readonly { id: string; label?: string }[] = CONSOLE_GROUPS.map(
  ({ id, label }) => ({ id, label }),
);

/** The operator's group. */
export const PLATFORM = { id: PLATFORM_GROUP.id, label: PLATFORM_GROUP.label };

export const PLATFORM_ITEMS: readonly NavItem[] = PLATFORM_GROUP.places.map((place) =>
  toItem(place, PLATFORM_GROUP.id, place),
);

export const HQ_ITEM: NavItem = toItem(HQ_PAGE, PLATFORM_GROUP.id, HQ_PAGE);

/**
 * A member's own computer. Its tab "computers" stands for "/computers/mine" alone: the tab opens
 * that page, and the pane on that page lights this item rather than People (whose "/computers"
 * view lists every computer, which a member may not open), so the item stays lit while it shows.
 */
export const MY_COMPUTER_ITEM: NavItem = {
  ...toItem(MY_COMPUTER, 'company', MY_COMPUTER),
  tab: 'computers',
  under: [MY_COMPUTER.path],
};

function auditItem(tab: string, label: string, fr: string, icon: string, path: string): NavItem {
  return { tab, label, fr, icon, group: 'audit', path, under: [path], more: [] };
}

/** The audit period's two places, which the console keeps open while the organization is locked. */
export const ONBOARDING_ITEM = auditItem(
  'onboarding',
  'Onboarding',
  'Démarrage',
  'setup',
  '/onboarding',
);
export const INVITE_ITEM = auditItem(
  'admin/people',
  'Invite members',
  'Inviter des membres',
  'people',
  PEOPLE_PATH,
);

/** Every console tab and the page it leads to. */
export const CONSOLE_TABS: ReadonlyMap<string, string> = new Map([
  ['onboarding', ONBOARDING_ITEM.path],
  ['account', ACCOUNT_PATH],
  ...[...NAV, ...PLATFORM_ITEMS, HQ_ITEM, MY_COMPUTER_ITEM].map((item): [string, string] => [
    item.tab,
    item.path,
  ]),
  ['console', ''],
]);

export function isConsoleTab(tab: string | null | undefined): boolean {
  return tab != null && CONSOLE_TABS.has(tab);
}

function extrasItems(extras: NavExtras): NavItem[] {
  return [...(extras.platformAdmin ? PLATFORM_ITEMS : []), ...(extras.hqOrg ? [HQ_ITEM] : [])];
}

/** Admin shows only to whom may open one of its admin pages. */
function keepsAdmin(cut: Place): boolean {
  return isAdminPage(cut.path) || (cut.pages ?? []).some((p) => isAdminPage(p.path));
}

/** The sidebar's console items for the person, group by group. */
export function navFor(roles: Roles, extras: NavExtras): NavItem[] {
  if (!allowedPages(roles) && isFull(roles)) {
    return [...NAV, ...extrasItems(extras)];
  }
  const items: NavItem[] = [];
  for (const group of CONSOLE_GROUPS) {
    for (const place of group.places) {
      const cut = trim(place, roles);
      if (cut && (place.path !== ADMIN_PATH || keepsAdmin(cut))) {
        items.push(toItem(cut, group.id, place));
      }
      if (place.path === PEOPLE_PATH && hasRole(roles, 'member')) {
        items.push(MY_COMPUTER_ITEM);
      }
    }
  }
  return [...items, ...extrasItems(extras)];
}

const EVERY_EXTRA: NavExtras = { platformAdmin: true, hqOrg: true };

/** The page a tab opens for the roles: a member or a viewer may land on another page of it. */
export function tabPath(tab: string, roles: Roles): string {
  return (
    navFor(roles, EVERY_EXTRA).find((item) => item.tab === tab)?.path ?? CONSOLE_TABS.get(tab) ?? ''
  );
}

const TAB_ITEMS: readonly NavItem[] = [
  ...NAV,
  ...PLATFORM_ITEMS,
  HQ_ITEM,
  ONBOARDING_ITEM,
  MY_COMPUTER_ITEM,
];

/**
 * The tab a console path belongs to, or none (the "console" tab). The longest matching path wins;
 * between equals a place's own path beats another place's page ("/setup" is Settings, though Home
 * lists it too), then the first found.
 */
export function tabFor(path: string): string | undefined {
  const cut = cutPath(path);
  if (cut === '') {
    return 'home';
  }
  let best: { tab: string; length: number; own: boolean } | undefined;
  for (const item of TAB_ITEMS) {
    for (const entry of item.under) {
      if (!isUnder(cut, entry)) {
        continue;
      }
      const own = entry === item.path;
      if (
        !best ||
        entry.length > best.length ||
        (entry.length === best.length && own && !best.own)
      ) {
        best = { tab: item.tab, length: entry.length, own };
      }
    }
  }
  return best?.tab;
}

/** The person's own pages for the account menu, cut to the roles' limit. */
export function accountFor(roles: Roles): Place[] {
  const limit = allowedPages(roles);
  if (!limit) {
    return ACCOUNT_PAGES;
  }
  return ACCOUNT_PAGES.filter((p) => limit.has(p.path)).map((p) => {
    const views = p.views?.filter((view) => limit.has(view.path));
    return views ? { ...p, views } : p;
  });
}

/** The console's other pages for the palette, each once, none that the sidebar leads to. */
export function paletteLinks(items: readonly NavItem[], roles: Roles): Place[] {
  const seen = new Set(items.map((item) => item.path));
  const candidates = [
    ...items.flatMap((item) => item.more),
    ...accountFor(roles).flatMap((p) => [p, ...(p.views ?? [])]),
  ];
  return candidates.filter((p) => {
    if (seen.has(p.path)) {
      return false;
    }
    seen.add(p.path);
    return true;
  });
}

/** Text as the palette compares it: accents dropped, lower case. */
function fold(text: string): string {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase();
}

/** The palette's entries for a query: labels that begin with it first, then any that hold it. */
export function paletteMatches<T extends { label: string; hint: string }>(
  entries: readonly T[],
  query: string,
): T[] {
  const q = fold(query.trim());
  if (q === '') {
    return [...entries];
  }
  const starts = entries.filter((e) => fold(e.label).startsWith(q));
  const holds = entries.filter(
    (e) => !fold(e.label).startsWith(q) && (fold(e.label).includes(q) || fold(e.hint).includes(q)),
  );
  return [...starts, ...holds];
}

/** The account chip's initials: the first and the last word's first characters. */
export function initials(name: string): string {
  const words = name.split(/\s+/).filter((word) => word !== '');
  if (words.length === 0) {
    return '?';
  }
  const first = (word: string) => Array.from(word)[0].toUpperCase();
  return words.length === 1 ? first(words[0]) : first(words[0]) + first(words[words.length - 1]);
}

/** The audit period's places: the admins' two, then the operator's. */
export function auditNav(roles: Roles, extras: NavExtras): NavItem[] {
  return [...(isAdminRole(roles) ? [ONBOARDING_ITEM, INVITE_ITEM] : []), ...extrasItems(extras)];
}

/** Whether the window may show this console page during the audit period. */
export function auditPathAllowed(path: string, roles: Roles, extras: NavExtras): boolean {
  const cut = cutPath(path);
  return (
    isUnder(cut, ACCOUNT_PATH) || auditNav(roles, extras).some((item) => isUnder(cut, item.path))
  );
}

/** Whether the pane may stay on this tab during the audit period. */
export function auditTabAllowed(
  tab: string | null | undefined,
  roles: Roles,
  extras: NavExtras,
): boolean {
  if (!tab) {
    return false;
  }
  return (
    tab === 'account' ||
    tab === 'console' ||
    auditNav(roles, extras).some((item) => item.tab === tab)
  );
}
