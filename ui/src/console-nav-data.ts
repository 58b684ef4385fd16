// The console's navigation, typed: its groups and places, its role cut and its French labels. The
// data itself lives once, in console-nav.json, which the reference console (console/) also packs
// into its program and serves its pages and its role rules from: edit the JSON, and both follow.
// Only the window's own lists are written here; the window's rules live in console-nav.ts.
import data from './console-nav.json';

/** A page of the console's navigation. The empty path is the console's home. */
export interface Place {
  path: string;
  label: string;
  icon: string;
  /** Places shown as the views of this one. */
  views?: Place[];
  /** Deeper pages. */
  pages?: Place[];
  /** More paths that belong to this place's tab. */
  also?: string[];
}

/** A group of the console's sidebar; `label` is its heading, when it has one. */
export interface Group {
  id: string;
  label?: string;
  places: Place[];
}

export const CONSOLE_GROUPS: Group[] = data.groups;

/** The operator's group, for platform staff. */
export const PLATFORM_GROUP: Group = data.platform;

/** The operator's page, for the operator's own organization. */
export const HQ_PAGE: Place = data.hq;

/** A member's own computer, which the member's sidebar shows instead of every computer. */
export const MY_COMPUTER: Place = data.myComputer;

/** The person's own pages, open to every role. */
export const ACCOUNT_PAGES: Place[] = data.account;

export const ACCOUNT_PATH: string = data.accountPath;

/** What a member may open. */
export const MEMBER_PAGES: readonly string[] = data.memberPages;

/** What a viewer may open. */
export const VIEWER_PAGES: readonly string[] = data.viewerPages;

/** The admin pages an approver reads. */
export const APPROVER_ADMIN_PAGES: readonly string[] = data.approverAdminPages;

/**
 * The places of Ctrl or Cmd with 1 to 8, in the sidebar's order. The host's script in the console
 * pane carries the same list for keys pressed inside the pane: change both together.
 */
export const SHORTCUTS: readonly string[] = [
  '',
  '/work',
  '/calendar',
  '/team',
  '/brain',
  '/setup',
  '/admin/people',
  '/admin',
];

/**
 * The console's own French for its places and group headings. The page's dictionary comes first
 * where both have a key ("People", "Needs you"); the account's "Profile", "Sign-in and security"
 * and "Calls" have no French in the console and stay English.
 */
export const CONSOLE_FR: Readonly<Record<string, string>> = data.fr;
