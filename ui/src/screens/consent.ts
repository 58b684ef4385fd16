// The participation notice and the person's yes or no.
import { h, type ComponentChild } from 'preact';
import { actButton } from '../act';
import { agent } from '../agent';
import { t } from '../derived';
import { readConsent, type ConsentReply } from '../records';
import { stage } from '../state';

/** The team box's id; what is typed stays in it across drawings. */
export const COHORT_BOX = 'cohort';
export const COHORT_MAX = 80;

const FACTS = [
  'If you say yes, the full record of your work is kept: the apps and sites you use, what you type and what is on screen. If you say no, nothing is recorded.',
  'Never recorded: password fields, payment card numbers, password-manager windows, and nothing while you pause.',
  'What is kept is deleted after 90 days by default (your organization sets the period).',
  'Nobody sees a minute-by-minute timeline of your day.',
  'You can pause, see your data, or withdraw at any time. Withdrawing deletes what was kept about you.',
];

/** "{org} · {person}", leaving out what is missing. */
function whoLine(consent: ConsentReply): string {
  const org = consent.org_name ?? '';
  const person = consent.person_name ?? '';
  if (org !== '' && person !== '') {
    return t('{org} · {person}', { org, person });
  }
  return org || person;
}

/** The box's text as typed; null when the notice asks for no team. */
function cohort(consent: ConsentReply): string | null {
  if (consent.needs_cohort !== true) {
    return null;
  }
  const box = document.getElementById(COHORT_BOX);
  return box instanceof HTMLInputElement ? box.value : '';
}

function decide(consent: ConsentReply, accept: boolean): () => Promise<void> {
  return async () => {
    const reply = await agent('decide', {
      accept,
      notice_version: consent.notice_version,
      cohort: cohort(consent),
    });
    const answer = readConsent(reply);
    if (answer) {
      stage({ consent: answer });
    }
  };
}

function notice(consent: ConsentReply): ComponentChild {
  const title = consent.notice_title || t('The full privacy notice');
  const version = t('version {v}', { v: String(consent.notice_version ?? '') });
  return h(
    'details',
    { class: 'notice', open: true },
    h('summary', null, `${title} · ${version}`),
    h('div', { class: 'notice-body' }, consent.notice_body ?? ''),
  );
}

function cohortBox(consent: ConsentReply): ComponentChild {
  if (consent.needs_cohort !== true) {
    return null;
  }
  return h(
    'div',
    { class: 'field' },
    h('label', { for: COHORT_BOX }, t('Your team (for example: accounting)')),
    h('input', { id: COHORT_BOX, type: 'text', maxLength: COHORT_MAX, autocomplete: 'off' }),
  );
}

export function consentScreen(consent: ConsentReply): ComponentChild {
  const who = whoLine(consent);
  return h(
    'section',
    { class: 'card consent' },
    who === '' ? null : h('p', { class: 'muted small' }, who),
    h('h2', null, t('Read what is recorded, then say yes or no')),
    h(
      'ul',
      { class: 'facts' },
      FACTS.map((fact) => h('li', { key: fact }, t(fact))),
    ),
    notice(consent),
    h('p', { class: 'answer' }, h('strong', null, t('You have not answered yet.'))),
    cohortBox(consent),
    h(
      'div',
      { class: 'row' },
      actButton(t('I agree'), decide(consent, true), { kind: 'primary' }),
      actButton(t('No thanks'), decide(consent, false)),
    ),
  );
}

