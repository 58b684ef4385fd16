// Connecting is automatic: once the person signs in inside the pane, the console hands the window
// a one-time token in the pane's address, and the agent enrols with it.
import { cutPath } from './console-nav';
import { signedOutPage, type Screen } from './model';
import type { Status } from './records';
import { JOIN_TOKEN_FORM } from './secret';
import { readKey, removeKey, writeKey } from './storage';

/** The page that connects this computer for the person signed in. */
export const CONNECT_PATH = '/account/this-computer';
/** Signs the console's session out and lands on the sign-in. */
export const CONSOLE_SIGN_OUT = '/account/sign-out';
/** Signs out first, then leads to the connect page: a session that survived a sign-out. */
export const SIGN_OUT_THEN_CONNECT = `${CONSOLE_SIGN_OUT}?next=${encodeURIComponent(CONNECT_PATH)}`;

/** Set while a sign-out waits for the sign-in page; kept across restarts. */
export const HOLD_KEY = 'harlune.signed-out';

// The connect page serves every path below it, its marks included.
const BELOW_CONNECT = `${CONNECT_PATH}/`;
const TOKEN_MARK = `${CONNECT_PATH}/connect/`;

/** The one-time token a console path carries, or none. */
export function connectToken(path: string): string | undefined {
  const end = path.search(/[?#]/);
  const cut = end < 0 ? path : path.slice(0, end);
  if (!cut.startsWith(TOKEN_MARK)) {
    return undefined;
  }
  const token = cut.slice(TOKEN_MARK.length).replace(/\/+$/, '');
  return JOIN_TOKEN_FORM.test(token) ? token : undefined;
}

/** The pane exists, the computer is not connected: signing in here connects it. */
export function signInToConnect(
  which: Screen,
  status: Pick<Status, 'enrolled'> | undefined,
  embed: boolean,
): boolean {
  return embed && which === 'enrol' && status !== undefined && status.enrolled !== true;
}

/** Where the hold lives. */
export interface HoldStore {
  read(): boolean;
  write(on: boolean): void;
}

/** The hold in the page's local storage (in memory when the storage fails). */
export const storedHold: HoldStore = {
  read: () => readKey(HOLD_KEY) === '1',
  write: (on) => (on ? writeKey(HOLD_KEY, '1') : removeKey(HOLD_KEY)),
};

export interface ConnectDeps {
  connected(): boolean;
  /** The window signs in to connect: only then does a token in the pane's address connect. */
  signingIn(): boolean;
  /** Enrols with the token; resolves whether it connected. */
  enrol(token: string): Promise<boolean>;
  hold: HoldStore;
  /** A token came while held: the console's session outlived a sign-out. */
  whenHeld(): void;
}

export interface ConnectFlow {
  /** Each console path the pane reaches; resolves whether it connected this computer. */
  seen(path: string): Promise<boolean>;
  /** Set when a sign-out starts: no token connects until the pane shows a signed-out page. */
  hold(): void;
  held(): boolean;
}

export function autoEnrol(deps: ConnectDeps): ConnectFlow {
  const used = new Set<string>();
  let running = false;
  return {
    async seen(path) {
      if (signedOutPage(path)) {
        // Signed out for sure: the next sign-in is the person's own.
        if (deps.hold.read()) {
          deps.hold.write(false);
        }
        return false;
      }
      const token = connectToken(path);
      if (
        token === undefined ||
        used.has(token) ||
        running ||
        deps.connected() ||
        !deps.signingIn()
      ) {
        return false;
      }
      used.add(token);
      if (deps.hold.read()) {
        deps.whenHeld();
        return false;
      }
      running = true;
      try {
        return await deps.enrol(token);
      } finally {
        running = false;
      }
    },
    hold() {
      deps.hold.write(true);
    },
    held() {
      return deps.hold.read();
    },
  };
}

export interface DetourDeps {
  /** The window signs in to connect, the sign-in in the pane. */
  signingIn(): boolean;
  /** Sends the pane back to the connect page. */
  backToConnect(): void;
}

/**
 * After a detour (creating an account, a reset password) the console may land on one of its own
 * pages once signed in, instead of the connect page that hands over this computer's token. While
 * signing in to connect, such a landing sends the pane back to the connect page, once for each
 * sign-in, so that signing in always connects and a console that will not stay there is not
 * chased round.
 */
export function connectDetour(deps: DetourDeps): { seen(path: string): void } {
  let sentBack = false;
  return {
    seen(path) {
      if (signedOutPage(path)) {
        sentBack = false;
        return;
      }
      const cut = cutPath(path);
      // The connect page and the sign-out before it are steps of the sign-in, not a landing.
      const onTheWay =
        cut === CONNECT_PATH || cut.startsWith(BELOW_CONNECT) || cut === CONSOLE_SIGN_OUT;
      if (sentBack || onTheWay || !deps.signingIn()) {
        return;
      }
      sentBack = true;
      deps.backToConnect();
    },
  };
}
