// The audit period's status: the person's answer and how recording goes, with Pause, Resume and
// Stop always at hand.
import { h, type ComponentChild } from 'preact';
import { actButton, button } from '../act';
import { auditCase, auditHeading, auditSubline } from '../audit';
import { t } from '../derived';
import { auditActions, needsPermission, todayWords, watching, type AuditAction } from '../model';
import { recheck } from '../recheck';
import { state, update } from '../state';
import { control, stopAndDelete, turnOn } from '../turn-on';
import { consentNotice, factsList, onboardingHintView, whoLine } from './audit-parts';
import { capturedCard, capturedShown } from './captured-card';
import { removedNote } from './connection-card';
import { permissionCard } from './permission-card';
import { recordingHead } from './recording-card';
import { asksView, outcomeNote } from './turn-on-parts';

/** Refresh: clickable while other acts run, not while it runs itself. */
export function refreshButton(): ComponentChild {
  return h(
    'button',
    {
      type: 'button',
      class: 'button refresh',
      disabled: state.checking,
      onClick: () => void recheck(),
    },
    state.checking ? t('Checking…') : t('Refresh'),
  );
}

function card(kind: string, ...parts: ComponentChild[]): ComponentChild {
  return h(
    'section',
    { class: `card audit-status kind-${kind}`, 'data-kind': kind },
    whoLine(),
    ...parts,
  );
}

function removed(): ComponentChild {
  return card(
    'off',
    h('h2', null, t('Removed')),
    ...removedNote(),
  );
}

function declined(): ComponentChild {
  const published = state.consent?.notice_version != null;
  return card(
    'off',
    h('h2', null, t('You declined. Nothing is recorded on this computer.')),
    h(
      'p',
      { class: 'muted' },
      t('You can change your mind at any time: read the notice again and accept.'),
    ),
    published
      ? h(
          'div',
          { class: 'row' },
          button(t('Read the notice again'), () => update({ reread: true }), { kind: 'primary' }),
        )
      : null,
    onboardingHintView(),
  );
}

function noNotice(kind: string): ComponentChild {
  return card(
    kind,
    h('h2', null, t('Your company has not agreed to the data processing terms yet')),
    h(
      'p',
      { class: 'muted' },
      t(
        'The notice to read appears here once your company accepts the data processing agreement. Nothing is recorded before you accept the notice.',
      ),
    ),
    h('div', { class: 'row' }, refreshButton()),
    onboardingHintView(),
  );
}

function actionButton(action: AuditAction): ComponentChild {
  switch (action) {
    case 'pause':
      return actButton(t('Pause'), () => control('pause'), { size: 'large' });
    case 'snooze_1h':
      return actButton(t('Pause for 1 hour'), () => control('snooze_1h'), { size: 'large' });
    case 'resume':
    case 'start':
      return actButton(t('Resume'), () => turnOn(), { kind: 'primary', size: 'large' });
    case 'stop':
      return button(t('Stop'), () => update({ confirmStop: true }), { size: 'large' });
  }
}

function offline(): boolean {
  const status = state.status;
  return (
    status?.running === true &&
    status.connected !== true &&
    status.link_error !== 'revoked' &&
    (status.link_error !== undefined || status.last_sync !== undefined)
  );
}

function stopQuestion(): ComponentChild {
  if (!state.confirmStop) {
    return null;
  }
  return h(
    'div',
    { class: 'note stop-question', role: 'alert' },
    h(
      'p',
      null,
      t(
        'Stopping withdraws your yes: nothing more is recorded on this computer and what was kept about you is deleted.',
      ),
    ),
    h(
      'div',
      { class: 'row' },
      actButton(t('Stop and delete'), stopAndDelete, { kind: 'danger' }),
      button(t('Cancel'), () => update({ confirmStop: false })),
    ),
  );
}

function recording(): ComponentChild {
  const capture = state.status?.capture;
  const { kind, on } = watching(capture);
  const sub = auditSubline(capture);
  const today = todayWords(state.today, state.lang);
  const asks = on ? undefined : asksView();
  return card(
    kind,
    recordingHead(kind, auditHeading(state.consent?.journey, capture, state.lang)),
    h('p', { class: 'muted' }, t(sub.text, sub.values)),
    offline()
      ? h(
          'p',
          { class: 'small muted' },
          t('Harlune cannot reach your organization right now. It keeps trying; nothing is lost.'),
        )
      : null,
    needsPermission(capture) ? permissionCard() : null,
    h('div', { class: 'row' }, ...auditActions(capture).map(actionButton)),
    ...(asks ?? []),
    outcomeNote(on),
    stopQuestion(),
    today && kind !== 'none'
      ? h('p', { class: 'small muted today' }, t(today.text, today.values))
      : null,
    h(
      'details',
      { class: 'reread' },
      h('summary', null, t('Read the notice again')),
      factsList(),
      state.consent ? consentNotice(false) : null,
    ),
    capturedShown(capture) ? capturedCard() : null,
    onboardingHintView(),
  );
}

export function auditStatusScreen(): ComponentChild {
  switch (auditCase(state.consent, state.status)) {
    case 'removed':
      return removed();
    case 'declined':
      return declined();
    case 'no_notice':
      return noNotice(watching(state.status?.capture).kind);
    case 'status':
      return recording();
  }
}
