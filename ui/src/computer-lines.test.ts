import { describe, expect, it } from 'vitest';
import {
  capturedContent,
  capturedLine,
  checkMark,
  connectedLine,
  doctorLine,
  linkState,
  linkWord,
  needsLines,
  reasonLine,
  syncLine,
  todayLine,
  type Link,
} from './computer-lines';
import { readCaptured, type RecordedEvent } from './computer-records';
import { FR, type Lang } from './i18n';
import { REASONS } from './model';
import type { NeedsYou, Status, WatchingToday } from './records';

// The locale's own spaces (narrow, no-break) read as plain spaces here.
const spaced = (text: string) => text.replace(/[\u202f\u00a0]/g, ' ');

const NOW = Date.UTC(2026, 0, 15, 12, 0, 0);
const minutesAgo = (minutes: number) => (NOW - minutes * 60_000) / 1000;

describe('connectedLine', () => {
  it.each<[string | undefined, string, Lang, string]>([
    ['Maple Dental', 'Front desk', 'en', 'Connected to Maple Dental as Front desk'],
    [undefined, 'Front desk', 'en', 'Connected as Front desk'],
    ['', 'Front desk', 'en', 'Connected as Front desk'],
    ['Maple Dental', '', 'en', 'Connected to Maple Dental as '],
    ['Maple', 'PC', 'fr', 'Connecté à Maple en tant que PC'],
    [undefined, 'PC', 'fr', 'Connecté en tant que PC'],
    ['{computer}', '<b>x</b>', 'en', 'Connected to {computer} as <b>x</b>'],
  ])('%j and %j in %s', (org, computer, lang, expected) => {
    expect(connectedLine(org, computer, lang)).toBe(expected);
  });
});

describe('syncLine', () => {
  it.each<[Pick<Status, 'last_sync'> | undefined, Lang, string]>([
    [undefined, 'en', 'Never synced yet'],
    [{}, 'en', 'Never synced yet'],
    [{}, 'fr', 'Pas encore synchronisé'],
    [{ last_sync: minutesAgo(0) }, 'en', 'Last sync this minute'],
    [{ last_sync: minutesAgo(5) }, 'en', 'Last sync 5 minutes ago'],
    [{ last_sync: minutesAgo(90) }, 'en', 'Last sync 2 hours ago'],
    [{ last_sync: minutesAgo(120) }, 'en', 'Last sync 2 hours ago'],
    [{ last_sync: minutesAgo(3 * 24 * 60) }, 'en', 'Last sync 3 days ago'],
    [{ last_sync: minutesAgo(-600) }, 'en', 'Last sync this minute'],
    [{ last_sync: minutesAgo(90) }, 'fr', 'Dernière synchronisation il y a 2 heures'],
    [{ last_sync: Number.NaN }, 'en', 'Never synced yet'],
    [{ last_sync: 'yesterday' as unknown as number }, 'en', 'Never synced yet'],
  ])('%j in %s', (status, lang, expected) => {
    expect(syncLine(status, NOW, lang)).toBe(expected);
  });
});

describe('needsLines', () => {
  it.each<[NeedsYou | undefined, Lang, [string, string][]]>([
    [undefined, 'en', []],
    [{}, 'en', []],
    [{ inbox: 0, sign_in_codes: 0 }, 'en', []],
    [{ inbox: 1, sign_in_codes: 3 }, 'en', [['1 thing in your inbox', '/inbox'], ['3 sign-in codes needed', '/sign-in-codes']]],
    [{ inbox: 4 }, 'en', [['4 things in your inbox', '/inbox']]],
    [{ sign_in_codes: 1, approvals: 9 }, 'en', [['1 sign-in code needed', '/sign-in-codes']]],
    [{ inbox: 2, sign_in_codes: 1 }, 'fr', [['2 éléments dans votre boîte de réception', '/inbox'], ['1 code de connexion demandé', '/sign-in-codes']]],
  ])('%j in %s', (needs, lang, expected) => {
    expect(needsLines(needs, lang).map((l) => [l.text, l.path])).toEqual(expected);
  });
});

describe('todayLine', () => {
  it.each<[WatchingToday | undefined, Lang, string]>([
    [undefined, 'en', ''],
    [{}, 'en', 'Nothing observed yet today.'],
    [{ steps: 0, apps: 0 }, 'en', 'Nothing observed yet today.'],
    [{ steps: 12, apps: 1 }, 'en', 'Today: 12 steps in 1 app'],
    [{ steps: 12, apps: 3 }, 'en', 'Today: 12 steps in 3 apps'],
    [{ steps: 5 }, 'en', 'Today: 5 steps in 0 apps'],
    [{ steps: 12, apps: 3 }, 'fr', 'Aujourd’hui : 12 étapes dans 3 applications'],
    [{ steps: 1, apps: 1 }, 'en', 'Today: 1 step in 1 app'],
    [{ steps: 1 }, 'en', 'Today: 1 step in 0 apps'],
    [{ steps: 2, apps: 2 }, 'en', 'Today: 2 steps in 2 apps'],
    [{ steps: 1, apps: 1 }, 'fr', 'Aujourd’hui : 1 étape dans 1 application'],
    [{ steps: 12, apps: 1 }, 'fr', 'Aujourd’hui : 12 étapes dans 1 application'],
    [{ steps: 1, apps: 0 }, 'fr', 'Aujourd’hui : 1 étape dans 0 application'],
    [{ steps: 2, apps: 2 }, 'fr', 'Aujourd’hui : 2 étapes dans 2 applications'],
  ])('%j in %s', (today, lang, expected) => {
    expect(todayLine(today, lang)).toBe(expected);
  });
});

describe('reasonLine', () => {
  it.each<[string | undefined, Lang, string]>([
    [undefined, 'en', ''],
    ['', 'en', ''],
    ['needs_permission', 'en', REASONS.needs_permission],
    ['participation_paused', 'en', 'You paused your participation.'],
    ['kill_switch', 'fr', FR[REASONS.kill_switch]],
    ['disk_full_soon', 'en', 'Why: disk full soon'],
    ['disk_full_soon', 'fr', 'Raison : disk full soon'],
    ['constructor', 'en', 'Why: constructor'],
    ['__proto__', 'en', 'Why:   proto  '],
  ])('%j in %s', (reason, lang, expected) => {
    expect(reasonLine(reason, lang)).toBe(expected);
  });

  it('has French for every reason', () => {
    for (const sentence of Object.values(REASONS)) {
      expect(FR[sentence], sentence).toBeTruthy();
    }
  });
});

describe('checkMark', () => {
  it.each([
    ['ok', '✓', 'good'],
    ['warn', '!', 'warn'],
    ['fail', '✕', 'bad'],
    ['info', 'i', 'plain'],
    ['OK', 'i', 'plain'],
    [undefined, 'i', 'plain'],
  ])('%j', (status, mark, tone) => {
    expect(checkMark(status)).toEqual({ mark, tone });
  });
});

describe('doctorLine', () => {
  it.each([
    ['ok', 'Everything looks good.'],
    ['warn', 'Harlune works; a few things need a look.'],
    ['fail', 'Something needs fixing.'],
    ['', 'Something needs fixing.'],
  ])('%j', (status, expected) => {
    expect(doctorLine(status, 'en')).toBe(expected);
  });
});

describe('capturedLine and capturedContent', () => {
  const at = new Date(2026, 0, 15, 10, 42).getTime();
  const iso = new Date(at).toISOString();
  const read = (raw: unknown): RecordedEvent => readCaptured({ events: [raw] })!.events[0];

  it.each<[unknown, Lang, string, string[]]>([
    [
      { ts: iso, app: 'Excel', kind: 'click', target: 'Post invoice', window_title: 'Book1', content: [] },
      'en',
      '10:42 a.m. · Excel · click · Post invoice',
      [],
    ],
    [{ ts: iso, app: 'Excel', kind: 'click', target: 'Post invoice' }, 'fr', '10 h 42 · Excel · clic · Post invoice', []],
    [{ app: 'Firefox', kind: 'focus', window_title: 'Inbox' }, 'en', 'Firefox · focus · Inbox', []],
    [{ app: 'Firefox', kind: 'hover', target: '' , window_title: 'W' }, 'fr', 'Firefox · hover · W', []],
    [{ ts: at / 1000, kind: 'screen' }, 'en', '10:42 a.m. · screen', []],
    [{ ts: 'not a date', app: 42, kind: null, target: ['x'] }, 'en', '', []],
    [
      {
        app: 'Excel',
        content: [
          { text: 'Invoice 42' },
          { image: 'shot.png' },
          { fields: ['Name', 'Amount'] },
          { fields: 3 },
          { fields: 1 },
          { descriptor: { value_type: 'number', length: 5 } },
          { descriptor: {} },
          { value: 'secret' },
          'loose',
        ],
      },
      'en',
      'Excel',
      [
        'Invoice 42',
        'a screenshot, sensitive areas painted over',
        'the names of 2 fields on the screen',
        'the names of 3 fields on the screen',
        'the name of 1 field on the screen',
        'a value was typed: number, 5',
        'a value was typed: text, ',
      ],
    ],
    [{ content: [{ descriptor: { value_type: 'email', length: 12 } }] }, 'fr', '', ['une valeur a été tapée : email, 12']],
    [{ content: [{ fields: 0 }, { fields: 1 }, { fields: 2 }] }, 'fr', '', ['le nom de 0 champ à l’écran', 'le nom de 1 champ à l’écran', 'les noms de 2 champs à l’écran']],
    [{ content: [{ fields: 0 }, { fields: 1 }] }, 'en', '', ['the names of 0 fields on the screen', 'the name of 1 field on the screen']],
  ])('%j in %s', (raw, lang, line, content) => {
    const event = read(raw);
    expect(spaced(capturedLine(event, lang))).toBe(line);
    expect(capturedContent(event, lang)).toEqual(content);
  });
});

describe('linkState and linkWord', () => {
  it.each<[Partial<Status> | undefined, Link, string]>([
    [undefined, 'starting', 'Starting…'],
    [{ connected: true, running: true }, 'connected', 'Connected'],
    [{ connected: false, link_error: 'revoked', running: true }, 'removed', 'Removed'],
    [{ running: true }, 'connecting', 'Connecting…'],
    [{ running: true, link_error: 'network' }, 'offline', 'Offline'],
    [{ running: true, last_sync: 1 }, 'offline', 'Offline'],
    [{ running: false, last_sync: 1 }, 'starting', 'Starting…'],
  ])('%j', (status, link, word) => {
    expect(linkState(status)).toBe(link);
    expect(linkWord(link, 'en')).toBe(word);
  });
});
