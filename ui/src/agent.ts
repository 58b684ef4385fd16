// The agent, as the page asks it: every request goes through the host's `agent` command, and the
// page stops waiting a little after the host would have, so that a coming reply is never cut.
import { invoke } from './bridge';
import { TIMEOUT_FAILURE } from './errors';

/** Enrolling waits on the server's side too. */
export const ENROL_TIMEOUT = 95_000;
export const AGENT_TIMEOUT = 35_000;

export function agentTimeout(cmd: string): number {
  return cmd === 'enrol' ? ENROL_TIMEOUT : AGENT_TIMEOUT;
}

/**
 * The call's own outcome if it settles within `ms`, else a failure with `text`. The call is not
 * cancelled; a late outcome is dropped.
 */
export function withTimeout<T>(call: Promise<T>, ms: number, text: string): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(text)), ms);
    call.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

/** One agent request; resolves with its reply as it came, which the caller reads tolerantly. */
export function agent(cmd: string, args: object = {}): Promise<unknown> {
  return withTimeout(invoke<unknown>('agent', { cmd, args }), agentTimeout(cmd), TIMEOUT_FAILURE);
}
