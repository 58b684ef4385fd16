// What lies under the console pane while the person signs in to connect: the shape of a console
// page until the console draws over it, or why the pane could not open, with Try again.
import { h, type ComponentChild } from 'preact';
import { button } from '../act';
import { syncAfterDrawing } from '../console-show';
import { t } from '../derived';
import { state, update } from '../state';
import { errorBlock } from './error-block';

const CARD_BARS = ['40%', '70%'];
const ROW_BARS = ['90%', '76%', '84%', '62%', '70%'];

// Widths go through the style property: the window's content security policy refuses style
// attributes.
function bar(width: string): ComponentChild {
  return h('span', { class: 'bar', style: { width } });
}

/**
 * The shape of a console page, shown until the console draws over it. Under a pane that shows its
 * page it stays still: nobody sees it there, and a pulse would draw the window at every frame.
 */
export function skeleton(): ComponentChild {
  const still = state.paneShown && !state.loading;
  return h(
    'div',
    {
      class: still ? 'skeleton still' : 'skeleton',
      role: 'status',
      'aria-label': t('Loading the console…'),
    },
    h('div', { class: 'skeleton-head' }, bar('38%'), bar('14%')),
    h(
      'div',
      { class: 'skeleton-cards' },
      [0, 1, 2].map((card) => h('div', { class: 'skeleton-card', key: card }, CARD_BARS.map(bar))),
    ),
    h(
      'ul',
      { class: 'skeleton-list' },
      ROW_BARS.map((width) => h('li', { key: width }, h('span', { class: 'dot' }), bar(width))),
    ),
  );
}

function tryAgain(): void {
  syncAfterDrawing();
  update({ paneError: '', error: '', paneTab: undefined });
}

/** A card in the pane's centred column, as every screen's cards are. */
export function column(card: ComponentChild): ComponentChild {
  return h('div', { class: 'screen' }, card);
}

/** The pane could not open, or the sign-in's enrol failed: the sign-in stays the way in. */
export function paneErrorCard(): ComponentChild {
  return column(
    h(
      'section',
      { class: 'card pane-error' },
      errorBlock(state.paneError, t('The console could not open.')),
      h('div', { class: 'row' }, button(t('Try again'), tryAgain, { kind: 'primary' })),
    ),
  );
}
