// Asking again while the audit status waits on someone else: one refresh at a time, shown on the
// Refresh button while it runs.
import { oneAtATime } from './audit';
import { current } from './derived';
import { waitingNow } from './model';
import { refresh } from './refresh';
import { state, update } from './state';

export const recheck = oneAtATime(async () => {
  update({ checking: true });
  try {
    await refresh();
  } finally {
    update({ checking: false });
  }
});

/** Asks again only while the screen waits: a person already recording is left alone. */
export function recheckIfWaiting(): void {
  if (waitingNow(state.tab, current(), state.consent, state.status)) {
    void recheck();
  }
}

/** The window coming to the front or the page becoming visible again asks again. */
export function listenForReturn(): void {
  window.addEventListener('focus', recheckIfWaiting);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') {
      recheckIfWaiting();
    }
  });
}
