// Nothing from the agent yet.
import { h, type ComponentChild } from 'preact';
import { t } from '../derived';

export function startingLine(): ComponentChild {
  return h('p', { class: 'starting' }, t('Starting…'));
}
