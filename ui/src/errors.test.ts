import { describe, expect, test } from 'vitest';
import { ERROR_TEXT, friendlyError, kindOfText, plainError, refusedError } from './errors';
import { FR } from './i18n';

describe('kindOfText', () => {
  test.each([
    ['the request timed out', 'timeout'],
    ['Operation TOOK TOO LONG', 'timeout'],
    ['ENOSPC: no space left on device', 'disk'],
    ['Quota exceeded for this folder', 'disk'],
    ['Access is denied.', 'permission'],
    ['EACCES opening the log', 'permission'],
    ['needs Screen Recording', 'permission'],
    ['TypeError: Failed to fetch', 'network'],
    ['error sending request for url', 'network'],
    ['bad certificate', 'network'],
    ['this computer is not connected', 'not_connected'],
    ['the token has expired', 'refused'],
    ['401 Unauthorized', 'refused'],
    ['the agent is starting', 'starting'],
    ['the agent restarted', 'starting'],
    ['something odd', 'unknown'],
    ['', 'unknown'],
    // The first list with a word wins: a timeout on the network is a timeout.
    ['network connection timed out', 'timeout'],
    // "no connection" holds a network word before the not-connected list is tried.
    ['not connected: connection refused', 'network'],
  ])('%j is %s', (text, kind) => {
    expect(kindOfText(text)).toBe(kind);
  });
});

describe('friendlyError', () => {
  test.each([
    // A coded text: the kind's sentence, the rest as the detail.
    ['[network] dns lookup failed', 'en', ERROR_TEXT.network, 'dns lookup failed'],
    ['  [timeout]   the window stopped waiting ', 'en', ERROR_TEXT.timeout, 'the window stopped waiting'],
    ['[not_connected]no agent link', 'en', ERROR_TEXT.not_connected, 'no agent link'],
    ['[update] signature mismatch', 'fr', FR[ERROR_TEXT.update], 'signature mismatch'],
    // Uncoded: guessed from the words, the whole text as the detail.
    ['Access is denied.', 'en', ERROR_TEXT.permission, 'Access is denied.'],
    ['Command connect_link not found', 'en', ERROR_TEXT.unknown, 'Command connect_link not found'],
    // A bracketed word that is no kind is no kind: the whole text is guessed and kept.
    ['[oops] connection lost', 'en', ERROR_TEXT.network, '[oops] connection lost'],
    ['[Plain] hello', 'en', ERROR_TEXT.unknown, '[Plain] hello'],
    // The page's own sentence shows alone.
    [plainError('Type the six digits.'), 'en', 'Type the six digits.', ''],
    [refusedError('personal link used'), 'fr', FR[ERROR_TEXT.refused], 'personal link used'],
  ] as const)('%j in %s', (failure, lang, message, detail) => {
    expect(friendlyError(failure, lang)).toEqual({ message, detail });
  });

  test('a failure object is read by its message, anything else by its text form', () => {
    expect(friendlyError(new Error('[disk] full'), 'en')).toEqual({
      message: ERROR_TEXT.disk,
      detail: 'full',
    });
    expect(friendlyError(42, 'en')).toEqual({ message: ERROR_TEXT.unknown, detail: '42' });
  });

  test('every kind has its French', () => {
    for (const sentence of Object.values(ERROR_TEXT)) {
      expect(FR[sentence], sentence).toBeTruthy();
    }
  });
});
