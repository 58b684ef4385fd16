import { describe, expect, it } from 'vitest';
import { keyAction, type KeyContext, type KeyPress } from './keys';

const OPEN: KeyContext = { places: true, acctOpen: false };

function press(key: string, mods: string = ''): KeyPress {
  return {
    key,
    ctrlKey: mods.includes('ctrl'),
    metaKey: mods.includes('meta'),
    altKey: mods.includes('alt'),
    shiftKey: mods.includes('shift'),
  };
}

describe('the key table', () => {
  it.each([
    ['Ctrl+K', press('k', 'ctrl'), OPEN, { kind: 'palette' }],
    ['Ctrl+K in capitals', press('K', 'ctrl'), OPEN, { kind: 'palette' }],
    ['Cmd+K', press('k', 'meta'), OPEN, { kind: 'palette' }],
    ['Ctrl+B', press('b', 'ctrl'), OPEN, { kind: 'rail' }],
    ['Cmd+B', press('b', 'meta'), OPEN, { kind: 'rail' }],
    ['Ctrl+1', press('1', 'ctrl'), OPEN, { kind: 'place', path: '' }],
    ['Ctrl+2', press('2', 'ctrl'), OPEN, { kind: 'place', path: '/work' }],
    ['Cmd+8', press('8', 'meta'), OPEN, { kind: 'place', path: '/admin' }],
    ['Ctrl+9', press('9', 'ctrl'), OPEN, undefined],
    ['Ctrl+0', press('0', 'ctrl'), OPEN, undefined],
    ['Ctrl+1 without places', press('1', 'ctrl'), { ...OPEN, places: false }, undefined],
    ['Ctrl+Shift+1', press('1', 'ctrl shift'), OPEN, undefined],
    ['Ctrl+Alt+K', press('k', 'ctrl alt'), OPEN, undefined],
    ['Ctrl+Shift+K', press('K', 'ctrl shift'), OPEN, undefined],
    ['Alt+B', press('b', 'alt'), OPEN, undefined],
    ['K alone', press('k'), OPEN, undefined],
    ['1 alone', press('1'), OPEN, undefined],
    ['Escape with the menu open', press('Escape'), { ...OPEN, acctOpen: true }, { kind: 'close-menu' }],
    ['Ctrl+Escape with the menu open', press('Escape', 'ctrl'), { ...OPEN, acctOpen: true }, { kind: 'close-menu' }],
    ['Escape with the menu shut', press('Escape'), OPEN, undefined],
    ['Ctrl+P', press('p', 'ctrl'), OPEN, undefined],
  ])('%s', (_, key, ctx, action) => {
    expect(keyAction(key, ctx)).toEqual(action);
  });
});
