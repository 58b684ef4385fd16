// The pane sync's decision and what lies under the pane, as plain tables.
import { describe, expect, test } from 'vitest';
import { placeholderCase, syncPlan, type SyncInput } from './model';

const CONNECT = '/account/this-computer';
const HELD = '/account/sign-out?next=%2Faccount%2Fthis-computer';

/** On the console's Work tab, the pane not shown yet. */
const BASE: SyncInput = {
  live: true,
  covered: false,
  signingOut: false,
  signIn: false,
  paneError: '',
  tab: 'work',
  consoleAllowed: true,
  embed: true,
  paneShown: false,
  paneTab: undefined,
  placed: true,
  path: undefined,
  tabPage: '/work',
  signInPage: CONNECT,
  lang: 'en',
};

describe('the pane sync decides', () => {
  test.each<[string, Partial<SyncInput>, ReturnType<typeof syncPlan>]>([
    ['a console tab: its first page, in the app’s language', {}, { kind: 'show', path: '/work?app_lang=en' }],
    ['in French', { lang: 'fr' }, { kind: 'show', path: '/work?app_lang=fr' }],
    ['a member’s first page of the tab', { tabPage: '/tasks' }, { kind: 'show', path: '/tasks?app_lang=en' }],
    ['the tab the pane shows already: the page it is on', { paneTab: 'work' }, { kind: 'show' }],
    ['a page asked for, even on the same tab', { paneTab: 'work', path: '/tasks/projects?x=1' }, { kind: 'show', path: '/tasks/projects?x=1&app_lang=en' }],
    ['the console’s home goes without the language', { tab: 'home', tabPage: '' }, { kind: 'show', path: '' }],
    ['the home asked for', { path: '' }, { kind: 'show', path: '' }],
    ['no host pane', { embed: false }, { kind: 'nothing' }],
    ['before the agent spoke in this run', { live: false }, { kind: 'nothing' }],
    ['no rectangle', { placed: false }, { kind: 'nothing' }],
    ['an app tab, nothing shown', { tab: 'settings' }, { kind: 'nothing' }],
    ['an app tab, the pane shown: hide', { tab: 'settings', paneShown: true }, { kind: 'hide' }],
    ['no tab yet, shown: hide', { tab: undefined, paneShown: true }, { kind: 'hide' }],
    ['covered by the palette or a narrow menu: hide', { covered: true, paneShown: true }, { kind: 'hide' }],
    ['signing out: hide', { signingOut: true, paneShown: true }, { kind: 'hide' }],
    ['a console tab the screen does not allow: hide', { consoleAllowed: false, paneShown: true }, { kind: 'hide' }],
    ['a console tab with a pane error: a new try', { paneError: '[network] down' }, { kind: 'show', path: '/work?app_lang=en' }],
    ['the sign-in: the connect page', { tab: 'computer', signIn: true }, { kind: 'show', path: `${CONNECT}?app_lang=en` }],
    ['the sign-in while held: sign out first', { tab: 'computer', signIn: true, signInPage: HELD }, { kind: 'show', path: `${HELD}&app_lang=en` }],
    ['the sign-in shown already keeps its page', { tab: 'computer', signIn: true, paneTab: 'computer', path: '/x' }, { kind: 'show' }],
    ['the sign-in after its failure: not again by itself', { tab: 'computer', signIn: true, paneError: 'x', paneShown: true }, { kind: 'hide' }],
    ['"This computer" without the sign-in', { tab: 'computer', paneShown: true }, { kind: 'hide' }],
  ])('%s', (_, changes, plan) => {
    expect(syncPlan({ ...BASE, ...changes })).toEqual(plan);
  });
});

describe('under the pane', () => {
  test.each([
    [false, true, '', 'browser'],
    [false, false, 'x', 'browser'],
    [true, false, '', 'connect-first'],
    [true, false, '[network] x', 'connect-first'],
    [true, true, '[network] x', 'error'],
    [true, true, '', 'skeleton'],
  ] as const)('pane %s, allowed %s, error %j: %s', (embed, consoleAllowed, paneError, choice) => {
    expect(placeholderCase({ embed, consoleAllowed, paneError })).toBe(choice);
  });
});
