// The palette: a modal dialog over the dimmed window, its query box keeping the focus while the
// person types, moves and chooses. A press on an option runs it without taking the focus from the
// box; a press on the dimmed layer closes.
import { h, type ComponentChild } from 'preact';
import { t } from '../derived';
import { icon } from '../icons';
import {
  clampIndex,
  closePalette,
  moveIndex,
  paletteNow,
  runChosen,
  setQuery,
  type PaletteItem,
} from '../palette';
import { state } from '../state';

const QUERY_ID = 'palette-query';
const LIST_ID = 'palette-list';

const optionId = (index: number) => `palette-option-${index}`;

function onKey(event: KeyboardEvent, matches: readonly PaletteItem[]): void {
  switch (event.key) {
    case 'ArrowDown':
    case 'ArrowUp':
      event.preventDefault();
      moveIndex(event.key === 'ArrowDown' ? 1 : -1, matches.length);
      break;
    case 'Enter':
      event.preventDefault();
      runChosen(matches);
      break;
    case 'Escape':
      event.preventDefault();
      closePalette();
      break;
    case 'Tab':
      // The box is the dialog's one stop: the focus stays inside while it is open.
      event.preventDefault();
      break;
  }
}

function option(item: PaletteItem, index: number, chosen: number): ComponentChild {
  const selected = index === chosen;
  return h(
    'li',
    {
      id: optionId(index),
      key: `${index}:${item.label}`,
      role: 'option',
      class: selected ? 'option chosen' : 'option',
      'aria-selected': selected,
      onMouseDown: (event: MouseEvent) => {
        event.preventDefault();
        closePalette(item.target);
      },
    },
    icon(item.icon, 18),
    h('span', { class: 'label' }, item.label),
    h('span', { class: 'hint', title: item.hint }, item.hint),
  );
}

export function palette(): ComponentChild {
  const open = state.palette;
  if (!open) {
    return null;
  }
  const matches = paletteNow();
  const chosen = clampIndex(open.index, matches.length);
  const title = t('Jump to…');
  return h(
    'div',
    {
      class: 'palette-layer',
      onMouseDown: (event: MouseEvent) => {
        if (event.target === event.currentTarget) {
          closePalette();
        }
      },
    },
    h(
      'div',
      { class: 'palette', role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
      h('input', {
        id: QUERY_ID,
        class: 'query',
        type: 'text',
        value: open.query,
        placeholder: t('Go to a page or ask Harlune…'),
        autocomplete: 'off',
        autocorrect: 'off',
        autocapitalize: 'off',
        spellcheck: false,
        role: 'combobox',
        'aria-label': title,
        'aria-expanded': true,
        'aria-autocomplete': 'list',
        'aria-controls': LIST_ID,
        'aria-activedescendant': matches.length > 0 ? optionId(chosen) : undefined,
        onInput: (event: Event) => setQuery((event.currentTarget as HTMLInputElement).value),
        onKeyDown: (event: KeyboardEvent) => onKey(event, matches),
      }),
      matches.length > 0
        ? h(
            'ul',
            { id: LIST_ID, class: 'options', role: 'listbox', 'aria-label': title },
            matches.map((item, index) => option(item, index, chosen)),
          )
        : h(
            'p',
            { id: LIST_ID, class: 'nothing', role: 'status' },
            t('Nothing matches. Press Enter to ask Harlune.'),
          ),
      h(
        'p',
        { class: 'palette-foot', 'aria-hidden': 'true' },
        t('↑↓ to move · Enter to open · Esc to close'),
      ),
    ),
  );
}

/** Where the focus was when the palette opened: it goes back there when the palette closes. */
let returnTo: HTMLElement | undefined;

/**
 * After each drawing: the open palette's box holds the focus with the caret at its end; once the
 * palette closes, the focus goes back where it was.
 */
export function holdPaletteFocus(): void {
  const box = document.getElementById(QUERY_ID);
  if (box instanceof HTMLInputElement) {
    if (document.activeElement !== box) {
      const before = document.activeElement;
      if (returnTo === undefined && before instanceof HTMLElement && before !== document.body) {
        returnTo = before;
      }
      box.focus({ preventScroll: true });
    }
    const end = box.value.length;
    box.setSelectionRange(end, end);
    return;
  }
  const back = returnTo;
  returnTo = undefined;
  if (back?.isConnected && document.activeElement === document.body) {
    back.focus({ preventScroll: true });
  }
}
