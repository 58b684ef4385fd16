// What lies under the console pane on a console tab: seen while a page loads, or instead of it
// when the console cannot show here.
import { h, type ComponentChild } from 'preact';
import { actButton, button } from '../act';
import { invoke } from '../bridge';
import { tabPath } from '../console-nav';
import { consoleAllowedNow, selectTab, syncConsole } from '../console-show';
import { myRoles, t } from '../derived';
import { placeholderCase } from '../model';
import { has, state } from '../state';
import { errorBlock } from './error-block';
import { column, skeleton } from './sign-in';

function card(heading: string, text: string, action: ComponentChild): ComponentChild {
  return column(
    h(
      'section',
      { class: 'card console-card' },
      h('h2', null, heading),
      h('p', { class: 'muted' }, text),
      h('div', { class: 'row' }, action),
    ),
  );
}

export function consolePlaceholder(): ComponentChild {
  const path = tabPath(state.tab ?? 'home', myRoles());
  switch (
    placeholderCase({
      embed: has('embed'),
      consoleAllowed: consoleAllowedNow(),
      paneError: state.paneError,
    })
  ) {
    case 'browser':
      return card(
        t('Harlune console'),
        t('This version of Harlune opens the console in your browser.'),
        actButton(t('Open in browser'), () => invoke('open_dashboard', { path }), {
          kind: 'primary',
        }),
      );
    case 'connect-first':
      return card(
        t('Connect this computer first'),
        t('The console opens here once this computer is connected.'),
        button(t('Go to This computer'), () => selectTab('computer'), { kind: 'primary' }),
      );
    case 'error':
      return column(
        h(
          'section',
          { class: 'card pane-error' },
          errorBlock(state.paneError, t('The console could not open.')),
          h(
            'div',
            { class: 'row' },
            button(t('Try again'), () => void syncConsole(path), { kind: 'primary' }),
          ),
        ),
      );
    case 'skeleton':
      return skeleton();
  }
}
