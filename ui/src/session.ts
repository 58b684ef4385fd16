// Following the console: this computer belongs to the person signed in to the console in this
// window. The console names its session for a moment in the pane's address; when that is someone
// else, the sidebar follows at once, and the computer leaves and connects again for them, once.
import { CONNECT_PATH } from './autoenrol';
import { cutPath } from './console-nav';
import { signedOutPage } from './model';
import type { ConsentReply, ConsoleSession } from './records';

/** Where the console names its session. */
export const SESSION_PATH = `${CONNECT_PATH}/session`;

const ID_FORM = /^[A-Za-z0-9_-]{1,128}$/;
const ROLE_WORDS = ['owner', 'admin', 'approver', 'member', 'viewer'];

/** Whether a console path is the session mark, which is never a page of its own. */
export function isSessionMark(path: string): boolean {
  const end = path.search(/[?#]/);
  const cut = end < 0 ? path : path.slice(0, end);
  return cut === SESSION_PATH || cut.startsWith(`${SESSION_PATH}/`);
}

/** The console session a path names, or none. */
export function sessionFrom(path: string): ConsoleSession | undefined {
  if (!isSessionMark(path)) {
    return undefined;
  }
  const rest = cutPath(path).slice(SESSION_PATH.length + 1);
  const parts = rest.split('/');
  if (parts.length !== 3) {
    return undefined;
  }
  const [person, org, joined] = parts;
  if (!ID_FORM.test(person) || !ID_FORM.test(org)) {
    return undefined;
  }
  const words = joined.split('.');
  if (!words.includes('locked') && !words.includes('open')) {
    return undefined;
  }
  return {
    person,
    org,
    locked: words.includes('locked'),
    roles: words.filter((word) => ROLE_WORDS.includes(word)),
    staff: words.includes('staff'),
    hq: words.includes('hq'),
  };
}

type Who = Pick<ConsentReply, 'person_id' | 'org_id'>;

/**
 * Whether the session is someone else than the computer's person: another person, or the same
 * person in another organization. Never without both ids of the consent (an older server).
 */
export function otherSession(
  session: ConsoleSession | undefined,
  who: Who | undefined,
): boolean {
  if (!session || who?.person_id === undefined || who.org_id === undefined) {
    return false;
  }
  return session.person !== who.person_id || session.org !== who.org_id;
}

function sameSession(a: ConsoleSession | undefined, b: ConsoleSession | undefined): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

export interface FollowDeps {
  /** The computer's person, from the consent reply. */
  who(): Who | undefined;
  /** The agent answered in this run that the computer is connected, and it is not down. */
  connected(): boolean;
  /** A sign-out waits for the sign-in page. */
  held(): boolean;
  /** A sign-out runs. */
  busy(): boolean;
  /** Leaves here and disconnects, so that the sign-in connects again for the session. */
  move(): Promise<void>;
  /** The current session changed: the sidebar and the audit period follow it. */
  changed(): void;
}

export interface FollowFlow {
  /** Each console path the pane reaches. */
  seen(path: string): Promise<void>;
  /** Moves when the session is someone else, once per session in a run. */
  check(): Promise<void>;
  session(): ConsoleSession | undefined;
  /** The current session when it is someone else, else none. */
  other(): ConsoleSession | undefined;
  forget(): void;
}

export function followSession(deps: FollowDeps): FollowFlow {
  let current: ConsoleSession | undefined;
  let moving = false;
  const moved = new Set<string>();

  const become = (session: ConsoleSession | undefined): void => {
    const changed = !sameSession(current, session);
    current = session;
    if (changed) {
      deps.changed();
    }
  };

  const flow: FollowFlow = {
    async seen(path) {
      if (signedOutPage(path)) {
        become(undefined);
        return;
      }
      const session = sessionFrom(path);
      if (session) {
        become(session);
        await flow.check();
      }
    },
    async check() {
      const session = flow.other();
      if (!session || moving || !deps.connected() || deps.held() || deps.busy()) {
        return;
      }
      // Keyed by person and organization: never a loop, never twice in a run.
      const key = JSON.stringify([session.person, session.org]);
      if (moved.has(key)) {
        return;
      }
      moved.add(key);
      moving = true;
      try {
        await deps.move();
      } finally {
        moving = false;
      }
    },
    session: () => current,
    other: () => (otherSession(current, deps.who()) ? current : undefined),
    forget() {
      current = undefined;
    },
  };
  return flow;
}
