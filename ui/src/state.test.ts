// The state record's one entry: a change is applied and the window drawn once; nothing else in
// the page writes the record.
import { beforeEach, describe, expect, test } from 'vitest';
import { clearSession, freshState, setDraw, stage, state, update } from './state';

let drawn: { note: string; busy: boolean }[];

beforeEach(() => {
  Object.assign(state, freshState());
  drawn = [];
  setDraw(() => drawn.push({ note: state.note, busy: state.busy }));
});

describe('update', () => {
  test('applies the fields of a change, then draws once', () => {
    update({ note: 'Saved.', busy: true });
    expect(drawn).toEqual([{ note: 'Saved.', busy: true }]);
    expect(state).toEqual({ ...freshState(), note: 'Saved.', busy: true });
  });

  test('applies a change given as a function of the record, then draws once', () => {
    state.info = { features: ['embed'] };
    update((s) => {
      s.note = s.info?.features?.join(' ') ?? '';
    });
    expect(drawn).toEqual([{ note: 'embed', busy: false }]);
  });

  test('without a change draws what was staged, once', () => {
    stage({ note: 'first' });
    stage((s) => {
      s.busy = true;
    });
    expect(drawn).toEqual([]);
    update();
    expect(drawn).toEqual([{ note: 'first', busy: true }]);
  });
});

// Every module of the page but the record's own, as its source text.
const sources = import.meta.glob<string>(['./**/*.ts', '!./**/*.test.ts', '!./testing/**'], {
  query: '?raw',
  import: 'default',
  eager: true,
});

const USES_RECORD = /import\s*\{[^}]*\bstate\b[^}]*\}\s*from\s*'(?:\.\.?\/)+state'/;
const WRITES = [
  /\bstate\.[\w$.]+\s*(?:[-+*/%]?=(?!=)|\+\+|--)/,
  /\bstate\.[\w$.]+\.(?:add|delete|clear|push|pop|shift|unshift|splice|set|sort|reverse)\(/,
  /Object\.assign\(\s*state\b/,
];

describe('the one entry', () => {
  test('is the only way the page writes its state record', () => {
    const users = Object.entries(sources).filter(
      ([path, text]) => path !== './state.ts' && USES_RECORD.test(text),
    );
    expect(users.length).toBeGreaterThan(5);
    const writes = users.flatMap(([path, text]) =>
      text
        .split('\n')
        .map((line, index) => `${path}:${index + 1}: ${line.trim()}`)
        .filter((line) => WRITES.some((write) => write.test(line))),
    );
    expect(writes, 'change the record through update() or stage() of state.ts').toEqual([]);
  });
});

describe('clearSession', () => {
  test("forgets what the recording screens kept of the person who left", () => {
    Object.assign(state, {
      watch: { state: 'needs_notice' },
      turnOn: { text: 'Still paused: click Turn on again in a moment.' },
      reread: true,
      confirmStop: true,
    });
    clearSession(state);
    expect(state.watch).toBeUndefined();
    expect(state.turnOn).toBeUndefined();
    expect(state.reread).toBe(false);
    expect(state.confirmStop).toBe(false);
  });
});
