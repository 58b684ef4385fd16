// The sidebar's folds: the icon rail, and the groups the person closed. Both are kept in the
// page's storage as a per-computer convenience; the page works the same without it.
import { NARROW_WINDOW, placePane } from './console-show';
import { update } from './state';
import { readJson, readKey, removeKey, writeKey } from './storage';

export const RAIL_KEY = 'harlune.side.rail';
export const COLLAPSED_KEY = 'harlune.side.collapsed';

/** Longer lists than the console has groups many times over are no list this page wrote. */
const MOST_KEPT = 64;

/** The groups kept as closed; anything that is not a list of short names counts as none. */
export function readCollapsed(kept: unknown): Set<string> {
  if (!Array.isArray(kept) || kept.length > MOST_KEPT) {
    return new Set();
  }
  return new Set(
    kept.filter((id): id is string => typeof id === 'string' && id.length <= MOST_KEPT),
  );
}

export function loadCollapsed(): Set<string> {
  return readCollapsed(readJson(COLLAPSED_KEY));
}

/** Only the exact text this page writes turns the rail on. */
export function loadRail(): boolean {
  return readKey(RAIL_KEY) === '1';
}

/** A window this narrow always shows the rail. */
export function narrowWindow(): boolean {
  return window.innerWidth <= NARROW_WINDOW;
}

/** A window that becomes narrow, or wide again, is drawn again with its sidebar. */
export function watchWidth(): void {
  window.matchMedia(`(max-width: ${NARROW_WINDOW}px)`).addEventListener('change', () => update());
}

/** Folds the sidebar to the rail or back; the pane follows the new width at the next frame. */
export function toggleRail(rail: boolean): void {
  if (rail) {
    writeKey(RAIL_KEY, '1');
  } else {
    removeKey(RAIL_KEY);
  }
  update({ rail });
  placePane();
}

/** Opens or closes a group of the sidebar. */
export function toggleGroup(closed: ReadonlySet<string>, id: string): void {
  const next = new Set(closed);
  if (next.has(id)) {
    next.delete(id);
  } else {
    next.add(id);
  }
  writeKey(COLLAPSED_KEY, JSON.stringify([...next]));
  update({ collapsed: next });
}
