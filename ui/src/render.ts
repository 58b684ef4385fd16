// Painting: the whole window is built again from the state record, which it reads and never
// changes (what follows from the record, such as the open tab, is decided before, in drawing.ts).
// Preact puts the new window in place of the old one by changing only what differs, so what the
// person holds (the focus, a selection, the sidebar's scroll) survives; the steps after the paint
// put back what a changed layout lost.
import { h, render as paint, type ComponentChild } from 'preact';
import { isConsoleTab } from './console-nav';
import { signInShown } from './console-show';
import { current, t } from './derived';
import { failureText, logFailure } from './devlog';
import type { Screen } from './model';
import { auditNoticeScreen } from './screens/audit-notice';
import { auditStatusScreen } from './screens/audit-status';
import { consolePlaceholder } from './screens/console-placeholder';
import { consentScreen } from './screens/consent';
import { downScreen } from './screens/down';
import { enrolScreen } from './screens/enrol';
import { errorBlock } from './screens/error-block';
import { homeScreen } from './screens/home';
import { holdPaletteFocus, palette } from './screens/palette';
import { placeholder } from './screens/placeholder';
import { recordingCard } from './screens/recording-card';
import { sidebar } from './screens/sidebar';
import { settingsScreen } from './screens/settings';
import { paneErrorCard, skeleton } from './screens/sign-in';
import { signOutRow } from './screens/sign-out-row';
import { signingOutCard } from './screens/signing-out';
import { startingLine } from './screens/starting';
import { signOutShown } from './signout';
import { state } from './state';

/** What the person held before a drawing. */
interface Held {
  box?: { id: string; start: number | null; end: number | null };
  sideScroll?: number;
  sideTab?: string;
}

function sidebarOf(root: HTMLElement): HTMLElement | null {
  return root.querySelector<HTMLElement>('.sidebar');
}

function isTextBox(element: Element | null): element is HTMLInputElement | HTMLTextAreaElement {
  return element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;
}

function remember(root: HTMLElement): Held {
  const held: Held = {};
  const active = document.activeElement;
  if (isTextBox(active) && active.id !== '') {
    held.box = { id: active.id, start: active.selectionStart, end: active.selectionEnd };
  }
  const sidebar = sidebarOf(root);
  if (sidebar) {
    held.sideScroll = sidebar.scrollTop;
    if (active instanceof HTMLElement && sidebar.contains(active)) {
      held.sideTab = active.dataset.tab;
    }
  }
  return held;
}

function sidebarItem(sidebar: HTMLElement, tab: string): HTMLElement | null {
  return sidebar.querySelector<HTMLElement>(`[data-tab="${CSS.escape(tab)}"]`);
}

function restoreSidebar(root: HTMLElement, held: Held): void {
  const sidebar = sidebarOf(root);
  if (!sidebar) {
    return;
  }
  if (held.sideScroll !== undefined && sidebar.scrollTop !== held.sideScroll) {
    sidebar.scrollTop = held.sideScroll;
  }
  if (held.sideTab !== undefined) {
    const item = sidebarItem(sidebar, held.sideTab);
    if (item && document.activeElement !== item) {
      item.focus({ preventScroll: true });
    }
  }
}

/** Scrolls the lit sidebar item into view only as far as needed, and only when it lies outside. */
export function bringLitIntoView(root: HTMLElement): void {
  const sidebar = sidebarOf(root);
  if (!sidebar || state.tab === undefined) {
    return;
  }
  const lit = sidebarItem(sidebar, state.tab);
  if (lit && outside(lit, sidebar)) {
    lit.scrollIntoView({ block: 'nearest' });
  }
}

function outside(item: HTMLElement, box: HTMLElement): boolean {
  const a = item.getBoundingClientRect();
  const b = box.getBoundingClientRect();
  return a.top < b.top || a.bottom > b.bottom;
}

/** Typing is never interrupted by a drawing: the same box gets the focus and the selection. */
function restoreBox(held: Held): void {
  const box = held.box;
  if (!box || state.palette || document.activeElement?.id === box.id) {
    return;
  }
  const again = document.getElementById(box.id);
  if (isTextBox(again)) {
    again.focus({ preventScroll: true });
    if (box.start !== null && box.end !== null) {
      again.setSelectionRange(box.start, box.end);
    }
  }
}

/**
 * The box a screen marks for the focus takes it after each drawing, unless the person holds the
 * focus elsewhere: in another box or in the sidebar.
 */
function focusMarked(root: HTMLElement): void {
  const marked = root.querySelector<HTMLElement>('[data-autofocus]');
  const active = document.activeElement;
  if (!marked || active === marked || isTextBox(active) || sidebarOf(root)?.contains(active)) {
    return;
  }
  marked.focus({ preventScroll: true });
}

function screenFor(which: Screen): ComponentChild {
  switch (which) {
    case 'down':
      return downScreen();
    case 'starting':
      return startingLine();
    case 'enrol':
      return enrolScreen();
    case 'consent':
      return state.consent ? consentScreen(state.consent) : placeholder(which);
    case 'home':
      return state.status ? homeScreen({ recordingCard: recordingCard() }) : placeholder(which);
    case 'audit_notice':
      return auditNoticeScreen();
    case 'audit':
      return auditStatusScreen();
    default:
      return placeholder(which);
  }
}

function footer(): ComponentChild {
  return h(
    'p',
    { class: 'footer' },
    state.info?.os === 'macos'
      ? t('Close this window any time: Harlune keeps running in the menu bar.')
      : t('Close this window any time: Harlune keeps running in the notification area.'),
  );
}

/** The computer's own area: the error, the note, the screen, the way out and the footer. */
function mainArea(which: Screen): ComponentChild {
  const onSettings = state.tab === 'settings';
  return h(
    'main',
    { class: 'screen', 'data-screen': which },
    state.error === '' ? null : errorBlock(state.error),
    state.note === '' ? null : h('p', { class: 'note', role: 'status' }, state.note),
    onSettings ? settingsScreen() : screenFor(which),
    !onSettings && signOutShown(which, state.status, state.agentDown) ? signOutRow() : null,
    footer(),
  );
}

function paneContent(which: Screen): { content: ComponentChild; inMain: boolean } {
  if (state.signingOut) {
    return { content: h('div', { class: 'screen' }, signingOutCard()), inMain: false };
  }
  if (state.tab === undefined) {
    return { content: startingLine(), inMain: false };
  }
  if (isConsoleTab(state.tab)) {
    return { content: consolePlaceholder(), inMain: false };
  }
  if (signInShown()) {
    return { content: state.paneError === '' ? skeleton() : paneErrorCard(), inMain: false };
  }
  return { content: mainArea(which), inMain: true };
}

/** Facts for whoever looks under the hood: the host's version. */
function about(): ComponentChild {
  const version = state.info?.version ?? '';
  return h('data', { id: 'version', value: version, hidden: true }, version);
}

function shell(): { tree: ComponentChild; inMain: boolean } {
  const which = current();
  const { content, inMain } = paneContent(which);
  // Alone, the shell holds only the pane: the sign-in, or a signed-out console page.
  const tree = h(
    'div',
    { class: state.alone ? 'shell alone' : 'shell' },
    state.alone ? null : sidebar(),
    h('div', { class: 'pane', id: 'pane' }, content),
    palette(),
    about(),
  );
  return { tree, inMain };
}

/** What is drawn when building the window failed: the failure, worded, and nothing else. */
function brokenShell(failure: unknown): ComponentChild {
  return h(
    'div',
    { class: 'shell' },
    h('div', { class: 'pane' }, h('main', { class: 'screen' }, errorBlock(failureText(failure)))),
  );
}

/** Shows a failure of drawing in place of the window, and writes it to the developer log. */
export function renderFailure(root: HTMLElement, failure: unknown): void {
  logFailure(failure);
  paint(brokenShell(failure), root);
}

/**
 * Paints the whole window from the state record into `root`, reading the record and never
 * changing it. A record of an unexpected shape never throws out of here: the failure is drawn
 * instead, and the result is false.
 */
export function render(root: HTMLElement): boolean {
  const held = remember(root);
  // The document's own "Starting…" stood in until now; the painter would keep it beside the window.
  root.querySelector(':scope > .boot')?.remove();
  try {
    const { tree, inMain } = shell();
    paint(tree, root);
    restoreSidebar(root, held);
    if (inMain) {
      restoreBox(held);
      focusMarked(root);
    }
    holdPaletteFocus();
    return true;
  } catch (failure) {
    renderFailure(root, failure);
    return false;
  }
}
