// How this computer stands with its organization, and the agent's checks of it.
import { h, type ComponentChild } from 'preact';
import { actButton, button } from '../act';
import { agent } from '../agent';
import { connectedLine, linkState, linkWord, syncLine, type Link } from '../computer-lines';
import { readDoctor } from '../computer-records';
import { openConsole } from '../console-show';
import { t } from '../derived';
import { signOutNow } from '../flows';
import { type Dot } from '../sidebar-plan';
import { has, stage, state } from '../state';
import { checkList } from './check-list';

/** The status's name for the computer, else the host's, else none. */
function computerName(): string {
  return state.status?.computer ?? state.info?.computer ?? '';
}

const TONES: Record<Link, Dot> = {
  connected: 'ok',
  offline: 'warn',
  removed: 'off',
  connecting: 'off',
  starting: 'off',
};

async function runCheck(): Promise<void> {
  const reply = await agent('doctor', { online: true });
  stage({ doctor: reply });
}

function head(link: Link): ComponentChild {
  const tone = TONES[link];
  return h(
    'div',
    { class: 'card-head' },
    h('span', { class: `dot dot-${tone}`, 'aria-hidden': 'true' }),
    h('h2', null, connectedLine(state.consent?.org_name, computerName(), state.lang)),
    h('span', { class: `pill pill-${tone}` }, linkWord(link, state.lang)),
  );
}

/** What a removed computer says, and its one way on: the one-click sign-out. */
export function removedNote(): ComponentChild[] {
  return [
    h(
      'p',
      { class: 'note' },
      t(
        'This computer was removed from your organization. Connect it again with a new invitation.',
      ),
    ),
    h(
      'div',
      { class: 'row' },
      button(t('Connect again'), signOutNow, { kind: 'primary', wayOut: true }),
    ),
  ];
}

function warning(link: Link): ComponentChild[] {
  if (link === 'offline') {
    return [
      h(
        'p',
        { class: 'muted' },
        t('Harlune cannot reach your organization right now. It keeps trying; nothing is lost.'),
      ),
    ];
  }
  if (link === 'removed') {
    return removedNote();
  }
  return [];
}

function syncedLine(): ComponentChild {
  const parts = [state.consent?.person_name, syncLine(state.status, Date.now(), state.lang)];
  return h('p', { class: 'muted small' }, parts.filter((part) => !!part).join(' · '));
}

function actions(link: Link): ComponentChild {
  return h(
    'div',
    { class: 'row' },
    link === 'removed'
      ? null
      : button(t('Open Harlune console'), () => openConsole(''), { kind: 'link' }),
    has('doctor') ? actButton(t('Run a check'), runCheck, { kind: 'link' }) : null,
  );
}

export function connectionCard(): ComponentChild {
  const link = linkState(state.status);
  const doctor = readDoctor(state.doctor);
  return h(
    'section',
    { class: 'card connection', 'data-link': link },
    head(link),
    ...warning(link),
    syncedLine(),
    actions(link),
    doctor ? checkList(doctor) : null,
  );
}

/** Removed from its organization: nothing else works until it is connected again. */
export function removedNow(): boolean {
  return linkState(state.status) === 'removed';
}
