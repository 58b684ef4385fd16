import { describe, expect, it } from 'vitest';
import { CONSOLE_FR } from './console-nav';
import {
  FR,
  PRIVACY_CONTACT,
  RIGHTS_SENTENCE,
  adoptAccountLang,
  adoptedLang,
  appLangPath,
  hhmm,
  langFrom,
  navLabel,
  pluralOf,
  timeAgo,
  translate,
  type Lang,
  type Values,
} from './i18n';

// The locale data may put a no-break space where a plain one is expected; the words are the test.
const spaced = (text: string): string => text.replace(/\s/g, ' ');

const own = (dictionary: Readonly<Record<string, string>>, key: string): boolean =>
  Object.prototype.hasOwnProperty.call(dictionary, key);

const placeholders = (text: string): string[] =>
  [...new Set([...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((match) => match[1]))].sort();

describe('translate', () => {
  it.each<[Lang, string, Values | undefined, string]>([
    ['fr', 'Sign out', undefined, 'Se déconnecter'],
    ['en', 'Sign out', undefined, 'Sign out'],
    ['fr', 'Overview', undefined, 'Vue d’ensemble'],
    ['en', 'Overview', undefined, 'Overview'],
    ['fr', 'People', undefined, 'Ressources humaines'],
    ['fr', 'Needs you', undefined, 'Vous attend'],
    ['fr', 'Profile', undefined, 'Profile'],
    ['fr', 'Sign-in and security', undefined, 'Sign-in and security'],
    ['fr', 'constructor', undefined, 'constructor'],
    ['fr', 'toString', { n: 1 }, 'toString'],
    ['fr', 'version {v}', { v: '0.4.1' }, 'version 0.4.1'],
    ['fr', 'version {v}', undefined, 'version {v}'],
    ['fr', 'version {v}', {}, 'version {v}'],
    ['fr', 'version {v}', { v: undefined }, 'version {v}'],
    ['fr', 'version {v}', { other: 'x' }, 'version {v}'],
    ['fr', '{n} waiting, {a} approvals', { n: 4 }, '4 en attente, dont {a} approbations'],
    ['fr', '{n} waiting, {a} approvals', { n: 4, a: 1 }, '4 en attente, dont 1 approbations'],
    ['en', '{n} waiting', { n: 0 }, '0 waiting'],
    ['fr', 'Today: {steps} steps in {apps} apps', { steps: 12, apps: 3 }, 'Aujourd’hui : 12 étapes dans 3 applications'],
    ['en', '{x} and {x} again', { x: 'this' }, 'this and this again'],
    ['fr', '{org} · {person}', { org: '{person}', person: 'Ana' }, '{person} · Ana'],
    ['en', 'Version {v}', { v: '$& $1 $$' }, 'Version $& $1 $$'],
    ['en', 'Left {a-b} {a_1} {A9}', { 'a-b': 'no', a_1: 'yes', A9: 'too' }, 'Left {a-b} yes too'],
    ['en', 'Not a key at all {v}', { v: 'kept' }, 'Not a key at all kept'],
  ])('%s %j with %j gives %j', (lang, key, values, expected) => {
    expect(translate(lang, key, values)).toBe(expected);
  });

  it('takes the page dictionary before the console’s where both have a key', () => {
    const shared = Object.keys(FR).filter((key) => own(CONSOLE_FR, key));
    expect(shared).toEqual(expect.arrayContaining(['People', 'Needs you']));
    for (const key of shared) {
      expect(translate('fr', key)).toBe(FR[key]);
    }
  });

  it('falls back to the console’s French for every key the page dictionary lacks', () => {
    for (const [key, french] of Object.entries(CONSOLE_FR)) {
      expect(translate('fr', key)).toBe(own(FR, key) ? FR[key] : french);
    }
  });

  // The rows whose French is fixed for every implementation.
  it.each([
    ['Sign out', 'Se déconnecter'],
    ['Signing out…', 'Déconnexion…'],
    ['Connecting…', 'Connexion…'],
    ['Disconnect this computer', 'Déconnecter cet ordinateur'],
    ['This computer', 'Cet ordinateur'],
    ['This app', 'Cette application'],
    ['Settings', 'Paramètres'],
    ['Turn on', 'Activer'],
    ['Turn off', 'Désactiver'],
    ['I agree', 'J’accepte'],
    ['Withdraw my yes', 'Retirer mon accord'],
    ['Needs you', 'Vous attend'],
    ['People', 'Ressources humaines'],
    ['Recording', 'Enregistrement en cours'],
    ['Details for support', 'Détails pour le soutien technique'],
    ['Open onboarding', 'Ouvrir l’accueil'],
    ['Why: {reason}', 'Raison : {reason}'],
    ['day {day} of {days}', 'jour {day} sur {days}'],
    ['{n} waiting, {a} approvals', '{n} en attente, dont {a} approbations'],
    ['Today: {steps} steps in {apps} apps', 'Aujourd’hui : {steps} étapes dans {apps} applications'],
    ['Connect this computer to the Harlune account at {host}?', 'Connecter cet ordinateur au compte Harlune de {host}?'],
    ['Your team (for example: accounting)', 'Votre équipe (par exemple : comptabilité)'],
    ['↑↓ to move · Enter to open · Esc to close', '↑↓ pour vous déplacer · Entrée pour ouvrir · Échap pour fermer'],
    [
      'Harlune cannot reach the internet or your organization right now. Check your connection and try again.',
      'Harlune ne peut pas joindre Internet ni votre organisation pour le moment. Vérifiez votre connexion et réessayez.',
    ],
    ['Harlune took too long to answer. Try again.', 'Harlune a mis trop de temps à répondre. Réessayez.'],
    [
      'Your link or code was not accepted. It may have expired or already been used. Ask your administrator for a new one.',
      'Votre lien ou votre code n’a pas été accepté. Il a peut-être expiré ou déjà servi. Demandez-en un nouveau à votre administrateur.',
    ],
    [
      'Your computer did not allow this. Open its privacy settings, allow Harlune (screen recording, accessibility or files), then try again.',
      'Votre ordinateur ne l’a pas permis. Ouvrez ses paramètres de confidentialité, autorisez Harlune (enregistrement de l’écran, accessibilité ou fichiers), puis réessayez.',
    ],
    [
      'Harlune could not save a file. Your disk may be full or protected. Make some room and try again.',
      'Harlune n’a pas pu enregistrer un fichier. Votre disque est peut-être plein ou protégé. Faites de la place et réessayez.',
    ],
    [
      'The update could not be installed. Harlune will try again later, and you can try again now.',
      'La mise à jour n’a pas pu être installée. Harlune réessaiera plus tard, et vous pouvez réessayer maintenant.',
    ],
    ['Harlune is starting. Try again in a moment.', 'Harlune démarre. Réessayez dans un instant.'],
    [
      'Part of Harlune is missing from this installation. Install Harlune again, or tell your administrator.',
      'Une partie de Harlune manque dans cette installation. Installez Harlune de nouveau, ou avisez votre administrateur.',
    ],
    [
      'Move Harlune to your Applications folder first, then try again.',
      'Déplacez d’abord Harlune dans votre dossier Applications, puis réessayez.',
    ],
    [
      'This computer is not connected to your organization yet. Connect it first.',
      'Cet ordinateur n’est pas encore connecté à votre organisation. Connectez-le d’abord.',
    ],
    [
      'Something went wrong. Try again. If it keeps happening, tell your administrator.',
      'Un problème est survenu. Réessayez. Si cela continue, avisez votre administrateur.',
    ],
  ])('says %j as %j', (key, french) => {
    expect(FR[key]).toBe(french);
  });
});

describe('the French dictionary', () => {
  const entries = Object.entries(FR);

  it('keeps every key’s placeholders, no more and no fewer', () => {
    const changed = entries.filter(([key, french]) => placeholders(key).join() !== placeholders(french).join());
    expect(changed).toEqual([]);
  });

  it('has no empty text on either side', () => {
    expect(entries.filter(([key, french]) => key.trim() === '' || french.trim() === '')).toEqual([]);
  });

  it.each<[string, RegExp]>([
    ['a straight apostrophe', /'/],
    ['a space before « ? » or « ; »', /\s[?;]/],
    ['« : » without a plain space before it', /(^|[^ ]):/],
    ['a no-break space', /[\u00a0\u202f]/],
  ])('has no French text with %s', (_rule, pattern) => {
    expect(entries.filter(([, french]) => pattern.test(french))).toEqual([]);
  });

  it('ends the rights sentence with the privacy contact in both languages', () => {
    expect(RIGHTS_SENTENCE.endsWith(` ${PRIVACY_CONTACT}.`)).toBe(true);
    expect(translate('fr', RIGHTS_SENTENCE).endsWith(` ${PRIVACY_CONTACT}.`)).toBe(true);
  });
});

describe('langFrom', () => {
  it.each<[string | null | undefined, Lang]>([
    ['fr-CA', 'fr'],
    ['FR', 'fr'],
    ['FR-ca', 'fr'],
    ['fr', 'fr'],
    ['Fr-FR', 'fr'],
    ['en-US', 'en'],
    ['en', 'en'],
    ['de-DE', 'en'],
    ['', 'en'],
    [undefined, 'en'],
    [null, 'en'],
  ])('%j gives %s', (tag, lang) => {
    expect(langFrom(tag)).toBe(lang);
  });
});

describe('adoptedLang', () => {
  it.each<[unknown, Lang, unknown, Lang | null]>([
    [false, 'en', 'fr', 'fr'],
    [false, 'fr', 'en', 'en'],
    [false, 'fr', 'fr', null],
    [false, 'en', 'en', null],
    [true, 'en', 'fr', null],
    [undefined, 'en', 'fr', null],
    [null, 'en', 'fr', null],
    [0, 'en', 'fr', null],
    ['false', 'en', 'fr', null],
    [false, 'en', 'de', null],
    [false, 'en', 'FR', null],
    [false, 'en', 'fr-CA', null],
    [false, 'en', undefined, null],
    [false, 'en', null, null],
  ])('chosen %j, page %s, account %j gives %j', (chosen, current, account, expected) => {
    expect(adoptedLang(chosen, current, account)).toBe(expected);
  });
});

describe('adoptAccountLang', () => {
  // A host whose `set_lang` records what it was asked and answers as told.
  function fakeHost(answer: () => Promise<unknown> = () => Promise.resolve(null)) {
    const asked: Lang[] = [];
    return {
      asked,
      setLang(lang: Lang) {
        asked.push(lang);
        return answer();
      },
    };
  }

  it('switches the page, the document and the host to the account’s language once', async () => {
    const state = { lang: 'en' as Lang, info: { lang_chosen: false as unknown } };
    const root = { lang: 'en' };
    const host = fakeHost();
    await expect(adoptAccountLang(state, 'fr', { setLang: host.setLang, root })).resolves.toBe('fr');
    expect(state).toEqual({ lang: 'fr', info: { lang_chosen: true } });
    expect(root.lang).toBe('fr-CA');
    expect(host.asked).toEqual(['fr']);

    await expect(adoptAccountLang(state, 'fr', { setLang: host.setLang, root })).resolves.toBeNull();
    await expect(adoptAccountLang(state, 'en', { setLang: host.setLang, root })).resolves.toBeNull();
    expect(state.lang).toBe('fr');
    expect(host.asked).toEqual(['fr']);
  });

  it('sets the document to English for an English account', async () => {
    const state = { lang: 'fr' as Lang, info: { lang_chosen: false } };
    const root = { lang: 'fr-CA' };
    await expect(adoptAccountLang(state, 'en', { setLang: fakeHost().setLang, root })).resolves.toBe('en');
    expect(root.lang).toBe('en');
  });

  it('changes the window before the host answers', async () => {
    let answer = (): void => {};
    const host = fakeHost(() => new Promise<void>((resolve) => (answer = resolve)));
    const state = { lang: 'en' as Lang, info: { lang_chosen: false } };
    const root = { lang: 'en' };
    const adopting = adoptAccountLang(state, 'fr', { setLang: host.setLang, root });
    expect([state.lang, state.info.lang_chosen, root.lang]).toEqual(['fr', true, 'fr-CA']);
    answer();
    await expect(adopting).resolves.toBe('fr');
  });

  it('keeps the language when the host fails to keep it', async () => {
    const host = fakeHost(() => Promise.reject(new Error('[unknown] no')));
    const state = { lang: 'en' as Lang, info: { lang_chosen: false } };
    const root = { lang: 'en' };
    await expect(adoptAccountLang(state, 'fr', { setLang: host.setLang, root })).resolves.toBe('fr');
    expect(state).toEqual({ lang: 'fr', info: { lang_chosen: true } });
    expect(root.lang).toBe('fr-CA');
    expect(host.asked).toEqual(['fr']);
  });

  it.each<[string, { lang_chosen?: unknown } | null | undefined]>([
    ['app_info is not known yet', null],
    ['app_info is not known yet (undefined)', undefined],
    ['a language was chosen in the app', { lang_chosen: true }],
    ['the host does not say', {}],
  ])('does nothing when %s', async (_case, info) => {
    const state = { lang: 'en' as Lang, info };
    const root = { lang: 'en' };
    const host = fakeHost();
    await expect(adoptAccountLang(state, 'fr', { setLang: host.setLang, root })).resolves.toBeNull();
    expect(state).toEqual({ lang: 'en', info });
    expect(root.lang).toBe('en');
    expect(host.asked).toEqual([]);
  });
});

describe('appLangPath', () => {
  it.each<[string, Lang, string]>([
    ['/work', 'en', '/work?app_lang=en'],
    ['/chat?new=1', 'fr', '/chat?new=1&app_lang=fr'],
    ['/x?app_lang=fr&y=1', 'en', '/x?y=1&app_lang=en'],
    ['/x#top', 'fr', '/x?app_lang=fr#top'],
    ['/x?a=1&app_lang=fr&b=2', 'en', '/x?a=1&b=2&app_lang=en'],
    ['/x?a=1&app_lang=fr', 'en', '/x?a=1&app_lang=en'],
    ['/x?app_lang=en', 'fr', '/x?app_lang=fr'],
    ['/x?app_lang=', 'fr', '/x?app_lang=fr'],
    ['/x?app_lang=fr&app_lang=de', 'en', '/x?app_lang=de&app_lang=en'],
    ['/x?a=1&app_lang=fr#part?b=2&c', 'en', '/x?a=1&app_lang=en#part?b=2&c'],
    ['/x#app_lang=fr', 'en', '/x?app_lang=en#app_lang=fr'],
    ['/x?', 'fr', '/x?app_lang=fr'],
    ['/x?a=1&', 'fr', '/x?a=1&app_lang=fr'],
    ['/x?a=1&#top', 'fr', '/x?a=1&app_lang=fr#top'],
    ['/x#', 'en', '/x?app_lang=en'],
    ['/x?my_app_lang=1', 'en', '/x?my_app_lang=1&app_lang=en'],
    ['', 'fr', '?app_lang=fr'],
  ])('%j in %s gives %j', (path, lang, expected) => {
    expect(appLangPath(path, lang)).toBe(expected);
  });
});

describe('navLabel', () => {
  it.each<[{ label: string; fr?: string }, Lang, string]>([
    [{ label: 'Invite members', fr: 'Inviter des membres' }, 'fr', 'Inviter des membres'],
    [{ label: 'Invite members', fr: 'Inviter des membres' }, 'en', 'Invite members'],
    [{ label: 'Onboarding', fr: 'Démarrage' }, 'fr', 'Démarrage'],
    [{ label: 'Onboarding' }, 'fr', 'Arrivées et départs'],
    [{ label: 'Team' }, 'fr', 'Équipe'],
    [{ label: 'Team', fr: '' }, 'fr', 'Équipe'],
    [{ label: 'People' }, 'fr', 'Ressources humaines'],
    [{ label: 'Overview' }, 'fr', 'Vue d’ensemble'],
    [{ label: 'Calls' }, 'fr', 'Calls'],
    [{ label: 'Team' }, 'en', 'Team'],
  ])('%j in %s reads %j', (place, lang, expected) => {
    expect(navLabel(place, lang)).toBe(expected);
  });
});

describe('hhmm', () => {
  const morning = new Date(2024, 0, 15, 9, 5);
  const evening = new Date(2024, 6, 1, 21, 42);

  it.each<[Date | number, Lang, string]>([
    [morning, 'fr', '09 h 05'],
    [evening, 'fr', '21 h 42'],
    [morning, 'en', '09:05 a.m.'],
    [evening, 'en', '09:42 p.m.'],
    [morning.getTime(), 'fr', '09 h 05'],
  ])('%j in %s reads %j', (time, lang, expected) => {
    expect(spaced(hhmm(time, lang))).toBe(expected);
  });
});

describe('timeAgo', () => {
  it.each<[number, Lang, string]>([
    [0, 'en', 'this minute'],
    [-30, 'en', 'this minute'],
    [0.4, 'en', 'this minute'],
    [1, 'en', '1 minute ago'],
    [59, 'en', '59 minutes ago'],
    [59.6, 'en', '1 hour ago'],
    [90, 'en', '2 hours ago'],
    [24 * 60, 'en', '24 hours ago'],
    [48 * 60 - 1, 'en', '48 hours ago'],
    [48 * 60, 'en', '2 days ago'],
    [3 * 24 * 60, 'en', '3 days ago'],
    [0, 'fr', 'cette minute-ci'],
    [1, 'fr', 'il y a 1 minute'],
    [90, 'fr', 'il y a 2 heures'],
    [3 * 24 * 60, 'fr', 'il y a 3 jours'],
  ])('%j minutes in %s reads %j', (minutes, lang, expected) => {
    expect(spaced(timeAgo(minutes, lang))).toBe(expected);
  });
});

describe('pluralOf', () => {
  it.each<[Lang, unknown, 'one' | 'other']>([
    ['en', 0, 'other'],
    ['en', 1, 'one'],
    ['en', 2, 'other'],
    ['en', 21, 'other'],
    ['en', -1, 'other'],
    ['en', 1.5, 'other'],
    ['en', '1', 'other'],
    ['en', Number.NaN, 'other'],
    ['fr', 0, 'one'],
    ['fr', 1, 'one'],
    ['fr', 2, 'other'],
    ['fr', 1.5, 'other'],
    ['fr', '0', 'other'],
    ['fr', undefined, 'other'],
  ])('%s %j: %s', (lang, n, form) => {
    expect(pluralOf(lang, n)).toBe(form);
  });
});
