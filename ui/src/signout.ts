// Signing out is one click, with no question, on every screen and in the tray. The console and
// the server are told as far as they answer in time; the local part always runs, so the person is
// never kept in.
import { withTimeout } from './agent';
import { TIMEOUT_FAILURE } from './errors';
import type { Screen } from './model';
import type { Status } from './records';

/** How long the console's sign-out, and then the server, may hold a sign-out up. */
export const CONSOLE_SIGN_OUT_WAIT = 6000;

/**
 * Whether "Sign out" is offered: always when the agent stopped (the host can still disconnect),
 * never before connecting (there is nothing to sign out of), else once connected.
 */
export function signOutShown(
  which: Screen,
  status: Pick<Status, 'enrolled'> | undefined,
  agentDown: boolean,
): boolean {
  if (agentDown || which === 'down') {
    return true;
  }
  if (which === 'starting' || which === 'enrol') {
    return false;
  }
  return status?.enrolled === true;
}

/** What a sign-out does, decided from the state before anything changes. */
export interface SignOutSteps {
  /** Signs the console out in the pane, when there is a console to sign out of. */
  console?: () => Promise<void>;
  /** Tells the server that this computer leaves, when it can be told. */
  tellServer?: () => Promise<unknown>;
  forgetLast(): void;
  /** The host's disconnect: the agent stops and what it keeps here is removed. */
  disconnect(): Promise<unknown>;
}

/**
 * Runs the steps in order. The console and the server are best effort, each bounded by
 * `CONSOLE_SIGN_OUT_WAIT`, their failures written to `log`; a failing disconnect is the caller's
 * to show.
 */
export async function signOutSteps(
  steps: SignOutSteps,
  log: (failure: unknown) => void,
): Promise<void> {
  for (const step of [steps.console, steps.tellServer]) {
    if (step) {
      try {
        await withTimeout(step(), CONSOLE_SIGN_OUT_WAIT, TIMEOUT_FAILURE);
      } catch (failure) {
        log(failure);
      }
    }
  }
  steps.forgetLast();
  await steps.disconnect();
}

export interface SignOutDeps {
  /** The steps, decided now from the state before anything changes. */
  steps(): SignOutSteps;
  /** The window shows "Signing out…" at once, without the pane. */
  begin(): void;
  /** No token connects this computer until the pane shows a signed-out page. */
  hold(): void;
  /** Runs the action as an act. */
  act(action: () => Promise<void>): Promise<unknown>;
  hidePane(): Promise<void>;
  log(failure: unknown): void;
  /** Nothing of the session stays in the window. */
  leftHere(): void;
  /** The window shows the sign-in again. */
  end(): void;
}

export interface SignOutFlow {
  /** Every way out: the buttons, the account menu, Settings, and the tray. */
  signOutNow(): Promise<void>;
  running(): boolean;
}

export function signOutFlow(deps: SignOutDeps): SignOutFlow {
  let running = false;
  return {
    async signOutNow() {
      // A second click while it runs does nothing.
      if (running) {
        return;
      }
      running = true;
      try {
        const steps = deps.steps();
        deps.begin();
        deps.hold();
        await deps.act(async () => {
          await deps.hidePane();
          await signOutSteps(steps, deps.log);
          // Skipped when the disconnect failed: the act shows it and the hold stays.
          deps.leftHere();
        });
      } finally {
        running = false;
        deps.end();
      }
    },
    running: () => running,
  };
}
