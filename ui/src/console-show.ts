// The console pane as the page drives it: the host lays a second web view exactly over the page's
// pane element. The page decides when it shows, on which page and where; shows go one at a time.
import { CONNECT_PATH, SIGN_OUT_THEN_CONNECT, signInToConnect, storedHold } from './autoenrol';
import { invoke } from './bridge';
import { current } from './derived';
import { failureText, logFailure } from './devlog';
import { appLangPath } from './i18n';
import { paneAlone } from './model';
import { has, stage, state, update } from './state';

/** The pane's rectangle in the page's units (CSS pixels), whole numbers. */
export interface Bounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The id of the element the pane lies over. */
export const PANE_ID = 'pane';

/** At this width and below, the account menu reaches over the pane. */
export const NARROW_WINDOW = 900;

/** The element's rectangle, or none when it is missing or has no area. */
export function boundsOf(element: Element | null): Bounds | undefined {
  if (!element) {
    return undefined;
  }
  const box = element.getBoundingClientRect();
  const bounds = {
    x: Math.round(box.left),
    y: Math.round(box.top),
    width: Math.round(box.width),
    height: Math.round(box.height),
  };
  return bounds.width < 1 || bounds.height < 1 ? undefined : bounds;
}

export function paneBounds(): Bounds | undefined {
  return boundsOf(document.getElementById(PANE_ID));
}

/** The host's answer when the pane is there already: the show found it, so it succeeded. */
export function alreadyExists(failure: unknown): boolean {
  return failureText(failure).toLowerCase().includes('already exists');
}

type Invoke = (name: string, args: object) => Promise<unknown>;
type Show = (path: string | undefined, bounds: Bounds) => Promise<void>;

/**
 * Shows one at a time: each waits until the one before has settled, whatever its outcome. Two
 * shows at once would both find no pane and both make one.
 */
export function consoleShower(call: Invoke): Show {
  let before: Promise<unknown> = Promise.resolve();
  return (path, bounds) => {
    const mine = before
      .then(() => call('console_show', { path: path ?? null, bounds }))
      .then(
        () => undefined,
        (failure: unknown) => {
          if (!alreadyExists(failure)) {
            throw failure;
          }
        },
      );
    before = mine.catch(() => {});
    return mine;
  };
}

/** The page's one console pane show; `path` none keeps the page the pane is on. */
export const consoleShow = consoleShower(invoke);

/** Hides the pane; a failure changes nothing worth telling. */
export function hidePane(): Promise<void> {
  return invoke('console_hide').then(
    () => undefined,
    () => undefined,
  );
}

/** Signing in to connect: the pane exists and this computer is not connected yet. */
export function signingIn(): boolean {
  return (
    !state.useCode &&
    state.info?.pending_link === undefined &&
    signInToConnect(current(), state.status, has('embed'))
  );
}

function signInShown(): boolean {
  return signingIn() && state.tab === 'computer';
}

/** Whether the window shows the pane alone now. */
export function aloneNow(): boolean {
  return paneAlone({
    signingIn: signInShown(),
    paneError: state.paneError,
    tab: state.tab,
    paneShown: state.paneShown,
    bare: state.bare,
  });
}

/** Something of the page lies over the pane's place: the palette, or a narrow window's menu. */
function covered(): boolean {
  return state.palette !== undefined || (state.acctOpen && window.innerWidth <= NARROW_WINDOW);
}

/** The pane is wanted now. The host opens the console from the agent's own status: not before. */
export function paneWanted(): boolean {
  return (
    state.live && !covered() && !state.signingOut && signInShown() && state.paneError === ''
  );
}

function signInPage(): string {
  return storedHold.read() ? SIGN_OUT_THEN_CONNECT : CONNECT_PATH;
}

let syncing = 0;

/**
 * Shows the pane where and on what the state wants, or hides it. Several may run at once, each
 * deciding from the state at its start; the last show wins.
 */
export async function syncConsole(): Promise<void> {
  syncing += 1;
  try {
    await sync();
  } finally {
    syncing -= 1;
  }
}

async function sync(): Promise<void> {
  if (!has('embed')) {
    return;
  }
  if (!paneWanted()) {
    if (state.paneShown) {
      stage({ paneShown: false });
      await hidePane();
    }
    return;
  }
  const bounds = paneBounds();
  const tab = state.tab;
  if (!bounds || tab === undefined) {
    return;
  }
  // The pane showing this tab already keeps the page it is on: the sign-in may be half done.
  const page = state.paneTab === tab ? undefined : appLangPath(signInPage(), state.lang);
  try {
    await consoleShow(page, bounds);
  } catch (failure) {
    logFailure(failure);
    update({ paneError: failureText(failure) });
    return;
  }
  stage({ paneShown: true, paneTab: tab });
  if (state.paneError !== '' || aloneNow() !== state.alone) {
    update({ paneError: '' });
  }
  if (!paneWanted()) {
    await sync();
  }
}

let syncAsked = false;

/** Lets the pane sync run right after the current drawing. */
export function syncAfterDrawing(): void {
  syncAsked = true;
}

/**
 * After each drawing: the sync asked for, or one for a pane that is shown and no longer wanted,
 * or wanted and not shown (the first live status, the sign-in back after a failure).
 */
export function afterDrawing(): void {
  const differs = has('embed') && paneWanted() !== state.paneShown && syncing === 0;
  if (syncAsked || differs) {
    syncAsked = false;
    void syncConsole();
  }
}

let frame: number | undefined;

/** Moves the pane onto the pane element at the next frame, once however often it is asked. */
export function placePane(): void {
  if (frame !== undefined) {
    cancelAnimationFrame(frame);
  }
  frame = requestAnimationFrame(() => {
    frame = undefined;
    const bounds = paneBounds();
    if (has('embed') && state.paneShown && bounds) {
      invoke('console_bounds', { bounds }).catch(() => {});
    }
  });
}

/** A console session outlived a sign-out: the console signs out again, then leads to connect. */
export function signOutThenConnect(): void {
  const bounds = paneBounds();
  if (bounds) {
    consoleShow(SIGN_OUT_THEN_CONNECT, bounds).catch(logFailure);
  }
}
