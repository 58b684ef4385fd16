// The error block: the failure in the person's words, the technical text folded away for support.
import { h, type ComponentChild } from 'preact';
import { t } from '../derived';
import { friendlyError } from '../errors';
import { state } from '../state';

/** `lead`, already in the page's language, goes before the message (the pane's own error). */
export function errorBlock(failure: string, lead?: string): ComponentChild {
  const { message, detail } = friendlyError(failure, state.lang);
  return h(
    'div',
    { class: 'error-block', role: 'alert' },
    h('p', null, lead ? `${lead} ${message}` : message),
    detail === ''
      ? null
      : h(
          'details',
          { class: 'support' },
          h('summary', null, t('Details for support')),
          h('p', { class: 'detail' }, detail),
        ),
  );
}
