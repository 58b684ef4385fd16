// What the audit notice and the audit status share: who the screen is for, the facts, the
// notice fold and the admin's onboarding hint.
import { h, type ComponentChild } from 'preact';
import { button } from '../act';
import { auditFacts, ONBOARDING_PATH, onboardingHint } from '../audit';
import { openConsole } from '../console-show';
import { myRoles, t } from '../derived';
import { isWaiting } from '../model';
import { versionText } from '../recording';
import { has, state } from '../state';
import { noticeFold } from './turn-on-parts';

/** "{org} · {person}", small and muted; nothing without a consent. */
export function whoLine(): ComponentChild {
  const consent = state.consent;
  if (!consent) {
    return null;
  }
  return h(
    'p',
    { class: 'small muted who' },
    t('{org} · {person}', { org: consent.org_name ?? '', person: consent.person_name ?? '' }),
  );
}

export function factsList(): ComponentChild {
  return h(
    'ul',
    { class: 'audit-facts' },
    ...auditFacts().map((fact) =>
      h('li', null, h('strong', null, t(fact.lead)), ' ', t(fact.text)),
    ),
  );
}

/** The consent's notice as a fold. */
export function consentNotice(open: boolean): ComponentChild {
  const consent = state.consent;
  return noticeFold(
    consent?.notice_title,
    versionText(consent?.notice_version),
    consent?.notice_body ?? '',
    open,
  );
}

/** The admin's own step while the screen waits on someone else. */
export function onboardingHintView(): ComponentChild {
  const hint = onboardingHint({
    roles: myRoles(),
    waiting: isWaiting(state.consent, state.status),
    embed: has('embed'),
  });
  if (hint === undefined) {
    return null;
  }
  return h(
    'div',
    { class: 'note onboarding-hint' },
    h('p', null, t(hint)),
    button(t('Open onboarding'), () => openConsole(ONBOARDING_PATH), { kind: 'link' }),
  );
}
