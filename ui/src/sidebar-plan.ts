// What the sidebar holds, top to bottom, decided from plain facts so that every case can be told
// without a window: the drawing (screens/sidebar.ts) only turns these entries into buttons.
import { GROUPS, PLATFORM, SHORTCUTS, type NavItem } from './console-nav';
import { navLabel, translate, type Lang } from './i18n';
import { computerFirst, watching, type Screen } from './model';
import type { Status } from './records';

/** The modifier's name in tooltips and hints: "⌘" on Apple's systems, else "Ctrl+". */
export function modFor(platform: string): string {
  return /Mac|iPhone|iPad/.test(platform) ? '⌘' : 'Ctrl+';
}

/** A tooltip that names its shortcut: "Home (Ctrl+1)". */
export function withShortcut(label: string, mod: string, key: string): string {
  return `${label} (${mod}${key})`;
}

/** The shortcut number of a console path: its place in SHORTCUTS, from 1. */
export function shortcutOf(path: string): number | undefined {
  const at = SHORTCUTS.indexOf(path);
  return at < 0 ? undefined : at + 1;
}

export type Dot = 'warn' | 'ok' | 'off';

/** The "This computer" chip's second line, as an English key. */
export function chipLine(which: Screen, status: Status | undefined): string {
  if (which === 'enrol') {
    return 'Not connected yet';
  }
  if (which === 'down') {
    return 'Harlune stopped';
  }
  if (status?.connected !== true && status?.link_error !== undefined) {
    return 'Offline';
  }
  switch (watching(status?.capture).kind) {
    case 'on':
      return 'Recording';
    case 'paused':
      return 'Paused';
    case 'off':
      return 'Off';
    default:
      return 'Connected';
  }
}

/** The chip's dot: amber when the computer needs the person, else how recording goes. */
export function chipDot(attention: boolean, status: Status | undefined): Dot {
  if (attention) {
    return 'warn';
  }
  const kind = watching(status?.capture).kind;
  if (kind === 'on') {
    return 'ok';
  }
  return kind === 'paused' ? 'warn' : 'off';
}

export type SideEntry =
  | { kind: 'logo'; railButton: boolean }
  | { kind: 'search' }
  | { kind: 'tab'; tab: string; label: string; icon: string; shortcut?: number }
  | { kind: 'chip'; name: string; attention: boolean }
  | { kind: 'heading'; id: string; label: string; open: boolean }
  | { kind: 'gap' }
  | { kind: 'sign-out' }
  | { kind: 'account' };

export interface SideInput {
  /** The console's places may be drawn (connected, and the audit period can be told). */
  places: boolean;
  screen: Screen;
  status: Status | undefined;
  /** The host has the console pane. */
  embed: boolean;
  audit: boolean;
  /** The person's sidebar items: the audit period's or the console's. */
  items: readonly NavItem[];
  lang: Lang;
  tab: string | undefined;
  collapsed: ReadonlySet<string>;
  /** Folded to the icon rail, by choice or by a narrow window. */
  folded: boolean;
  /** The window is narrow: the rail is forced and its button gone. */
  narrow: boolean;
  signOut: boolean;
  /** Who is signed in may be shown (a consent known, not someone else's console session). */
  account: boolean;
}

function itemEntry(item: NavItem, lang: Lang): SideEntry {
  return {
    kind: 'tab',
    tab: item.tab,
    label: navLabel(item, lang),
    icon: item.icon,
    shortcut: shortcutOf(item.path),
  };
}

function settingsEntry(label: string, lang: Lang): SideEntry {
  return { kind: 'tab', tab: 'settings', label: translate(lang, label), icon: 'settings' };
}

function bare(i: SideInput): SideEntry[] {
  return [
    { kind: 'logo', railButton: false },
    { kind: 'gap' },
    settingsEntry('This app', i.lang),
    ...(i.signOut ? [{ kind: 'sign-out' } as const] : []),
  ];
}

/** A group's entries: its heading, if any, then its items, or only the open one when shut. */
function groupEntries(i: SideInput, id: string, label: string | undefined): SideEntry[] {
  const items = i.items.filter((item) => item.group === id);
  if (items.length === 0) {
    return [];
  }
  const entries = (list: readonly NavItem[]) => list.map((item) => itemEntry(item, i.lang));
  if (label === undefined) {
    return entries(items);
  }
  const open = i.folded || !i.collapsed.has(id);
  return [
    { kind: 'heading', id, label: translate(i.lang, label), open },
    ...entries(open ? items : items.filter((item) => item.tab === i.tab)),
  ];
}

function full(i: SideInput): SideEntry[] {
  const first = computerFirst(i.screen, i.status);
  const entries: SideEntry[] = [{ kind: 'logo', railButton: !i.narrow }];
  if (i.embed && !first && !i.audit) {
    entries.push({ kind: 'search' });
  }
  if (i.audit) {
    entries.push(
      ...i.items.filter((item) => item.group === 'audit').map((item) => itemEntry(item, i.lang)),
      {
        kind: 'chip',
        name: translate(i.lang, 'Observation'),
        attention: i.screen === 'audit_notice',
      },
    );
  } else if (first) {
    entries.push({ kind: 'chip', name: translate(i.lang, 'This computer'), attention: true });
  }
  for (const group of [...GROUPS, PLATFORM]) {
    if (group.id !== 'bottom') {
      entries.push(...groupEntries(i, group.id, group.label));
    }
  }
  entries.push({ kind: 'gap' });
  if (!first) {
    entries.push({ kind: 'chip', name: translate(i.lang, 'This computer'), attention: false });
  }
  entries.push(
    ...i.items.filter((item) => item.group === 'bottom').map((item) => itemEntry(item, i.lang)),
    settingsEntry(i.audit ? 'Settings' : 'This app', i.lang),
  );
  if (i.signOut) {
    entries.push({ kind: 'sign-out' });
  }
  if (i.account && !i.audit) {
    entries.push({ kind: 'account' });
  }
  return entries;
}

/** The sidebar's entries in order: the bare sidebar until the places may be drawn. */
export function sidebarPlan(i: SideInput): SideEntry[] {
  return i.places ? full(i) : bare(i);
}
