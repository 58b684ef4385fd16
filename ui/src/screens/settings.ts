// The app's own settings: open at login, notices, language, the console's own settings pages,
// updates, the way out of this computer and the version.
import { h, type ComponentChild } from 'preact';
import { act, actButton, button } from '../act';
import { invoke } from '../bridge';
import { openConsole } from '../console-show';
import { auditing, t } from '../derived';
import { documentLang, type Lang } from '../i18n';
import { has, stage, state, update } from '../state';
import { wayOutCard } from './way-out';

function setFact(command: string, fact: 'autostart' | 'notifications', on: boolean): void {
  void act(async () => {
    const answer = await invoke(command, { on });
    stage((s) => {
      if (s.info && typeof answer === 'boolean') {
        s.info[fact] = answer;
      }
    });
  });
}

function checkBox(
  id: string,
  label: string,
  checked: boolean,
  onChange: (on: boolean) => void,
): ComponentChild {
  return h(
    'label',
    { class: 'check-row', for: id },
    h('input', {
      id,
      type: 'checkbox',
      checked,
      disabled: state.busy,
      onChange: (event: Event) => onChange((event.currentTarget as HTMLInputElement).checked),
    }),
    h('span', null, label),
  );
}

function chooseLang(value: string): void {
  void act(async () => {
    await invoke('set_lang', { lang: value });
    const lang: Lang = value === 'fr' ? 'fr' : 'en';
    document.documentElement.lang = documentLang(lang);
    stage((s) => {
      s.lang = lang;
      if (s.info) {
        s.info.lang_chosen = true;
      }
      // The next console page opened loads again, in this language.
      s.paneTab = undefined;
    });
  });
}

function language(): ComponentChild {
  return h(
    'div',
    { class: 'field' },
    h('label', { for: 'lang' }, t('Language')),
    h(
      'select',
      {
        id: 'lang',
        value: state.lang,
        disabled: state.busy,
        onChange: (event: Event) => chooseLang((event.currentTarget as HTMLSelectElement).value),
      },
      h('option', { value: 'en' }, 'English'),
      h('option', { value: 'fr' }, 'Français (Canada)'),
    ),
  );
}

function myAccountMenu(): void {
  update({ acctOpen: true });
}

function organization(): ComponentChild[] {
  const connected = state.status?.enrolled === true;
  if (connected && has('embed') && !auditing()) {
    return [
      h('h3', null, t('Your organization')),
      h(
        'div',
        { class: 'row' },
        button(t('Organization settings'), () => openConsole('/settings')),
        button(t('My account'), myAccountMenu),
      ),
    ];
  }
  const consent = state.consent;
  if (connected && auditing() && consent) {
    const who = [consent.person_name, consent.org_name].filter((part) => !!part).join(' · ');
    return [
      h('h3', null, t('Your account')),
      who === '' ? null : h('p', null, who),
      h('div', { class: 'row' }, button(t('My account'), () => openConsole('/account'))),
    ];
  }
  return [];
}

/** The host's answer to a check: the newer version, or none. */
function available(answer: unknown): string {
  if (typeof answer !== 'object' || answer === null) {
    return '';
  }
  const found = (answer as Record<string, unknown>).available;
  return typeof found === 'string' ? found : '';
}

async function checkUpdate(): Promise<void> {
  const found = available(await invoke('check_update', { install: false }));
  stage({
    update: found,
    note: found === '' ? t('Harlune is up to date.') : t('Version {v} is available.', { v: found }),
  });
}

async function installUpdate(): Promise<void> {
  await invoke('check_update', { install: true });
}

function updates(): ComponentChild[] {
  const heading = h('h3', null, t('Updates'));
  if (state.info?.updates === false) {
    return [heading, h('p', { class: 'muted small' }, t('Updates are not set up in this build.'))];
  }
  return [
    heading,
    h(
      'div',
      { class: 'row' },
      actButton(t('Check for updates'), checkUpdate),
      state.update === ''
        ? null
        : actButton(t('Install and restart'), installUpdate, { kind: 'primary' }),
    ),
  ];
}

function settingsCard(): ComponentChild {
  const notifications = state.info?.notifications;
  return h(
    'section',
    { class: 'card settings' },
    h('h2', null, t('Settings')),
    checkBox('autostart', t('Open Harlune when I log in'), state.info?.autostart === true, (on) =>
      setFact('set_autostart', 'autostart', on),
    ),
    typeof notifications === 'boolean'
      ? checkBox(
          'notifications',
          t('Tell me when something needs my approval or a task is done'),
          notifications,
          (on) => setFact('set_notify', 'notifications', on),
        )
      : null,
    language(),
    ...organization(),
    ...updates(),
  );
}

export function settingsScreen(): ComponentChild[] {
  return [
    settingsCard(),
    wayOutCard(),
    h('p', { class: 'muted small version' }, t('Version {v}', { v: state.info?.version ?? '' })),
  ];
}
