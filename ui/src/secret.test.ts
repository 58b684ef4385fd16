import { describe, expect, it } from 'vitest';
import { MAX_SECRET, cleanSecret, type SecretKind } from './secret';

describe('cleanSecret', () => {
  it.each<[string, SecretKind, string]>([
    ['123456', 'code', '123456'],
    ['  123456  ', 'code', '123456'],
    ['123 456', 'code', '123456'],
    ['123-456', 'code', '123456'],
    ['12 - 34 - 56', 'code', '123456'],
    ['12345', 'invalid', '12345'],
    ['1234567', 'invalid', '1234567'],
    ['12345a', 'invalid', '12345a'],
    ['١٢٣٤٥٦', 'invalid', '١٢٣٤٥٦'],
    ['https://app.harlune.com/join/hl_inv_abc', 'link', 'https://app.harlune.com/join/hl_inv_abc'],
    ['HTTP://127.0.0.1:47615/console/JOIN/x', 'link', 'HTTP://127.0.0.1:47615/console/JOIN/x'],
    ['https://app.harlune.com/join/', 'invalid', 'https://app.harlune.com/join/'],
    ['https://app.harlune.com/join/?x=1', 'invalid', 'https://app.harlune.com/join/?x=1'],
    ['https://app.harlune.com/join', 'invalid', 'https://app.harlune.com/join'],
    ['https://app.harlune.com/settings', 'invalid', 'https://app.harlune.com/settings'],
    ['ftp://app.harlune.com/join/abc', 'invalid', 'ftp://app.harlune.com/join/abc'],
    ['harlune://connect?token=abc', 'link', 'harlune://connect?token=abc'],
    ['HARLUNE:connect?a=1&token=z', 'link', 'HARLUNE:connect?a=1&token=z'],
    ['harlune://connect?token=&x=1', 'invalid', 'harlune://connect?token=&x=1'],
    ['harlune://connect?mytoken=abc', 'invalid', 'harlune://connect?mytoken=abc'],
    ['harlune-agent enrol hl_ct_abc', 'token', 'harlune-agent enrol hl_ct_abc'],
    ['"C:\\Harlune\\harlune-agent.exe" enrol 123456', 'token', '"C:\\Harlune\\harlune-agent.exe" enrol 123456'],
    ['./harlune-agent  ENROL\tabc', 'token', './harlune-agent  ENROL\tabc'],
    ['harlune-agent enrol', 'invalid', 'harlune-agent enrol'],
    ['hl_ct_AbCdEfGhIjKlMnOpQrStUvWxYz012345', 'token', 'hl_ct_AbCdEfGhIjKlMnOpQrStUvWxYz012345'],
    ['HL_INV_abc', 'token', 'HL_INV_abc'],
    ['hl_cmp_abc', 'invalid', 'hl_cmp_abc'],
    ['', 'invalid', ''],
    ['<b>123456</b>', 'invalid', '<b>123456</b>'],
    ['\u200f123456', 'invalid', '\u200f123456'],
  ])('%j is a %s', (pasted, kind, secret) => {
    expect(cleanSecret(pasted)).toEqual({ kind, secret });
  });

  it('refuses a megabyte of pasted text without reading it as a code or link', () => {
    const huge = `https://x/join/${'a'.repeat(1 << 20)}`;
    expect(cleanSecret(huge).kind).toBe('invalid');
    expect(cleanSecret(`hl_ct_${'a'.repeat(MAX_SECRET)}`).kind).toBe('invalid');
    expect(cleanSecret(`hl_ct_${'a'.repeat(MAX_SECRET - 6)}`).kind).toBe('token');
  });
});
