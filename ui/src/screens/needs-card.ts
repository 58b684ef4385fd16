// What waits for the person in the console, each line opening its page.
import { h, type ComponentChild } from 'preact';
import { button } from '../act';
import { needsLines } from '../computer-lines';
import { openConsole } from '../console-show';
import { t } from '../derived';
import { state } from '../state';

export function needsCard(): ComponentChild {
  const lines = needsLines(state.needs, state.lang);
  return h(
    'section',
    { class: 'card needs' },
    h('h2', null, t('Needs you')),
    lines.length === 0
      ? h('p', { class: 'muted' }, t('Nothing needs you right now.'))
      : h(
          'ul',
          { class: 'needs-lines' },
          lines.map((line) =>
            h(
              'li',
              { key: line.path },
              button(line.text, () => openConsole(line.path), { kind: 'link' }),
            ),
          ),
        ),
  );
}
