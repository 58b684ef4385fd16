// The page's two languages. The English text is the key of every string: the code writes English
// and `translate` swaps in the French. The host keeps its own strings for the tray and notices;
// the page only tells it which language was chosen.

import { CONSOLE_FR } from './console-nav';
import { FR } from './i18n-fr';

export { FR, PRIVACY_CONTACT, RIGHTS_SENTENCE } from './i18n-fr';

export type Lang = 'en' | 'fr';

/** Named values for a string's placeholders. */
export type Values = Readonly<Record<string, string | number | undefined>>;

// A placeholder is a name of letters, digits or underscores in braces: {v}, {org}, {steps}.
const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

function entry(dictionary: Readonly<Record<string, string>>, key: string): string | undefined {
  // Own entries only, so that a key such as "constructor" is not found on the prototype.
  return Object.prototype.hasOwnProperty.call(dictionary, key) ? dictionary[key] : undefined;
}

/** `key` in `lang`, its placeholders filled from `values`; a placeholder without a value stays. */
export function translate(lang: Lang, key: string, values?: Values): string {
  const text = lang === 'fr' ? (entry(FR, key) ?? entry(CONSOLE_FR, key) ?? key) : key;
  if (!values) {
    return text;
  }
  // One pass: a value's own text is inserted as it is, never read for placeholders.
  return text.replace(PLACEHOLDER, (whole: string, name: string) => {
    const value = Object.prototype.hasOwnProperty.call(values, name) ? values[name] : undefined;
    return value === undefined ? whole : String(value);
  });
}

/**
 * Which form a count takes: English says "one" for 1 alone, French for 0 and 1 as well; every
 * other count, and anything that is not a count, takes the other form.
 */
export function pluralOf(lang: Lang, n: unknown): 'one' | 'other' {
  if (n === 1 || (lang === 'fr' && n === 0)) {
    return 'one';
  }
  return 'other';
}

/** French when the language tag says so, in any case; English otherwise and without a tag. */
export function langFrom(tag: string | null | undefined): Lang {
  return typeof tag === 'string' && tag.toLowerCase().startsWith('fr') ? 'fr' : 'en';
}

/** The value of the document's `lang` for the page's language. */
export function documentLang(lang: Lang): string {
  return lang === 'fr' ? 'fr-CA' : 'en';
}

/**
 * The account's language to switch to, or null. Only a host that says exactly that no language was
 * chosen in the app (`lang_chosen` false) lets the account decide; an older host that says nothing
 * is left alone.
 */
export function adoptedLang(langChosen: unknown, current: Lang, account: unknown): Lang | null {
  if (langChosen !== false) {
    return null;
  }
  if (account !== 'en' && account !== 'fr') {
    return null;
  }
  return account === current ? null : account;
}

/** What `adoptAccountLang` changes: the page's language and its copy of the host's facts. */
export interface LangState {
  lang: Lang;
  info?: { lang_chosen?: unknown } | null;
}

export interface AdoptDeps {
  /** The host's `set_lang`. */
  setLang(lang: Lang): Promise<unknown>;
  /** The element whose `lang` names the document's language: the page's root by default. */
  root?: { lang: string };
}

/**
 * After a consent reply: when no language was chosen in the app yet, the window takes the
 * account's own and keeps it as the app's choice, so that the tray follows. The page's state
 * changes at once; the promise settles once the host answered, and a host that fails is ignored
 * (the window still shows the language). Resolves with the language adopted, or null.
 */
export async function adoptAccountLang(
  state: LangState,
  accountLang: unknown,
  deps: AdoptDeps,
): Promise<Lang | null> {
  const info = state.info;
  if (!info) {
    return null;
  }
  const lang = adoptedLang(info.lang_chosen, state.lang, accountLang);
  if (lang === null) {
    return null;
  }
  state.lang = lang;
  info.lang_chosen = true;
  (deps.root ?? document.documentElement).lang = documentLang(lang);
  try {
    await deps.setLang(lang);
  } catch {
    // The tray keeps the system's language until the next choice; the window is already right.
  }
  return lang;
}

/**
 * A console path with `app_lang` set to `lang` in its query, the fragment kept, so that the
 * console's pages follow the language chosen in the app rather than the account's.
 */
export function appLangPath(path: string, lang: Lang): string {
  const hash = path.indexOf('#');
  let base = hash < 0 ? path : path.slice(0, hash);
  const fragment = hash < 0 ? '' : path.slice(hash + 1);
  base = withoutFirstAppLang(base);
  if (base.endsWith('?') || base.endsWith('&')) {
    base = base.slice(0, -1);
  }
  base += `${base.includes('?') ? '&' : '?'}app_lang=${lang}`;
  return fragment === '' ? base : `${base}#${fragment}`;
}

// Removes the first `app_lang` setting of the query with the "&" after it, leaving the "?" or "&"
// in front of it. Only a whole setting counts: "my_app_lang=1" is another setting.
function withoutFirstAppLang(base: string): string {
  const query = base.indexOf('?');
  if (query < 0) {
    return base;
  }
  const found = /[?&]app_lang=/.exec(base.slice(query));
  if (!found) {
    return base;
  }
  const start = query + found.index + 1;
  const end = base.indexOf('&', start);
  return base.slice(0, start) + (end < 0 ? '' : base.slice(end + 1));
}

/** Something the sidebar shows: its English label and, for a few, a French of its own. */
export interface Labelled {
  label: string;
  fr?: string;
}

/** A place's label in `lang`: its own French when it has one, else the dictionaries'. */
export function navLabel(place: Labelled, lang: Lang): string {
  if (lang === 'fr' && place.fr) {
    return place.fr;
  }
  return translate(lang, place.label);
}

function locale(lang: Lang): string {
  return lang === 'fr' ? 'fr-CA' : 'en-CA';
}

/** The local time of day as two-digit hour and minute, in the page's locale. */
export function hhmm(time: Date | number, lang: Lang): string {
  return new Intl.DateTimeFormat(locale(lang), { hour: '2-digit', minute: '2-digit' }).format(time);
}

const MINUTES_PER_HOUR = 60;
const MINUTES_PER_DAY = 1440;

/**
 * How long ago, given the minutes elapsed: in minutes below an hour, in hours below two days, in
 * days beyond; words such as "yesterday" where the locale has them. A time in the future counts
 * as now.
 */
export function timeAgo(minutes: number, lang: Lang): string {
  const elapsed = Math.max(0, Math.round(minutes));
  const words = new Intl.RelativeTimeFormat(locale(lang), { numeric: 'auto' });
  if (elapsed < MINUTES_PER_HOUR) {
    return words.format(-elapsed, 'minute');
  }
  if (elapsed < 48 * MINUTES_PER_HOUR) {
    return words.format(-Math.round(elapsed / MINUTES_PER_HOUR), 'hour');
  }
  return words.format(-Math.round(elapsed / MINUTES_PER_DAY), 'day');
}
