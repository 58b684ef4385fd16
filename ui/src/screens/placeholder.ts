// A region whose screen is not drawn by this version of the page: it names what the state chose,
// so the window is honest about it and offers nothing that does not work.
import { h, type ComponentChild } from 'preact';

export function placeholder(what: string): ComponentChild {
  return h('section', { class: 'placeholder', 'data-placeholder': what }, h('code', null, what));
}
