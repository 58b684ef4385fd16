// What the page reads from the host and the agent, and tolerant readers for it. The JSON comes
// from outside: a reader takes anything, keeps the fields it knows with the right type, drops the
// rest and never throws. A field that is absent or of the wrong type is simply missing.

/** A version of a notice: the server sends a text or a number. */
export type Version = string | number;

/** A connect link that the host received and that waits for the person's confirmation. */
export interface PendingLink {
  host?: string;
}

/** The host's facts, as `app_info` answers them. */
export interface AppInfo {
  version?: string;
  os?: string;
  lang?: string;
  lang_chosen?: boolean;
  autostart?: boolean;
  notifications?: boolean;
  updates?: boolean;
  agent_down?: boolean;
  features?: string[];
  computer?: string;
  pending_link?: PendingLink;
  link_refused?: string;
}

/** The recording state inside a status. */
export interface Capture {
  state: string;
  reason?: string;
  until?: string;
  queued?: number;
  message?: string;
}

/** What starting recording still waits for, and who may fix it. */
export interface WaitingFor {
  code?: string;
  you_can_fix?: boolean;
  path?: string;
  message?: string;
}

/** The AI data-sharing notice as a watch record tells it. */
export interface WatchAi {
  held?: boolean;
  is_owner?: boolean;
  version?: Version;
  providers?: string[];
  categories?: string[];
}

/** What Turn on still needs: in `watch_start`'s reply and in a status. */
export interface Watch {
  state?: string;
  waiting_for?: WaitingFor;
  ai?: WatchAi;
  notice_title?: string;
  notice_body?: string;
  notice_version?: Version;
  other_computers?: string[];
  needs_cohort?: boolean;
}

/** What the agent says about itself and the computer. */
export interface Status {
  enrolled?: boolean;
  running?: boolean;
  connected?: boolean;
  link_error?: string;
  last_sync?: number;
  computer?: string;
  capture?: Capture;
  ai_paused?: boolean;
  watch?: Watch;
  dashboard_url?: string;
}

/** Where the organization stands on its way in: the audit period and its onboarding. */
export interface Journey {
  locked?: boolean;
  door?: string;
  state?: string;
  audit_day?: number;
  audit_days?: number;
  kickoff_asked?: boolean;
}

/**
 * The agent's `consent` reply. `notice_version` keeps the JSON null apart from a missing key:
 * null says that no notice is published, which some rules read differently from a missing key.
 */
export interface ConsentReply {
  consent?: string;
  notice_version?: Version | null;
  notice_title?: string;
  notice_body?: string;
  needs_cohort?: boolean;
  org_name?: string;
  person_name?: string;
  person_id?: string;
  org_id?: string;
  language?: string;
  journey?: Journey;
}

/** What waits for the person, and who the person is in the console. */
export interface NeedsYou {
  inbox?: number;
  sign_in_codes?: number;
  approvals?: number;
  roles?: string[];
  platform_admin?: boolean;
  hq_org?: boolean;
}

/** Today's count of recorded steps. */
export interface WatchingToday {
  steps?: number;
  apps?: number;
}

/** The person signed in to the console shown in the window, as the console names them. */
export interface ConsoleSession {
  person: string;
  org: string;
  locked: boolean;
  roles: string[];
  staff: boolean;
  hq: boolean;
}

type Fields = Record<string, unknown>;

function fieldsOf(value: unknown): Fields | undefined {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Fields)
    : undefined;
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function flag(value: unknown): boolean | undefined {
  return typeof value === 'boolean' ? value : undefined;
}

function num(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

function count(value: unknown): number | undefined {
  const n = num(value);
  return n !== undefined && Number.isInteger(n) && n >= 0 ? n : undefined;
}

function version(value: unknown): Version | undefined {
  return text(value) ?? num(value);
}

/** A list of texts; other elements are dropped, a value that is no list is missing. */
function texts(value: unknown): string[] | undefined {
  return Array.isArray(value)
    ? value.filter((item): item is string => typeof item === 'string')
    : undefined;
}

/** Drops the keys whose value is missing, so that a record holds only what was read. */
function compact<T extends object>(record: T): T {
  for (const key of Object.keys(record) as (keyof T)[]) {
    if (record[key] === undefined) {
      delete record[key];
    }
  }
  return record;
}

export function readPendingLink(value: unknown): PendingLink | undefined {
  const f = fieldsOf(value);
  return f && compact({ host: text(f.host) });
}

export function readAppInfo(value: unknown): AppInfo | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      version: text(f.version),
      os: text(f.os),
      lang: text(f.lang),
      lang_chosen: flag(f.lang_chosen),
      autostart: flag(f.autostart),
      notifications: flag(f.notifications),
      updates: flag(f.updates),
      agent_down: flag(f.agent_down),
      features: texts(f.features),
      computer: text(f.computer),
      pending_link: readPendingLink(f.pending_link),
      link_refused: text(f.link_refused),
    })
  );
}

/** A capture without a text `state` says nothing: it reads as no capture. */
export function readCapture(value: unknown): Capture | undefined {
  const f = fieldsOf(value);
  const state = text(f?.state);
  if (!f || state === undefined) {
    return undefined;
  }
  return compact({
    state,
    reason: text(f.reason),
    until: text(f.until),
    queued: count(f.queued),
    message: text(f.message),
  });
}

function readWaitingFor(value: unknown): WaitingFor | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      code: text(f.code),
      you_can_fix: flag(f.you_can_fix),
      path: text(f.path),
      message: text(f.message),
    })
  );
}

function readWatchAi(value: unknown): WatchAi | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      held: flag(f.held),
      is_owner: flag(f.is_owner),
      version: version(f.version),
      providers: texts(f.providers),
      categories: texts(f.categories),
    })
  );
}

export function readWatch(value: unknown): Watch | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      state: text(f.state),
      waiting_for: readWaitingFor(f.waiting_for),
      ai: readWatchAi(f.ai),
      notice_title: text(f.notice_title),
      notice_body: text(f.notice_body),
      notice_version: version(f.notice_version),
      other_computers: texts(f.other_computers),
      needs_cohort: flag(f.needs_cohort),
    })
  );
}

export function readStatus(value: unknown): Status | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      enrolled: flag(f.enrolled),
      running: flag(f.running),
      connected: flag(f.connected),
      link_error: text(f.link_error),
      last_sync: num(f.last_sync),
      computer: text(f.computer),
      capture: readCapture(f.capture),
      ai_paused: flag(f.ai_paused),
      watch: readWatch(f.watch),
      dashboard_url: text(f.dashboard_url),
    })
  );
}

export function readJourney(value: unknown): Journey | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      locked: flag(f.locked),
      door: text(f.door),
      state: text(f.state),
      audit_day: num(f.audit_day),
      audit_days: num(f.audit_days),
      kickoff_asked: flag(f.kickoff_asked),
    })
  );
}

/** An id may come as a text or a number; the page compares ids as texts. */
function id(value: unknown): string | undefined {
  const n = num(value);
  return text(value) ?? (n === undefined ? undefined : String(n));
}

export function readConsent(value: unknown): ConsentReply | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      consent: text(f.consent),
      notice_version: f.notice_version === null ? null : version(f.notice_version),
      notice_title: text(f.notice_title),
      notice_body: text(f.notice_body),
      needs_cohort: flag(f.needs_cohort),
      org_name: text(f.org_name),
      person_name: text(f.person_name),
      person_id: id(f.person_id),
      org_id: id(f.org_id),
      language: text(f.language),
      journey: readJourney(f.journey),
    })
  );
}

export function readNeedsYou(value: unknown): NeedsYou | undefined {
  const f = fieldsOf(value);
  return (
    f &&
    compact({
      inbox: count(f.inbox),
      sign_in_codes: count(f.sign_in_codes),
      approvals: count(f.approvals),
      roles: texts(f.roles),
      platform_admin: flag(f.platform_admin),
      hq_org: flag(f.hq_org),
    })
  );
}

export function readWatchingToday(value: unknown): WatchingToday | undefined {
  const f = fieldsOf(value);
  return f && compact({ steps: count(f.steps), apps: count(f.apps) });
}
