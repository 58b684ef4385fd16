// The audit period's notice: what is recorded, and the person's yes or no.
import { h, type ComponentChild } from 'preact';
import { actButton, button } from '../act';
import { auditIntro, saidYes } from '../audit';
import { t } from '../derived';
import { state, update } from '../state';
import { acceptAudit, declineAudit } from '../turn-on';
import { consentNotice, factsList, onboardingHintView, whoLine } from './audit-parts';
import { cohortBox, cohortText } from './turn-on-parts';

function answerRow(): ComponentChild {
  const buttons: ComponentChild[] = [];
  if (!saidYes(state.consent)) {
    buttons.push(
      actButton(t('Accept and start'), () => acceptAudit(cohortText()), {
        kind: 'primary',
        size: 'large',
      }),
      actButton(t('Decline'), declineAudit, { size: 'large' }),
    );
  }
  if (state.reread) {
    buttons.push(button(t('Back'), () => update({ reread: false }), { kind: 'link' }));
  }
  return buttons.length === 0 ? null : h('div', { class: 'row' }, ...buttons);
}

export function auditNoticeScreen(): ComponentChild {
  const consent = state.consent;
  return h(
    'section',
    { class: 'card audit-notice' },
    whoLine(),
    h('h2', null, t("Your company's audit: read what is recorded")),
    h('p', null, auditIntro(consent?.org_name ?? '', consent?.journey, state.lang)),
    factsList(),
    consentNotice(true),
    consent?.needs_cohort === true ? cohortBox() : null,
    answerRow(),
    h(
      'p',
      { class: 'small muted' },
      t('Recording happens on this computer only. Nothing else in Harlune opens during the audit.'),
    ),
    onboardingHintView(),
  );
}
