// The connect, follow and sign-out flows, wired to the page: the state they read, the host and
// agent calls they make, and what they draw. The flows are made when this module loads, while
// modules that use them may still be loading: they reach the pane's functions only when called.
import { act } from './act';
import { agent, withTimeout } from './agent';
import {
  CONSOLE_SIGN_OUT,
  autoEnrol,
  connectDetour,
  signInToConnect,
  storedHold,
} from './autoenrol';
import { invoke } from './bridge';
import {
  backToConnect,
  consoleShow,
  hidePane,
  signInShown,
  signOutThenConnect,
  syncConsole,
} from './console-show';
import { current } from './derived';
import { failureText, logFailure } from './devlog';
import { TIMEOUT_FAILURE } from './errors';
import { forgetLast, leftHere } from './last';
import { signedOutPage } from './model';
import { readStatus, type Status } from './records';
import { refresh } from './refresh';
import { followSession } from './session';
import { CONSOLE_SIGN_OUT_WAIT, signOutFlow, signOutSteps, type SignOutSteps } from './signout';
import { has, stage, state, update } from './state';

/** What the pane shows when the enrol failed: the sign-in stays the way in, with Try again. */
function paneFailed(failure: unknown): void {
  stage({ paneError: failureText(failure), paneShown: false });
  if (has('embed')) {
    void hidePane();
  }
}

/** A new person's computer: their journey and where they start are read anew. */
function connectedAs(status: Status | undefined): void {
  stage((s) => {
    s.status = status ?? s.status;
    s.useCode = false;
    s.consent = undefined;
    s.consentTried = false;
    s.tab = undefined;
    s.paneTab = undefined;
    s.bare = false;
  });
}

/**
 * Enrols with the token as one act, its refresh included; the agent enrols on the server built
 * into the app.
 */
async function enrolWith(token: string): Promise<boolean> {
  const done = await act(async () => {
    let reply: unknown;
    try {
      reply = await agent('enrol', { secret: token });
    } catch (failure) {
      paneFailed(failure);
      throw failure;
    }
    connectedAs(readStatus(reply));
    await refresh();
    return true;
  });
  return done === true;
}

/** The connect flow: the token the console hands over in the pane's address connects here. */
export const enroller = autoEnrol({
  connected: () => state.status?.enrolled === true,
  signingIn: () => signInToConnect(current(), state.status, has('embed')),
  enrol: (token) => enrolWith(token),
  hold: storedHold,
  whenHeld: () => signOutThenConnect(),
});

/** A sign-in that landed elsewhere goes back to the connect page, once. */
export const detour = connectDetour({
  signingIn: () => signInShown(),
  backToConnect: () => backToConnect(),
});

/** Installed by the console's sign-out while it waits for a signed-out page. */
let consoleSignedOut: ((path: string) => void) | undefined;

/** Hands a console path to the sign-out's waiter, when one waits. */
export function toSignOutWaiter(path: string): void {
  consoleSignedOut?.(path);
}

/** Out of sight: the console signs out in the pane at the window's top left corner. */
const OUT_OF_SIGHT = { x: 0, y: 0, width: 1, height: 1 };

/** Signs the console out in the pane, waiting at most for the sign-in page to show. */
async function signOutOfConsole(): Promise<void> {
  const signedOut = new Promise<void>((resolve) => {
    consoleSignedOut = (path) => {
      if (signedOutPage(path)) {
        resolve();
      }
    };
  });
  try {
    await consoleShow(CONSOLE_SIGN_OUT, OUT_OF_SIGHT);
    await withTimeout(signedOut, CONSOLE_SIGN_OUT_WAIT, TIMEOUT_FAILURE);
  } finally {
    consoleSignedOut = undefined;
    await hidePane();
  }
}

/** The server is told only by an agent that runs, for a computer it connected with the pane. */
function tellServer(): (() => Promise<unknown>) | undefined {
  const told = has('embed') && state.status?.enrolled === true && !state.agentDown;
  return told ? () => agent('leave') : undefined;
}

function disconnect(): Promise<unknown> {
  return invoke('disconnect');
}

function signOutStepsNow(): SignOutSteps {
  const consoleKnown =
    has('embed') && state.status?.enrolled === true && state.status.dashboard_url !== undefined;
  return {
    console: consoleKnown ? signOutOfConsole : undefined,
    tellServer: tellServer(),
    forgetLast,
    disconnect,
  };
}

/**
 * Leaves for the console's session: the session in the pane is the one this computer connects
 * for now, so the console is not signed out. The sign-in then hands over a token for its person.
 */
async function moveToSession(): Promise<void> {
  await act(async () => {
    stage({ paneShown: false });
    if (has('embed')) {
      await hidePane();
    }
    await signOutSteps({ tellServer: tellServer(), forgetLast, disconnect }, logFailure);
    leftHere();
    await refresh();
  });
}

/** The follow flow: this computer follows the person signed in to the console in the pane. */
export const follow = followSession({
  who: () => state.consent,
  // Only once the agent answered in this run, never on the status kept from the last one.
  connected: () => state.live && state.status?.enrolled === true && !state.agentDown,
  held: () => storedHold.read(),
  busy: () => state.signingOut,
  move: () => moveToSession(),
  changed: () => {
    update();
    void syncConsole();
  },
});

const signOut = signOutFlow({
  steps: () => signOutStepsNow(),
  begin: () =>
    update({ signingOut: true, acctOpen: false, palette: undefined, paneShown: false }),
  hold: () => enroller.hold(),
  act: (action) => act(action),
  hidePane: () => hidePane(),
  log: (failure) => logFailure(failure),
  leftHere: () => {
    follow.forget();
    leftHere();
  },
  end: () => {
    update({ signingOut: false });
    void syncConsole();
  },
});

/** The one-click sign-out: every "Sign out", "Disconnect and delete", and the tray's. */
export function signOutNow(): void {
  void signOut.signOutNow();
}
