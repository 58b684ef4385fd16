// The sidebar beside the pane: the console's places cut for the person, "This computer", the
// app's own settings and the way out. Before the places may be drawn (not connected, or the
// audit period not told yet) it holds only the app's own items, never the whole console.
import { h, type ComponentChild } from 'preact';
import { GROUPS, PLATFORM, auditNav, isConsoleTab, navFor, type NavItem } from '../console-nav';
import { selectTab } from '../console-show';
import { auditing, current, known, myExtras, myRoles, t } from '../derived';
import { signOutNow } from '../flows';
import { navLabel } from '../i18n';
import { computerFirst } from '../model';
import { signOutShown } from '../signout';
import { state } from '../state';

function tabButton(tab: string, label: string): ComponentChild {
  const lit = state.tab === tab;
  return h(
    'button',
    {
      type: 'button',
      class: lit ? 'tab lit' : 'tab',
      'data-tab': tab,
      'aria-current': lit ? 'page' : undefined,
      title: label,
      onClick: () => selectTab(tab),
    },
    h('span', { class: 'label' }, label),
    // Only the pane loads: an app tab has nothing to wait for.
    lit && state.loading && isConsoleTab(tab)
      ? h('span', { class: 'loading-line', 'aria-hidden': 'true' })
      : null,
  );
}

function itemButton(item: NavItem): ComponentChild {
  return tabButton(item.tab, navLabel(item, state.lang));
}

function logo(): ComponentChild {
  return h(
    'div',
    { class: 'logo' },
    h(
      'svg',
      { class: 'mark', width: 22, height: 22, viewBox: '0 0 22 22', 'aria-hidden': 'true' },
      h('path', { d: 'M4 3h3v7h8V3h3v16h-3v-6H7v6H4z' }),
      h('circle', { cx: 17.5, cy: 4.5, r: 1.5 }),
    ),
    h('span', null, 'Harlune'),
  );
}

function signOutButton(): ComponentChild {
  if (!signOutShown(current(), state.status, state.agentDown)) {
    return null;
  }
  return h(
    'button',
    { type: 'button', class: 'tab sign-out', title: t('Sign out'), onClick: signOutNow },
    h('span', { class: 'label' }, t('Sign out')),
  );
}

function groupOf(id: string, heading: string | undefined, items: NavItem[]): ComponentChild {
  if (items.length === 0) {
    return null;
  }
  return h(
    'div',
    { class: 'group', key: id },
    heading === undefined ? null : h('h2', { class: 'group-heading' }, t(heading)),
    items.map(itemButton),
  );
}

function bare(): ComponentChild[] {
  return [logo(), h('div', { class: 'gap' }), tabButton('settings', t('This app')), signOutButton()];
}

function full(): ComponentChild[] {
  const which = current();
  const audit = auditing();
  const first = computerFirst(which, state.status);
  const items = audit ? auditNav(myRoles(), myExtras()) : navFor(myRoles(), myExtras());
  const top: ComponentChild[] = [];
  if (audit) {
    top.push(
      items.filter((item) => item.group === 'audit').map(itemButton),
      tabButton('computer', t('Observation')),
    );
  } else if (first) {
    top.push(tabButton('computer', t('This computer')));
  }
  const groups = [...GROUPS, PLATFORM]
    .filter((group) => group.id !== 'bottom')
    .map((group) =>
      groupOf(
        group.id,
        group.label,
        items.filter((item) => item.group === group.id),
      ),
    );
  return [
    logo(),
    ...top,
    ...groups,
    h('div', { class: 'gap' }),
    first ? null : tabButton('computer', t('This computer')),
    items.filter((item) => item.group === 'bottom').map(itemButton),
    tabButton('settings', audit ? t('Settings') : t('This app')),
    signOutButton(),
  ];
}

export function sidebar(): ComponentChild {
  const places = state.status?.enrolled === true && known();
  return h('nav', { class: 'sidebar', 'aria-label': 'Harlune' }, ...(places ? full() : bare()));
}
