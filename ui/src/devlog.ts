// The page's developer log: failures worth a look, as warnings, never shown to the person.

/** The text of a failure: its message when it is an error, else its text form. */
export function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

/** Writes a failure to the developer log, marked as the page's own. */
export function logFailure(failure: unknown): void {
  console.warn(`[harlune] ${failureText(failure)}`);
}
