// The window's keys, read from the whole page: the palette, the rail, the first eight places and
// Escape for the account menu. The palette's own keys belong to its query box.
import { SHORTCUTS } from './console-nav';
import { openConsole, syncConsole } from './console-show';
import { togglePalette } from './palette';
import { toggleRail } from './rail';
import { has, stage, state, update } from './state';

/** The fields of a key press that the table reads. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

export interface KeyContext {
  /** The shortcuts to places may run: the pane feature, a connected computer, the sidebar shown. */
  places: boolean;
  acctOpen: boolean;
}

export type KeyAction =
  | { kind: 'palette' }
  | { kind: 'rail' }
  | { kind: 'place'; path: string }
  | { kind: 'close-menu' };

/** What a key press does, if anything. */
export function keyAction(press: KeyPress, ctx: KeyContext): KeyAction | undefined {
  const mod = (press.ctrlKey || press.metaKey) && !press.altKey && !press.shiftKey;
  if (mod && (press.key === 'k' || press.key === 'K')) {
    return { kind: 'palette' };
  }
  if (mod && (press.key === 'b' || press.key === 'B')) {
    return { kind: 'rail' };
  }
  if (mod && /^[1-8]$/.test(press.key)) {
    return ctx.places ? { kind: 'place', path: SHORTCUTS[Number(press.key) - 1] } : undefined;
  }
  if (press.key === 'Escape' && ctx.acctOpen) {
    return { kind: 'close-menu' };
  }
  return undefined;
}

function context(): KeyContext {
  return {
    places: has('embed') && state.status?.enrolled === true && !state.alone,
    acctOpen: state.acctOpen,
  };
}

function run(action: KeyAction): void {
  switch (action.kind) {
    case 'palette':
      togglePalette();
      break;
    case 'rail':
      // A narrow window's rail is forced: the choice is kept for a wider window.
      toggleRail(!state.rail);
      break;
    case 'place':
      stage({ palette: undefined });
      openConsole(action.path);
      break;
    case 'close-menu':
      update({ acctOpen: false });
      void syncConsole();
      // The menu's items are gone: the focus goes back to the chip that opened it.
      document.querySelector<HTMLElement>('.account-chip')?.focus();
      break;
  }
}

function onKeyDown(event: KeyboardEvent): void {
  const action = keyAction(event, context());
  if (!action) {
    return;
  }
  if (action.kind !== 'close-menu') {
    event.preventDefault();
  }
  run(action);
}

/** Listens for the window's keys; once, at start. */
export function installKeys(): void {
  window.addEventListener('keydown', onKeyDown);
}
