// The console's session as its mark names it, and the follow flow that moves this computer to it.
import { describe, expect, test } from 'vitest';
import type { ConsoleSession } from './records';
import { SESSION_PATH, followSession, isSessionMark, otherSession, sessionFrom } from './session';

const MARK = `${SESSION_PATH}/`;

describe('the session a console path names', () => {
  const session = (changes: Partial<ConsoleSession> = {}): ConsoleSession => ({
    person: 'p_1',
    org: 'org_1',
    locked: false,
    roles: [],
    staff: false,
    hq: false,
    ...changes,
  });
  test.each([
    ['open alone', `${MARK}p_1/org_1/open`, session()],
    ['locked with roles', `${MARK}p_1/org_1/locked.owner.admin`, session({ locked: true, roles: ['owner', 'admin'] })],
    ['roles in their order', `${MARK}p_1/org_1/viewer.open.member`, session({ roles: ['viewer', 'member'] })],
    ['staff and hq', `${MARK}p_1/org_1/open.owner.staff.hq`, session({ roles: ['owner'], staff: true, hq: true })],
    ['unknown words left out', `${MARK}p_1/org_1/open.boss.member`, session({ roles: ['member'] })],
    ['trailing slashes', `${MARK}p_1/org_1/open//`, session()],
    ['a query and a fragment', `${MARK}p_1/org_1/open?x=1#y`, session()],
    ['ids of 128 characters', `${MARK}${'a'.repeat(128)}/${'B-_9'.repeat(32)}/open`, session({ person: 'a'.repeat(128), org: 'B-_9'.repeat(32) })],
    ['two parts', `${MARK}p_1/open`, undefined],
    ['four parts', `${MARK}p_1/org_1/x/open`, undefined],
    ['neither locked nor open', `${MARK}p_1/org_1/owner.member`, undefined],
    ['an empty person', `${MARK}/org_1/open`, undefined],
    ['a person of 129 characters', `${MARK}${'a'.repeat(129)}/org_1/open`, undefined],
    ['a dot in an id', `${MARK}p.1/org_1/open`, undefined],
    ['a percent sign in an id', `${MARK}p%31/org_1/open`, undefined],
    ['the mark alone', SESSION_PATH, undefined],
    ['another page', `/account/this-computer/sessions/p_1/org_1/open`, undefined],
    ['the mark only in the query', `/account?next=${MARK}p_1/org_1/open`, undefined],
    ['a path of 100 KB', `${MARK}p_1/org_1/open.${'x'.repeat(100_000)}`, session()],
    ['an id of 100 KB', `${MARK}${'p'.repeat(100_000)}/org_1/open`, undefined],
  ])('%s', (_, path, expected) => {
    expect(sessionFrom(path)).toEqual(expected);
  });

  test.each([
    [SESSION_PATH, true],
    [`${SESSION_PATH}/`, true],
    [`${SESSION_PATH}?x`, true],
    [`${SESSION_PATH}/p/o/open`, true],
    [`${SESSION_PATH}x`, false],
    ['/account/this-computer', false],
    ['', false],
  ])('%s is a session mark: %s', (path, mark) => {
    expect(isSessionMark(path)).toBe(mark);
  });
});

describe('someone else', () => {
  const s = { person: 'p_1', org: 'org_1', locked: false, roles: [], staff: false, hq: false };
  test.each([
    ['the same person and organization', s, { person_id: 'p_1', org_id: 'org_1' }, false],
    ['another person', s, { person_id: 'p_2', org_id: 'org_1' }, true],
    ['the same person in another organization', s, { person_id: 'p_1', org_id: 'org_2' }, true],
    ['a consent without ids (an older server)', s, {}, false],
    ['a consent without the organization', s, { person_id: 'p_2' }, false],
    ['no consent', s, undefined, false],
    ['no session', undefined, { person_id: 'p_1', org_id: 'org_1' }, false],
  ])('%s: %s', (_, session, who, other) => {
    expect(otherSession(session, who)).toBe(other);
  });
});

describe('the follow flow', () => {
  function flow(overrides: Partial<Parameters<typeof followSession>[0]> = {}) {
    const log = { moves: 0, changes: 0 };
    let finish: () => void = () => {};
    const follow = followSession({
      who: () => ({ person_id: 'p_me', org_id: 'org_me' }),
      connected: () => true,
      held: () => false,
      busy: () => false,
      move: () => {
        log.moves += 1;
        return new Promise<void>((resolve) => (finish = resolve));
      },
      changed: () => {
        log.changes += 1;
      },
      ...overrides,
    });
    return { follow, log, finish: () => finish() };
  }

  test('the same foreign session reported twice moves once, also after the move ended', async () => {
    const { follow, log, finish } = flow();
    const seen = follow.seen(`${MARK}p_other/org_x/open.member`);
    void follow.seen(`${MARK}p_other/org_x/open.member`);
    expect(log).toEqual({ moves: 1, changes: 1 });
    finish();
    await seen;
    await follow.seen(`${MARK}p_other/org_x/open.member`);
    await follow.check();
    expect(log.moves).toBe(1);
    expect(follow.other()?.person).toBe('p_other');
  });

  test('its own person and organization: no move, and no session of someone else', async () => {
    const { follow, log } = flow();
    await follow.seen(`${MARK}p_me/org_me/locked.viewer`);
    expect(log.moves).toBe(0);
    expect(follow.session()?.locked).toBe(true);
    expect(follow.other()).toBeUndefined();
  });

  test.each([
    ['not connected in this run', { connected: () => false }],
    ['while signing out', { busy: () => true }],
    ['while held', { held: () => true }],
    ['without the consent ids', { who: () => ({}) }],
  ])('no move %s', async (_, overrides) => {
    const { follow, log } = flow(overrides);
    await follow.seen(`${MARK}p_other/org_x/open`);
    expect(log.moves).toBe(0);
  });

  test('the check after a refresh moves once the computer is connected', async () => {
    let connected = false;
    const { follow, log } = flow({ connected: () => connected });
    await follow.seen(`${MARK}p_other/org_x/open`);
    expect(log.moves).toBe(0);
    connected = true;
    void follow.check();
    expect(log.moves).toBe(1);
  });

  test('a signed-out page forgets the session; marks that do not read change nothing', async () => {
    const { follow, log } = flow({ connected: () => false });
    await follow.seen(`${MARK}p_other/org_x/open`);
    await follow.seen(`${MARK}p_other/org_x`);
    await follow.seen(`${MARK}p_other/org_x/admin`);
    await follow.seen('/work');
    expect(follow.session()?.person).toBe('p_other');
    expect(log.changes).toBe(1);
    await follow.seen('/login?next=%2F');
    expect(follow.session()).toBeUndefined();
    expect(log.changes).toBe(2);
  });

  test('another session after a move is a move of its own', async () => {
    const { follow, log, finish } = flow();
    const first = follow.seen(`${MARK}p_a/org_x/open`);
    finish();
    await first;
    const second = follow.seen(`${MARK}p_b/org_x/open`);
    finish();
    await second;
    expect(log.moves).toBe(2);
  });
});
