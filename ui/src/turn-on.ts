// Turn on and the other recording controls, each the body of one act: what they ask the agent,
// in order, and what they keep. The acts draw once they end.
import { agent } from './agent';
import { t } from './derived';
import { plainError } from './errors';
import { watchAsks } from './model';
import { readConsent, readStatus, readWatch, type Status, type Watch } from './records';
import { cohortArg, readPermission, turnOnOutcome, type WatchArgs } from './recording';
import { loadConsent, loadToday } from './refresh';
import { stage, state } from './state';

interface WatchReply {
  watch: Watch | undefined;
  /** The reply carried a watch record (an older server's has none). */
  hasWatch: boolean;
  permission: ReturnType<typeof readPermission>;
}

function readWatchReply(reply: unknown): WatchReply {
  const f =
    typeof reply === 'object' && reply !== null && !Array.isArray(reply)
      ? (reply as Record<string, unknown>)
      : {};
  const watch = readWatch(f.watch);
  return { watch, hasWatch: watch !== undefined, permission: readPermission(f.permission) };
}

/** Asks for the status and keeps it; an answer of another shape keeps the old one. */
async function keepStatus(): Promise<Status | undefined> {
  const status = readStatus(await agent('status'));
  if (status) {
    stage({ status });
  }
  return state.status;
}

/** Keeps the watch record while it asks the person something. */
function keepWatch(watch: Watch | undefined): void {
  stage({ watch: watchAsks(watch) === undefined ? undefined : watch });
}

function keepOutcome(status: Status | undefined, reply: WatchReply): void {
  stage({
    turnOn: turnOnOutcome({
      capture: status?.capture,
      watch: reply.watch,
      permission: reply.permission,
    }),
  });
}

/** Turn on: binds the person's yes to this computer, or says on the card what is missing. */
export async function turnOn(args: WatchArgs = {}): Promise<void> {
  stage({ turnOn: undefined });
  const reply = readWatchReply(await agent('watch_start', args));
  keepWatch(reply.watch);
  const status = await keepStatus();
  keepOutcome(status, reply);
  await loadConsent();
  await loadToday();
}

export type Control = 'pause' | 'snooze_1h' | 'personal_1h' | 'personal_24h';

/** Turn off, Pause for 1 hour and the personal marks: the request, then the status and count. */
export async function control(cmd: Control): Promise<void> {
  await agent(cmd);
  await keepStatus();
  await loadToday();
}

/** The audit notice's Accept: the yes and recording here in the same step. */
export async function acceptAudit(box: string | null): Promise<void> {
  const notice_version = state.consent?.notice_version ?? undefined;
  const asked = await agent('watch_start', { notice_version, cohort: cohortArg(box) });
  const reply = readWatchReply(asked);
  if (!reply.hasWatch) {
    // An older server could not be asked: the yes goes the way it always did.
    await agent('decide', { accept: true, notice_version, cohort: box });
  } else if (watchAsks(reply.watch) === 'notice') {
    // The new notice shows for a new reading.
    await loadConsent();
    const changed = t('The notice changed while you read it. Read it again, then accept.');
    throw new Error(plainError(changed));
  }
  keepWatch(reply.watch);
  const status = await keepStatus();
  keepOutcome(status, reply);
  stage({ reread: false });
  await loadConsent();
  await loadToday();
}

/** Decline on the audit notice. */
export async function declineAudit(): Promise<void> {
  const consent = readConsent(await agent('decide', { accept: false }));
  stage({ consent: consent ?? state.consent, reread: false });
}

/** Stop and delete: the yes withdrawn, and what was kept about the person with it. */
export async function stopAndDelete(): Promise<void> {
  const consent = readConsent(await agent('decide', { accept: false }));
  if (consent) {
    stage({ consent });
  }
  await keepStatus();
  stage({ confirmStop: false });
}
