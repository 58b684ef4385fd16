// The agent's checks of this computer, under the connection card.
import { h, type ComponentChild } from 'preact';
import { button } from '../act';
import { checkMark, doctorLine } from '../computer-lines';
import type { Check, DoctorReply } from '../computer-records';
import { t } from '../derived';
import { state, update } from '../state';

function row(check: Check, index: number): ComponentChild {
  const { mark, tone } = checkMark(check.status);
  return h(
    'li',
    { key: index, class: `check ${tone}` },
    h('span', { class: `check-mark ${tone}`, 'aria-hidden': 'true' }, mark),
    h(
      'div',
      null,
      h('p', null, h('strong', null, check.title), ' ', check.detail),
      check.fix !== undefined && check.status !== 'ok'
        ? h('p', { class: 'muted small' }, check.fix)
        : null,
    ),
  );
}

export function checkList(reply: DoctorReply): ComponentChild {
  return h(
    'div',
    { class: 'check-list' },
    h('hr', null),
    h('p', null, h('strong', null, doctorLine(reply.status, state.lang))),
    h('ul', { class: 'checks' }, reply.checks.map(row)),
    button(t('Hide'), () => update({ doctor: undefined }), { kind: 'link' }),
  );
}
