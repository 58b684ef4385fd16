// The last answers the home showed, kept so that it shows the moment the window opens; the
// agent answers a second or so later and replaces them. Nothing secret is in them.
import {
  readConsent,
  readNeedsYou,
  readStatus,
  readWatchingToday,
  type ConsentReply,
  type NeedsYou,
  type Status,
  type WatchingToday,
} from './records';
import { clearSession, stage, state } from './state';
import { readJson, removeKey, writeKey } from './storage';

export const LAST_KEY = 'harlune.home.last';

interface LastAnswers {
  status: Status | undefined;
  consent: ConsentReply | undefined;
  needs: NeedsYou | undefined;
  today: WatchingToday | undefined;
}

/** Keeps the last answers while the computer is connected; forgets them otherwise. */
export function saveLast(): void {
  if (!state.status?.enrolled) {
    forgetLast();
    return;
  }
  const last: LastAnswers = {
    status: state.status,
    consent: state.consent,
    needs: state.needs,
    today: state.today,
  };
  writeKey(LAST_KEY, JSON.stringify(last));
}

/** Fills the record from the kept answers of a connected computer; start draws them. */
export function loadLast(): void {
  const kept = readJson(LAST_KEY);
  if (typeof kept !== 'object' || kept === null) {
    return;
  }
  const last = kept as Record<string, unknown>;
  const status = readStatus(last.status);
  if (status?.enrolled !== true) {
    return;
  }
  const consent = readConsent(last.consent);
  stage({
    status,
    consent,
    consentTried: consent !== undefined,
    needs: readNeedsYou(last.needs),
    today: readWatchingToday(last.today),
  });
}

export function forgetLast(): void {
  removeKey(LAST_KEY);
}

/** After a disconnect, a sign-out or a move to another session: nothing of it stays. */
export function leftHere(): void {
  stage(clearSession);
  forgetLast();
}
