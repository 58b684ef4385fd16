// The palette (Ctrl or Cmd with K): every place of the sidebar and a few more, found by typing.
// While it is open the console pane stays away, for the pane is a view of its own drawn over
// the page; closing brings it back on the page it showed.
import { navFor, paletteLinks, paletteMatches, type NavItem, type Roles } from './console-nav';
import { openConsole, selectTab, syncConsole } from './console-show';
import { auditing, known, myExtras, myRoles } from './derived';
import { navLabel, translate, type Lang } from './i18n';
import { has, stage, state, update } from './state';

/** Where an entry leads: a tab of the window, or a console page. */
export type Target = { tab: string } | { path: string };

export interface PaletteItem {
  label: string;
  hint: string;
  icon: string;
  target: Target;
}

export const NEW_CHAT = '/chat?new=1';

/** The palette's entries, in order, for the sidebar's items and the person's roles. */
export function paletteItems(items: readonly NavItem[], roles: Roles, lang: Lang): PaletteItem[] {
  const tr = (key: string) => translate(lang, key);
  return [
    {
      label: tr('Ask Harlune'),
      hint: tr('Start a new conversation'),
      icon: 'ask',
      target: { path: NEW_CHAT },
    },
    ...items.map((item) => ({
      label: navLabel(item, lang),
      hint: item.path === '' ? '/' : item.path,
      icon: item.icon,
      target: { tab: item.tab },
    })),
    ...paletteLinks(items, roles).map((place) => ({
      label: tr(place.label),
      hint: place.path,
      icon: place.icon,
      target: { path: place.path },
    })),
    {
      label: tr('Organization settings'),
      hint: '/settings',
      icon: 'org',
      target: { path: '/settings' },
    },
    {
      label: tr('This computer'),
      hint: tr('Recording and connection on this computer'),
      icon: 'computer',
      target: { tab: 'computer' },
    },
    {
      label: tr('This app'),
      hint: tr('Language, notifications and updates'),
      icon: 'settings',
      target: { tab: 'settings' },
    },
  ];
}

/** The highlighted option for `count` matches: the index kept within them. */
export function clampIndex(index: number, count: number): number {
  return Math.max(0, Math.min(index, count - 1));
}

/**
 * Whether the palette may open: the pane feature, outside the audit period, a connected computer
 * whose places may be drawn, and the sidebar shown.
 */
export function paletteAllowed(): boolean {
  return (
    has('embed') && state.status?.enrolled === true && known() && !auditing() && !state.alone
  );
}

export function openPalette(): void {
  if (!paletteAllowed()) {
    return;
  }
  update({ palette: { query: '', index: 0 }, acctOpen: false });
  void syncConsole();
}

function runTarget(target: Target): void {
  if ('tab' in target) {
    selectTab(target.tab);
  } else {
    openConsole(target.path);
  }
}

/** Closes the palette; the chosen entry then runs, or the pane comes back where it was. */
export function closePalette(target?: Target): void {
  stage({ palette: undefined });
  if (target) {
    runTarget(target);
    return;
  }
  update();
  void syncConsole();
}

export function togglePalette(): void {
  if (state.palette) {
    closePalette();
  } else {
    openPalette();
  }
}

export function setQuery(query: string): void {
  update({ palette: { query, index: 0 } });
}

/** Moves the highlight by `step` within `count` matches. */
export function moveIndex(step: number, count: number): void {
  const palette = state.palette;
  if (palette) {
    update({ palette: { ...palette, index: clampIndex(palette.index + step, count) } });
  }
}

/** Enter: the highlighted entry, or, with nothing found, a new conversation. */
export function runChosen(matches: readonly PaletteItem[]): void {
  const index = clampIndex(state.palette?.index ?? 0, matches.length);
  closePalette(matches[index]?.target ?? { path: NEW_CHAT });
}

/** The entries the open palette shows for its query. */
export function paletteNow(): PaletteItem[] {
  const items = navFor(myRoles(), myExtras());
  return paletteMatches(paletteItems(items, myRoles(), state.lang), state.palette?.query ?? '');
}
