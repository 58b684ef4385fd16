// A sidebar button that opens a tab: lit (and announced as the current page) when its tab is
// open, with the loading line under it while the pane loads a console page.
import { h, type ComponentChild } from 'preact';
import { isConsoleTab } from '../console-nav';
import { selectTab } from '../console-show';
import { icon } from '../icons';
import { modFor, withShortcut, type Dot } from '../sidebar-plan';
import { state } from '../state';

/** The modifier's name on this computer. */
export function mod(): string {
  return modFor(navigator.platform);
}

/** The modifier as `aria-keyshortcuts` names it. */
export function keyName(): string {
  return mod() === '⌘' ? 'Meta' : 'Control';
}

export interface TabButton {
  tab: string;
  label: string;
  icon?: string;
  shortcut?: number;
  dot?: Dot;
  /** A second line under the label, as the chip has. */
  line?: string;
  /** The tooltip, when it is more than the label and its shortcut. */
  title?: string;
  class?: string;
}

function dot(kind: Dot | undefined): ComponentChild {
  if (kind === undefined) {
    return null;
  }
  // The chip's green dot means recording: it carries the halo.
  const live = kind === 'ok' ? ' live' : '';
  return h('span', { class: `dot dot-${kind}${live}`, 'aria-hidden': 'true' });
}

function words(o: TabButton): ComponentChild {
  if (o.line === undefined) {
    return h('span', { class: 'label' }, o.label);
  }
  return h(
    'span',
    { class: 'label two-lines' },
    h('span', { class: 'name' }, o.label),
    h('span', { class: 'line' }, o.line),
  );
}

export function tabButton(o: TabButton): ComponentChild {
  const lit = state.tab === o.tab;
  const title =
    o.title ??
    (o.shortcut === undefined ? o.label : withShortcut(o.label, mod(), String(o.shortcut)));
  return h(
    'button',
    {
      type: 'button',
      class: ['tab', lit ? 'lit' : '', o.class ?? ''].filter(Boolean).join(' '),
      key: o.tab,
      'data-tab': o.tab,
      'aria-current': lit ? 'page' : undefined,
      'aria-keyshortcuts': o.shortcut === undefined ? undefined : `${keyName()}+${o.shortcut}`,
      title,
      onClick: () => selectTab(o.tab),
    },
    icon(o.icon ?? o.tab),
    words(o),
    dot(o.dot),
    // Only the pane loads: an app tab has nothing to wait for.
    lit && state.loading && isConsoleTab(o.tab)
      ? h('span', { class: 'loading-line', 'aria-hidden': 'true' })
      : null,
  );
}
