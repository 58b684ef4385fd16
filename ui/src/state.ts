// The page's one state record: every screen is drawn from it and nothing else holds screen state.
import type { Lang } from './i18n';
import type { AppInfo, ConsentReply, NeedsYou, Status, Watch, WatchingToday } from './records';

export type { Lang };

/** What the last Turn on did when recording did not start. */
export interface TurnOn {
  text: string;
  /** The values of the text's placeholders. */
  values?: Record<string, string>;
  path?: string;
  label?: string;
}

/** The open palette: its query and the highlighted option. */
export interface Palette {
  query: string;
  index: number;
}

export interface State {
  lang: Lang;
  info: AppInfo | undefined;
  status: Status | undefined;
  live: boolean;
  consent: ConsentReply | undefined;
  needs: NeedsYou | undefined;
  agentDown: boolean;
  busy: boolean;
  checking: boolean;
  error: string;
  note: string;
  update: string;
  confirmDisconnect: boolean;
  signingOut: boolean;
  captured: unknown;
  today: WatchingToday | undefined;
  doctor: unknown;
  clip: unknown;
  tab: string | undefined;
  needed: boolean;
  consentTried: boolean;
  paneTab: string | undefined;
  paneShown: boolean;
  paneError: string;
  loading: boolean;
  bare: boolean;
  alone: boolean;
  litTab: string | undefined;
  collapsed: Set<string>;
  rail: boolean;
  acctOpen: boolean;
  palette: Palette | undefined;
  watch: Watch | undefined;
  turnOn: TurnOn | undefined;
  reread: boolean;
  confirmStop: boolean;
  useCode: boolean;
}

export function freshState(): State {
  return {
    lang: 'en',
    info: undefined,
    status: undefined,
    live: false,
    consent: undefined,
    needs: undefined,
    agentDown: false,
    busy: false,
    checking: false,
    error: '',
    note: '',
    update: '',
    confirmDisconnect: false,
    signingOut: false,
    captured: undefined,
    today: undefined,
    doctor: undefined,
    clip: undefined,
    tab: undefined,
    needed: false,
    consentTried: false,
    paneTab: undefined,
    paneShown: false,
    paneError: '',
    loading: true,
    bare: false,
    alone: false,
    litTab: undefined,
    collapsed: new Set(),
    rail: false,
    acctOpen: false,
    palette: undefined,
    watch: undefined,
    turnOn: undefined,
    reread: false,
    confirmStop: false,
    useCode: false,
  };
}

export const state: State = freshState();

/** Forgets everything of the session that was left: the next person starts from nothing. */
export function clearSession(s: State): void {
  s.confirmDisconnect = false;
  s.status = undefined;
  s.consent = undefined;
  s.needs = undefined;
  s.today = undefined;
  s.watch = undefined;
  s.turnOn = undefined;
  s.reread = false;
  s.confirmStop = false;
  s.consentTried = false;
  s.paneShown = false;
  s.paneTab = undefined;
  s.bare = false;
  s.acctOpen = false;
  s.useCode = false;
  s.paneError = '';
  s.tab = undefined;
  s.needed = false;
}

/** Whether the host's `features` list holds `word`. */
export function has(word: string): boolean {
  return state.info?.features?.includes(word) ?? false;
}

/** A change to the state record: the fields it sets, or a function that changes the record. */
export type Change = Partial<State> | ((s: State) => void);

// The one place that writes the record: every change of the page comes through here.
function write(change: Change): void {
  if (typeof change === 'function') {
    change(state);
  } else {
    Object.assign(state, change);
  }
}

let drawer: () => void = () => {};

/**
 * The page's way to change its state: applies `change`, then draws the whole window once from the
 * record. Without a change it draws what earlier steps staged.
 */
export function update(change: Change = {}): void {
  write(change);
  drawer();
}

let drawAsked = false;

/**
 * Like `update`, for changes that come in bursts (the agent's events, which the host hands over
 * many at a time): applies `change` at once and draws once for the whole burst, right after it.
 */
export function updateSoon(change: Change = {}): void {
  write(change);
  if (drawAsked) {
    return;
  }
  drawAsked = true;
  setTimeout(() => {
    drawAsked = false;
    drawer();
  }, 0);
}

/**
 * Applies `change` without drawing, for a step whose drawing comes after it: a refresh keeps each
 * answer as it comes and draws once all have come, an act's action is drawn when the act ends,
 * the pane sync keeps what it did and draws only when the window must change, and each drawing
 * decides the tab and the pane's layout before it paints.
 */
export function stage(change: Change): void {
  write(change);
}

/** Names what one drawing is: the window's drawing in the page, a spy in tests. */
export function setDraw(fn: () => void): void {
  drawer = fn;
}
