// Values computed from the state record at each use, never stored.
import type { NavExtras, Roles } from './console-nav';
import { translate, type Values } from './i18n';
import { auditScreen, screen, type Screen } from './model';
import { state } from './state';

/** The screen the window shows. */
export function current(): Screen {
  return screen(state);
}

/** The window is in the audit period. */
export function auditing(): boolean {
  return auditScreen(current());
}

export function myRoles(): Roles {
  return state.needs?.roles;
}

export function myExtras(): NavExtras {
  return {
    platformAdmin: state.needs?.platform_admin ?? false,
    hqOrg: state.needs?.hq_org ?? false,
  };
}

/** An English text of the page in the page's language. */
export function t(key: string, values?: Values): string {
  return translate(state.lang, key, values);
}
