// The sidebar beside the pane: the console's places cut for the person, "This computer", the
// app's own settings, the way out and who is signed in. Before the places may be drawn (not
// connected, or the audit period not told yet) it holds only the app's own items, never the
// whole console. What it holds is decided in sidebar-plan.ts; this file draws it.
import { h, type ComponentChild } from 'preact';
import { auditNav, navFor } from '../console-nav';
import { auditing, current, known, myExtras, myRoles, t } from '../derived';
import { follow, signOutNow } from '../flows';
import { icon } from '../icons';
import { openPalette } from '../palette';
import { narrowWindow, toggleGroup, toggleRail } from '../rail';
import { sidebarPlan, withShortcut, type SideEntry, type SideInput } from '../sidebar-plan';
import { signOutShown } from '../signout';
import { has, state } from '../state';
import { accountChip } from './account-menu';
import { computerChip } from './computer-chip';
import { keyName, mod, tabButton } from './tab-button';

const SIDEBAR_ID = 'sidebar';

/** The mark: the tray icon's crescent, in one colour. */
function mark(): ComponentChild {
  return h(
    'svg',
    { class: 'mark', width: 22, height: 22, viewBox: '0 0 22 22', 'aria-hidden': 'true' },
    h('path', { d: 'M14 3.5A8 8 0 1 0 19 15.5A6.6 6.6 0 0 1 14 3.5z' }),
  );
}

function railButton(folded: boolean): ComponentChild {
  const label = folded ? t('Expand sidebar') : t('Collapse sidebar');
  return h(
    'button',
    {
      type: 'button',
      class: 'rail-button',
      title: withShortcut(label, mod(), 'B'),
      'aria-label': label,
      'aria-expanded': !folded,
      'aria-controls': SIDEBAR_ID,
      'aria-keyshortcuts': `${keyName()}+B`,
      onClick: () => toggleRail(!state.rail),
    },
    icon('panel'),
  );
}

function logo(withRail: boolean, folded: boolean): ComponentChild {
  return h(
    'div',
    { class: 'logo' },
    mark(),
    h('span', { class: 'word' }, 'Harlune'),
    withRail ? railButton(folded) : null,
  );
}

function searchButton(): ComponentChild {
  const label = t('Jump to…');
  return h(
    'button',
    {
      type: 'button',
      class: 'search',
      title: withShortcut(label, mod(), 'K'),
      'aria-haspopup': 'dialog',
      'aria-keyshortcuts': `${keyName()}+K`,
      onClick: openPalette,
    },
    icon('search', 16),
    h('span', { class: 'label' }, label),
    h('kbd', { class: 'hint', 'aria-hidden': 'true' }, `${mod()}K`),
  );
}

function heading(entry: Extract<SideEntry, { kind: 'heading' }>, folded: boolean): ComponentChild {
  if (folded) {
    return h('div', { class: 'group-line', key: `heading-${entry.id}`, role: 'presentation' });
  }
  return h(
    'button',
    {
      type: 'button',
      class: entry.open ? 'group-heading' : 'group-heading shut',
      key: `heading-${entry.id}`,
      'aria-expanded': entry.open,
      onClick: () => toggleGroup(state.collapsed, entry.id),
    },
    h('span', { class: 'label' }, entry.label),
    icon('chevron', 14, 'chevron'),
  );
}

function signOutButton(): ComponentChild {
  const label = t('Sign out');
  return h(
    'button',
    { type: 'button', class: 'tab sign-out', key: 'sign-out', title: label, onClick: signOutNow },
    icon('signout'),
    h('span', { class: 'label' }, label),
  );
}

function entryOf(entry: SideEntry, folded: boolean): ComponentChild {
  switch (entry.kind) {
    case 'logo':
      return logo(entry.railButton, folded);
    case 'search':
      return searchButton();
    case 'tab':
      return tabButton(entry);
    case 'chip':
      return computerChip(current(), entry.attention, entry.name);
    case 'heading':
      return heading(entry, folded);
    case 'gap':
      return h('div', { class: 'gap', key: 'gap' });
    case 'sign-out':
      return signOutButton();
    case 'account':
      return state.consent ? accountChip(state.consent) : null;
  }
}

function input(): SideInput {
  const which = current();
  const audit = auditing();
  const narrow = narrowWindow();
  return {
    places: state.status?.enrolled === true && known(),
    screen: which,
    status: state.status,
    embed: has('embed'),
    audit,
    items: audit ? auditNav(myRoles(), myExtras()) : navFor(myRoles(), myExtras()),
    lang: state.lang,
    tab: state.tab,
    collapsed: state.collapsed,
    folded: state.rail || narrow,
    narrow,
    signOut: signOutShown(which, state.status, state.agentDown),
    account:
      state.consent !== undefined &&
      state.status?.enrolled === true &&
      follow.other() === undefined,
  };
}

export function sidebar(): ComponentChild {
  const i = input();
  return h(
    'nav',
    {
      class: i.folded ? 'sidebar rail' : 'sidebar',
      id: SIDEBAR_ID,
      'aria-label': 'Harlune',
    },
    sidebarPlan(i).map((entry) => entryOf(entry, i.folded)),
  );
}
