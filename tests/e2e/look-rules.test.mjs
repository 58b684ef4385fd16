// The look as the real program draws it: for each screen and state, the computed style of what a
// person sees — sizes, paddings, radii, colours as the design tokens, the column — against the
// window's rules, in light and in dark as the desktop's settings portal says.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { signIn, startPlaces } from './lib/places.mjs';
import { startPortal } from './lib/portal.mjs';
import { until } from './lib/until.mjs';

const rgb = (hex) => {
  const n = Number.parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
};

const TOKENS = {
  light: {
    paper: rgb('#fbfbfa'),
    card: rgb('#ffffff'),
    ink: rgb('#150b27'),
    'ink-2': rgb('#4b4559'),
    muted: rgb('#605a6e'),
    line: 'rgba(21, 11, 39, 0.08)',
    'line-2': 'rgba(21, 11, 39, 0.16)',
    blue: rgb('#5156d9'),
    'on-blue': rgb('#ffffff'),
    tint: rgb('#f1edf5'),
    ok: rgb('#12713e'),
    warn: rgb('#8f5800'),
    bad: rgb('#c0352b'),
    halo: 'rgba(18, 113, 62, 0.22) 0px 0px 0px 4px',
    scrim: 'rgba(21, 11, 39, 0.32)',
  },
  dark: {
    paper: rgb('#150b27'),
    card: rgb('#1f1236'),
    ink: rgb('#f6f3fc'),
    'ink-2': rgb('#d6d0e6'),
    muted: rgb('#b9b3cc'),
    line: 'rgba(189, 202, 242, 0.16)',
    'line-2': 'rgba(189, 202, 242, 0.28)',
    blue: rgb('#8a8ef0'),
    'on-blue': rgb('#150b27'),
    tint: rgb('#2b1b49'),
    ok: rgb('#5fd39a'),
    warn: rgb('#f0b45a'),
    bad: rgb('#ff8a80'),
    halo: 'rgba(95, 211, 154, 0.22) 0px 0px 0px 4px',
  },
};

let portal;
let w;
const page = () => w.host.page;

before(async () => {
  portal = await startPortal('light');
  w = await startPlaces({
    answered: ['member@maple.test'],
    env: { DBUS_SESSION_BUS_ADDRESS: portal.address },
  });
});

after(async () => {
  await w?.close();
  portal?.close();
});

/** The computed styles of the first element `selector` finds, with its box; null without one. */
function styleOf(selector) {
  return page().evaluate((s) => {
    const element = document.querySelector(s);
    if (!element) {
      return null;
    }
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    const read = {};
    for (const name of style) {
      read[name.replace(/-([a-z])/g, (_, c) => c.toUpperCase())] = style.getPropertyValue(name);
    }
    // The box as drawn, over the declared values.
    return { ...read, width: `${box.width}px`, height: `${box.height}px`, top: box.top };
  }, selector);
}

/**
 * Checks a table of [selector, property, expected] against the page; an expected value "@name"
 * is the token `name` in `scheme`. Every difference is reported at once.
 */
async function check(state, scheme, rows) {
  const wrong = [];
  for (const [selector, property, expected] of rows) {
    const style = await styleOf(selector);
    const want = expected.startsWith('@') ? TOKENS[scheme][expected.slice(1)] : expected;
    assert.ok(want, `${expected} is a token`);
    if (style === null) {
      wrong.push(`${selector}: not drawn`);
    } else if (style[property] !== want) {
      wrong.push(`${selector} ${property}: ${style[property]}, not ${want}`);
    }
  }
  assert.deepEqual(wrong, [], state);
}

const kind = () =>
  page().evaluate(() => document.querySelector('.recording-card')?.dataset.kind ?? null);

async function openComputer() {
  await page().click('.sidebar [data-tab=computer]');
  await until('the home', async () => (await w.screen()) === 'home');
}

const WINDOW = [
  ['html', 'overflowY', 'hidden'],
  ['html', 'backgroundColor', '@paper'],
  ['body', 'fontSize', '15px'],
  ['body', 'lineHeight', '22.5px'],
  ['.top', 'display', 'none'],
];

const SIDEBAR = [
  ['.sidebar', 'width', '208px'],
  ['.sidebar', 'overflowY', 'auto'],
  ['.sidebar', 'backgroundColor', '@card'],
  ['.sidebar', 'borderRightColor', '@line'],
  ['.sidebar .mark', 'width', '22px'],
  ['.sidebar .mark', 'height', '22px'],
  ['.sidebar .search', 'fontSize', '13px'],
  ['.sidebar .search', 'borderTopColor', '@line-2'],
  ['.tab:not(.lit)', 'paddingTop', '7px'],
  ['.tab:not(.lit)', 'paddingLeft', '10px'],
  ['.tab:not(.lit)', 'borderTopLeftRadius', '10px'],
  ['.tab:not(.lit)', 'color', '@ink-2'],
  ['.tab.lit', 'color', '@blue'],
  ['.tab.lit', 'backgroundColor', '@tint'],
  ['.tab.lit', 'fontWeight', '600'],
  ['.chip .line', 'fontSize', '12px'],
  ['.chip .line', 'color', '@muted'],
  ['.avatar', 'width', '26px'],
  ['.avatar', 'height', '26px'],
  ['.avatar', 'backgroundColor', '@blue'],
  ['.avatar', 'fontSize', '11px'],
  ['.avatar', 'fontWeight', '700'],
  ['.pane', 'overflowY', 'auto'],
];

const COLUMN = [
  ['main.screen', 'maxWidth', '560px'],
  ['main.screen', 'width', '560px'],
  ['main.screen', 'paddingTop', '24px'],
  ['main.screen', 'paddingLeft', '16px'],
  ['main.screen', 'rowGap', '12px'],
  ['.connection', 'backgroundColor', '@card'],
  ['.connection', 'borderTopColor', '@line'],
  ['.connection', 'borderTopLeftRadius', '16px'],
  ['.connection', 'paddingTop', '16px'],
  ['.connection', 'rowGap', '10px'],
  ['.footer', 'fontSize', '13px'],
  ['.footer', 'color', '@muted'],
];

const BUTTONS = [
  ['.recording-card .button', 'borderTopLeftRadius', '999px'],
  ['.recording-card .button', 'fontWeight', '600'],
  ['.recording-card .button.large', 'paddingTop', '12px'],
  ['.recording-card .button.large', 'paddingLeft', '20px'],
  ['.recording-card .button.large', 'fontSize', '16px'],
  ['.connection .button.link', 'paddingTop', '0px'],
  ['.connection .button.link', 'borderTopStyle', 'none'],
  ['.connection .button.link', 'color', '@blue'],
];

const DOTS = [
  ['.recording-card .dot', 'width', '12px'],
  ['.recording-card .dot', 'height', '12px'],
  ['.recording-card .dot', 'borderTopLeftRadius', '50%'],
  ['.chip .dot', 'width', '12px'],
  ['.connection .dot', 'width', '12px'],
];

test('home with recording on: the window, the sidebar, the column, the card, the dots', async () => {
  await signIn(await w.pane(), 'member@maple.test');
  await until('this computer connected', () => w.connected());
  await openComputer();
  await until('recording on', async () => (await kind()) === 'on');
  await check('home on', 'light', [
    ...WINDOW,
    ...SIDEBAR,
    ...COLUMN,
    ...BUTTONS,
    ...DOTS,
    ['.recording-card', 'paddingTop', '20px'],
    ['.recording-card', 'borderTopColor', 'rgba(18, 113, 62, 0.4)'],
    ['.recording-card h2', 'fontSize', '22px'],
    ['.recording-card .dot', 'backgroundColor', '@ok'],
    ['.recording-card .dot', 'boxShadow', '@halo'],
    ['.chip .dot', 'backgroundColor', '@ok'],
    ['.chip .dot', 'boxShadow', '@halo'],
    ['.connection .dot', 'backgroundColor', '@ok'],
    ['.connection .dot', 'boxShadow', 'none'],
  ]);
  const offCentre = await page().evaluate(() => {
    // Within the pane's own width, its scroll bar apart.
    const pane = document.querySelector('.pane');
    const left = pane.getBoundingClientRect().left;
    const column = document.querySelector('main.screen').getBoundingClientRect();
    return Math.abs(column.left - left - (left + pane.clientWidth - column.right));
  });
  assert.ok(offCentre <= 1, `the column is centred in the pane, off by ${offCentre}`);
});

test('home paused: an amber dot without a halo, the frame back to the line', async () => {
  await page().locator('.recording-card').getByRole('button', { name: 'Turn off', exact: true }).click();
  await until('recording paused', async () => (await kind()) === 'paused');
  await check('home paused', 'light', [
    ['.recording-card .dot', 'backgroundColor', '@warn'],
    ['.recording-card .dot', 'boxShadow', 'none'],
    ['.recording-card', 'borderTopColor', '@line'],
    ['.chip .dot', 'backgroundColor', '@warn'],
  ]);
});

test('Settings: labels, the language choice, the danger button', async () => {
  await page().click('.sidebar [data-tab=settings]');
  await until('Settings', () => page().evaluate(() => document.querySelector('.settings') !== null));
  const card = await styleOf('.settings');
  const inside = ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth'].reduce(
    (width, side) => width - Number.parseFloat(card[side]),
    Number.parseFloat(card.width),
  );
  await check('settings', 'light', [
    ['.settings label[for=lang]', 'fontSize', '13px'],
    ['.settings label[for=lang]', 'fontWeight', '600'],
    ['.settings label[for=lang]', 'color', '@ink-2'],
    ['#lang', 'width', `${inside}px`],
    ['#lang', 'paddingTop', '10px'],
    ['#lang', 'paddingLeft', '12px'],
    ['#lang', 'borderTopLeftRadius', '10px'],
    ['#lang', 'borderTopColor', '@line-2'],
    ['#lang', 'backgroundColor', '@paper'],
    ['.version', 'fontSize', '13px'],
    // "Check for updates": a plain button.
    ['.settings .button:not(.primary, .link)', 'paddingTop', '9px'],
    ['.settings .button:not(.primary, .link)', 'paddingLeft', '14px'],
    ['.settings .button:not(.primary, .link)', 'borderTopColor', '@line-2'],
    ['.settings .button:not(.primary, .link)', 'backgroundColor', '@card'],
    ['.settings .button:not(.primary, .link)', 'borderTopLeftRadius', '999px'],
  ]);
  await page().locator('.way-out').getByRole('button', { name: 'Disconnect this computer' }).click();
  await check('the question', 'light', [
    ['.way-out .button.danger', 'backgroundColor', '@bad'],
    ['.way-out .button.danger', 'color', 'rgb(255, 255, 255)'],
    ['.way-out .note', 'backgroundColor', '@tint'],
    ['.way-out .note', 'borderTopLeftRadius', '10px'],
  ]);
  await page().locator('.way-out').getByRole('button', { name: 'Cancel' }).click();
});

test('the account menu: above the chip, on the card, framed, medium-rounded, shadowed', async () => {
  await page().click('.account-chip');
  await check('account menu', 'light', [
    ['.account-menu', 'backgroundColor', '@card'],
    ['.account-menu', 'borderTopColor', '@line-2'],
    ['.account-menu', 'borderTopLeftRadius', '16px'],
  ]);
  const { menu, chip, shadow } = await page().evaluate(() => ({
    menu: document.querySelector('.account-menu').getBoundingClientRect().bottom,
    chip: document.querySelector('.account-chip').getBoundingClientRect().top,
    shadow: getComputedStyle(document.querySelector('.account-menu')).boxShadow,
  }));
  assert.ok(menu <= chip, `the menu ends at ${menu}, the chip starts at ${chip}`);
  assert.notEqual(shadow, 'none');
  await page().click('.account-chip');
});

test('the palette: the dimmed window, the dialog near the top, its query, its options', async () => {
  await page().keyboard.press('Control+k');
  await page().getByRole('dialog', { name: 'Jump to…' }).waitFor();
  const height = await page().evaluate(() => innerHeight);
  await check('palette', 'light', [
    ['.palette-layer', 'backgroundColor', '@scrim'],
    ['.palette', 'maxWidth', '560px'],
    ['.palette', 'borderTopLeftRadius', '16px'],
    ['.palette .query', 'fontSize', '16px'],
    ['.palette .option.chosen', 'color', '@blue'],
    ['.palette .option.chosen', 'backgroundColor', '@tint'],
    ['.palette .option .hint', 'fontSize', '12px'],
    ['.palette .option .hint', 'color', '@muted'],
    ['.palette .option .hint', 'textOverflow', 'ellipsis'],
  ]);
  const dialog = await styleOf('.palette');
  assert.ok(Math.abs(dialog.top - height * 0.12) <= 1, `the dialog at ${dialog.top} of ${height}`);
  const most = Number.parseFloat(dialog.maxHeight);
  assert.ok(Math.abs(most - height * 0.7) <= 1, `at most ${most} high of ${height}`);
  assert.notEqual(dialog.boxShadow, 'none');
  await page().keyboard.press('Escape');
  await until('the palette closed', async () => (await styleOf('.palette')) === null);
});

test('the icon rail: 60 wide, labels hidden, short group lines, a wider account menu', async () => {
  await page().keyboard.press('Control+b');
  await until('the rail', async () => (await styleOf('.sidebar'))?.width === '60px');
  await page().click('.account-chip');
  await check('rail', 'light', [
    ['.sidebar .tab .label', 'width', '1px'],
    ['.sidebar .tab', 'justifyContent', 'center'],
    ['.sidebar .group-line', 'width', '20px'],
    ['.sidebar .chip .dot', 'position', 'absolute'],
    ['.account-menu', 'width', '220px'],
  ]);
  await page().click('.account-chip');
  await page().keyboard.press('Control+b');
  await until('the full sidebar', async () => (await styleOf('.sidebar'))?.width === '208px');
});

test('dark: every token follows the desktop, the dots included', async () => {
  await page().click('.sidebar [data-tab=computer]');
  await until('the home', async () => (await w.screen()) === 'home');
  portal.set('dark');
  await until('the page in dark', () =>
    page().evaluate(() => document.documentElement.dataset.scheme === 'dark'),
  );
  await check('dark', 'dark', [
    ...WINDOW,
    ...SIDEBAR,
    ...COLUMN,
    ['.recording-card .dot', 'backgroundColor', '@warn'],
    ['.connection .dot', 'backgroundColor', '@ok'],
    ['.sidebar .mark', 'filter', 'invert(1)'],
  ]);
  portal.set('light');
  await until('the page in light', () =>
    page().evaluate(() => document.documentElement.dataset.scheme === 'light'),
  );
});

test('the console could not open: its card in the column, not across the pane', async () => {
  await w.stopConsole();
  // A place the pane has not shown yet, so that it loads from the stopped console.
  await page().click('.sidebar [data-tab=work]');
  await until('the pane’s error', () =>
    page().evaluate(() => document.querySelector('.pane-error') !== null),
  );
  await check('placeholder error', 'light', [
    ['.pane > .screen', 'maxWidth', '560px'],
    ['.pane > .screen', 'width', '560px'],
    ['.pane-error', 'width', '528px'],
    ['.pane-error .error-block', 'backgroundColor', '@tint'],
    ['.pane-error [role=alert] p', 'color', '@bad'],
    ['.pane-error [role=alert] p', 'fontWeight', '600'],
  ]);
});
