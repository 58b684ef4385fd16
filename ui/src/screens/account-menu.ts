// Who is signed in, at the sidebar's foot, and the small menu it opens above itself: the
// organization, the person's own console pages, the organization's settings, another
// organization, and the way out.
import { h, type ComponentChild } from 'preact';
import { accountFor, initials } from '../console-nav';
import { openConsole, selectTab, syncConsole } from '../console-show';
import { myRoles, t } from '../derived';
import { signOutNow } from '../flows';
import { icon } from '../icons';
import type { ConsentReply } from '../records';
import { stage, state, update } from '../state';

const MENU_ID = 'account-menu';

function toggleMenu(): void {
  update({ acctOpen: !state.acctOpen });
  // In a narrow window the menu reaches over the pane, which then steps aside.
  void syncConsole();
}

function openPage(path: string): void {
  stage({ acctOpen: false });
  openConsole(path);
}

function useAnother(): void {
  stage({ acctOpen: false });
  selectTab('settings');
  update({
    note: t(
      'To use another organization, disconnect this computer below, then connect it with the other invitation.',
    ),
  });
}

function signOut(): void {
  stage({ acctOpen: false });
  signOutNow();
}

function item(label: string, onClick: () => void, key: string): ComponentChild {
  return h(
    'button',
    { type: 'button', role: 'menuitem', class: 'menu-item', key, title: label, onClick },
    label,
  );
}

/** Up and Down move between the menu's items, round. */
function onMenuKey(event: KeyboardEvent): void {
  if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') {
    return;
  }
  event.preventDefault();
  const menu = event.currentTarget as HTMLElement;
  const items = [...menu.querySelectorAll<HTMLElement>('[role="menuitem"]')];
  const at = items.indexOf(document.activeElement as HTMLElement);
  const step = event.key === 'ArrowDown' ? 1 : -1;
  items[(at + step + items.length) % items.length]?.focus();
}

function menu(org: string): ComponentChild {
  return h(
    'div',
    { class: 'account-menu', id: MENU_ID },
    h(
      'div',
      { class: 'menu-org', title: org },
      icon('org', 16),
      h('span', { class: 'label' }, org),
    ),
    h(
      'div',
      { role: 'menu', 'aria-label': org, onKeyDown: onMenuKey },
      accountFor(myRoles()).map((page) =>
        item(t(page.label), () => openPage(page.path), page.path),
      ),
      item(t('Organization settings'), () => openPage('/settings'), 'org-settings'),
      item(t('Use another organization'), useAnother, 'another'),
      item(t('Sign out'), signOut, 'sign-out'),
    ),
  );
}

export function accountChip(consent: ConsentReply): ComponentChild {
  const person = consent.person_name ?? '';
  const org = consent.org_name ?? t('Your organization');
  return h(
    'div',
    { class: 'account' },
    h(
      'button',
      {
        type: 'button',
        class: 'account-chip',
        title: `${person} · ${org}`,
        'aria-haspopup': 'menu',
        'aria-expanded': state.acctOpen,
        'aria-controls': state.acctOpen ? MENU_ID : undefined,
        onClick: toggleMenu,
      },
      h('span', { class: 'avatar', 'aria-hidden': 'true' }, initials(person)),
      h(
        'span',
        { class: 'label two-lines' },
        h('span', { class: 'name' }, person),
        h('span', { class: 'line' }, org),
      ),
      icon('chevron', 14, 'chevron'),
    ),
    state.acctOpen ? menu(org) : null,
  );
}
