// What a person pastes or types to connect this computer, sorted before anything reaches the agent.

/** The console's one-time join token, as its connect page hands it over. */
export const JOIN_TOKEN_PREFIX = 'hl_ct_';
/** The older personal invitation token, the last segment of an invitation link. */
export const INVITE_TOKEN_PREFIX = 'hl_inv_';

/** The whole form of a join token. */
export const JOIN_TOKEN_FORM = new RegExp(`^${JOIN_TOKEN_PREFIX}[A-Za-z0-9_-]{16,128}$`);

/**
 * Longer texts are no link, token or code: a stray paste of a document is refused here rather
 * than sent to the agent.
 */
export const MAX_SECRET = 4096;

export type SecretKind = 'link' | 'token' | 'code' | 'invalid';

export interface Secret {
  kind: SecretKind;
  secret: string;
}

const APP_LINK = /^harlune:/i;
const APP_LINK_TOKEN = /[?&]token=[^&]/i;
const WEB_LINK = /^https?:\/\//i;
const JOIN_SEGMENT = /\/join\/[^/?#]/i;
const COMMAND_LINE = /harlune-agent(?:\.exe)?["']?\s+enrol\s+\S/i;
const SIX_DIGITS = /^[0-9]{6}$/;

function startsWithToken(text: string): boolean {
  const lower = text.toLowerCase();
  return lower.startsWith(JOIN_TOKEN_PREFIX) || lower.startsWith(INVITE_TOKEN_PREFIX);
}

/** Sorts what was pasted: a link or token goes as it is, a code as its six bare digits. */
export function cleanSecret(raw: string): Secret {
  const text = raw.trim();
  if (text.length > MAX_SECRET) {
    return { kind: 'invalid', secret: text };
  }
  if (APP_LINK.test(text)) {
    return { kind: APP_LINK_TOKEN.test(text) ? 'link' : 'invalid', secret: text };
  }
  if (WEB_LINK.test(text)) {
    return { kind: JOIN_SEGMENT.test(text) ? 'link' : 'invalid', secret: text };
  }
  if (COMMAND_LINE.test(text) || startsWithToken(text)) {
    return { kind: 'token', secret: text };
  }
  const digits = text.replace(/[\s-]/g, '');
  if (SIX_DIGITS.test(digits)) {
    return { kind: 'code', secret: digits };
  }
  return { kind: 'invalid', secret: text };
}
