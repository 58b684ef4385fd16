// "This computer" in the sidebar: how recording goes at a glance, and the way to its screen.
import { type ComponentChild } from 'preact';
import { t } from '../derived';
import type { Screen } from '../model';
import { chipDot, chipLine } from '../sidebar-plan';
import { state } from '../state';
import { tabButton } from './tab-button';

export function computerChip(which: Screen, attention: boolean, name: string): ComponentChild {
  const line = t(chipLine(which, state.status));
  return tabButton({
    tab: 'computer',
    label: name,
    icon: 'computer',
    line,
    dot: chipDot(attention, state.status),
    title: `${name} · ${line}`,
    class: 'chip',
  });
}
