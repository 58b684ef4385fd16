// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { RAIL_KEY, loadRail, readCollapsed } from './rail';

describe('the closed groups as kept', () => {
  it.each([
    ['a list of names', ['company', 'platform'], ['company', 'platform']],
    ['nothing', undefined, []],
    ['a text', 'company', []],
    ['an object', { company: true }, []],
    ['a number', 7, []],
    ['names among other things', ['company', 3, null, { id: 'x' }], ['company']],
    ['a name 10 000 long', ['x'.repeat(10_000), 'company'], ['company']],
    ['a list 100 000 long', Array.from({ length: 100_000 }, (_, i) => `g${i}`), []],
  ])('%s', (_, kept, expected) => {
    expect([...readCollapsed(kept)]).toEqual(expected);
  });
});

describe('the rail as kept', () => {
  it.each([
    ['1', true],
    [null, false],
    ['0', false],
    ['true', false],
    [' 1', false],
    ['1'.repeat(10_000), false],
  ])('%j reads as %s', (kept, rail) => {
    if (kept === null) {
      window.localStorage.removeItem(RAIL_KEY);
    } else {
      window.localStorage.setItem(RAIL_KEY, kept);
    }
    expect(loadRail()).toBe(rail);
  });
});
