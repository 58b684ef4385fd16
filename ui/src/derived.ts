// Values computed from the state record at each use, never stored.
import type { NavExtras, Roles } from './console-nav';
import { follow } from './flows';
import { translate, type Values } from './i18n';
import { auditScreen, placesKnown, screen, sessionScreen, type Screen } from './model';
import { state } from './state';

/**
 * The screen the window shows. While the console is signed in as someone else, the session's
 * organization decides the audit period until the computer has moved to it.
 */
export function current(): Screen {
  return sessionScreen(screen(state), follow.other());
}

/** The window is in the audit period. */
export function auditing(): boolean {
  return auditScreen(current());
}

/** Console places may be drawn: an organization in its audit period can be told from an open one. */
export function known(): boolean {
  return placesKnown({
    connected: state.status?.enrolled === true,
    consentTried: state.consentTried,
    sessionKnown: follow.other() !== undefined,
  });
}

/** The roles the sidebar follows: the console's session's when it is someone else. */
export function myRoles(): Roles {
  return follow.other()?.roles ?? state.needs?.roles;
}

export function myExtras(): NavExtras {
  const other = follow.other();
  if (other) {
    return { platformAdmin: other.staff, hqOrg: other.hq };
  }
  return {
    platformAdmin: state.needs?.platform_admin ?? false,
    hqOrg: state.needs?.hq_org ?? false,
  };
}

/** An English text of the page in the page's language. */
export function t(key: string, values?: Values): string {
  return translate(state.lang, key, values);
}
