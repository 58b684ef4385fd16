// The console pane as the page drives it: the host lays a second web view exactly over the page's
// pane element. The page decides when it shows, on which page and where; shows go one at a time.
import { act } from './act';
import { withTimeout } from './agent';
import { CONNECT_PATH, SIGN_OUT_THEN_CONNECT, signInToConnect, storedHold } from './autoenrol';
import { invoke } from './bridge';
import { auditPathAllowed, isConsoleTab, tabFor, tabPath } from './console-nav';
import { auditing, current, myExtras, myRoles } from './derived';
import { failureText, logFailure } from './devlog';
import { TIMEOUT_FAILURE } from './errors';
import { appLangPath } from './i18n';
import { computerFirst, consoleAllowed, paneAlone, paneWanted, syncPlan } from './model';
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
 * How long one show may take before the next may go. The host answers at once; a show that never
 * answers must not hold every later one back for ever.
 */
export const SHOW_WAIT = 20_000;

/**
 * Shows one at a time: each waits until the one before has settled, whatever its outcome, or has
 * taken longer than `wait`. Two shows at once would both find no pane and both make one.
 */
export function consoleShower(call: Invoke, wait = SHOW_WAIT): Show {
  let before: Promise<unknown> = Promise.resolve();
  return (path, bounds) => {
    const mine = before
      .then(() =>
        withTimeout(call('console_show', { path: path ?? null, bounds }), wait, TIMEOUT_FAILURE),
      )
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

/** The sign-in fills the window: signing in to connect on "This computer". */
export function signInShown(): boolean {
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

/** Whether the console may show on the open tab. */
export function consoleAllowedNow(): boolean {
  return consoleAllowed({
    screen: current(),
    status: state.status,
    tab: state.tab,
    roles: myRoles(),
    extras: myExtras(),
  });
}

/**
 * Something of the page lies over the pane's place: the palette, or the account menu when the
 * sidebar is a rail (chosen, or forced by a narrow window), for the menu is wider than the rail.
 */
function covered(): boolean {
  const rail = state.rail || window.innerWidth <= NARROW_WINDOW;
  return state.palette !== undefined || (state.acctOpen && rail);
}

function wantInput() {
  return {
    live: state.live,
    covered: covered(),
    signingOut: state.signingOut,
    signIn: signInShown(),
    paneError: state.paneError,
    tab: state.tab,
    consoleAllowed: consoleAllowedNow(),
  };
}

/** The pane is wanted now. */
function paneWantedNow(): boolean {
  return paneWanted(wantInput());
}

/** What the pane sync does now, the pane element placed or not. */
function planNow(path: string | undefined, placed: boolean) {
  const tab = state.tab;
  return syncPlan({
    ...wantInput(),
    embed: has('embed'),
    paneShown: state.paneShown,
    paneTab: state.paneTab,
    placed,
    path,
    tabPage: tab === undefined ? '' : tabPath(tab, myRoles()),
    signInPage: storedHold.read() ? SIGN_OUT_THEN_CONNECT : CONNECT_PATH,
    lang: state.lang,
  });
}

/**
 * Resolves once the window's next frame is laid out, where reading the pane element's rectangle
 * costs no layout of its own (read right after a drawing, it would lay the window out twice). A
 * hidden window makes no frames: there it resolves at once.
 */
function laidOut(): Promise<void> {
  if (document.visibilityState !== 'visible') {
    return Promise.resolve();
  }
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/**
 * Shows the pane where and on what the state wants, or hides it; `path` names the console page to
 * open. Several may run at once, each deciding from the state once the window is laid out, in the
 * order asked; the last show wins.
 */
export async function syncConsole(path?: string): Promise<void> {
  // A hide needs no rectangle and goes at once: whatever covers the pane must not wait a frame.
  if (planNow(path, true).kind === 'show') {
    await laidOut();
  }
  const bounds = paneBounds();
  const tab = state.tab;
  const plan = planNow(path, bounds !== undefined);
  if (plan.kind === 'hide') {
    stage({ paneShown: false });
    await hidePane();
    return;
  }
  if (plan.kind === 'nothing' || !bounds) {
    return;
  }
  try {
    await consoleShow(plan.path, bounds);
  } catch (failure) {
    logFailure(failure);
    update({ paneError: failureText(failure) });
    return;
  }
  stage({ paneShown: true, paneTab: tab });
  if (state.paneError !== '' || aloneNow() !== state.alone) {
    update({ paneError: '' });
  }
  // The tab became one of the app's own meanwhile: this hides the pane again.
  if (!paneWantedNow()) {
    await syncConsole();
  }
}

/** What the drawing asked of the pane sync, and the page it named. */
let asked: { path?: string } | undefined;

/** Lets the pane sync run right after the current drawing, with the page to open, if any. */
export function syncAfterDrawing(path?: string): void {
  asked = { path: path ?? asked?.path };
}

/** After each drawing: the sync it asked for. */
export function afterDrawing(): void {
  const request = asked;
  asked = undefined;
  if (request) {
    void syncConsole(request.path);
  }
}

/**
 * Opens a tab: a sidebar item, a chip, a button. A console tab clicked again goes back to its
 * first page.
 */
export function selectTab(tab: string): void {
  const again = state.tab === tab && isConsoleTab(tab);
  update({ tab, error: '', note: '' });
  void syncConsole(again ? tabPath(tab, myRoles()) : undefined);
}

/**
 * Opens a console page asked for by the tray, a screen's button or a link of the page. Where the
 * computer needs the person first and the page may not open, "This computer" opens instead.
 */
export function openConsole(path: string): void {
  if (!has('embed')) {
    void act(() => invoke('open_dashboard', { path }));
    return;
  }
  const auditAllows = auditing() && auditPathAllowed(path, myRoles(), myExtras());
  const first = computerFirst(current(), state.status);
  if (state.status?.enrolled !== true || (first && !auditAllows)) {
    selectTab('computer');
    return;
  }
  update({ tab: tabFor(path) ?? 'console', error: '', note: '' });
  void syncConsole(path);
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

/**
 * A console session outlived a sign-out: the console signs out again, then leads to connect. The
 * pane shows that, whatever the window drew before (a failure that came first is over).
 */
export function signOutThenConnect(): void {
  const bounds = paneBounds();
  if (bounds) {
    consoleShow(SIGN_OUT_THEN_CONNECT, bounds).then(
      () => update({ paneShown: true, paneError: '' }),
      logFailure,
    );
  }
}

/** Signing in landed elsewhere than the connect page: back to it, in the app's language. */
export function backToConnect(): void {
  const bounds = paneBounds();
  if (bounds) {
    consoleShow(appLangPath(CONNECT_PATH, state.lang), bounds).catch(logFailure);
  }
}
