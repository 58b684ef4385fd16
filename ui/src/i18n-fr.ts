// The page's Québec French, keyed by the English text that the page writes in its code. The
// person is addressed as « vous »; apostrophes are typographic; « : » takes a plain space before
// it, « ? » and « ; » none. A placeholder keeps its name in both languages.

/** Where the audit notice sends privacy questions; the same address in both languages. */
export const PRIVACY_CONTACT = 'privacy@harlune.com';

/** The last of the audit facts, the person's rights; its English, like every key, is the key. */
export const RIGHTS_SENTENCE =
  "see what was recorded from this window, and withdraw your yes at any time. For a question or a request about your personal information, ask your company's person in charge of the protection of personal information, or write to " +
  `${PRIVACY_CONTACT}.`;

export const FR: Readonly<Record<string, string>> = {
  // Connecting, consent, connection state, recording reasons, the macOS permission, what was
  // recorded, needs you, settings, updates, the stopped agent.
  'Connect this computer': 'Connecter cet ordinateur',
  'Paste the personal link from your invitation, or type the six-digit code shown on that page.':
    'Collez le lien personnel de votre invitation, ou tapez le code à six chiffres affiché sur cette page.',
  'Personal link or code': 'Lien personnel ou code',
  Connect: 'Connecter',
  'Connecting…': 'Connexion…',
  'Read what is recorded, then say yes or no': 'Lisez ce qui est enregistré, puis répondez oui ou non',
  'If you say yes, the full record of your work is kept: the apps and sites you use, what you type and what is on screen. If you say no, nothing is recorded.':
    'Si vous répondez oui, le relevé complet de votre travail est conservé : les applications et les sites que vous utilisez, ce que vous tapez et ce qui est à l’écran. Si vous répondez non, rien n’est enregistré.',
  'Never recorded: password fields, payment card numbers, password-manager windows, and nothing while you pause.':
    'Jamais enregistré : les champs de mot de passe, les numéros de carte de paiement, les fenêtres des gestionnaires de mots de passe, et rien du tout pendant une pause.',
  'What is kept is deleted after 90 days by default (your organization sets the period).':
    'Ce qui est conservé est supprimé après 90 jours par défaut (votre organisation fixe la durée).',
  'Nobody sees a minute-by-minute timeline of your day.':
    'Personne ne voit le déroulement minute par minute de votre journée.',
  'You can pause, see your data, or withdraw at any time. Withdrawing deletes what was kept about you.':
    'Vous pouvez faire une pause, voir vos données ou vous retirer en tout temps. Vous retirer supprime ce qui a été conservé à votre sujet.',
  'The full privacy notice': 'L’avis de confidentialité complet',
  'version {v}': 'version {v}',
  'I agree': 'J’accepte',
  'No thanks': 'Non merci',
  'Withdraw my yes': 'Retirer mon accord',
  'Your organization has not published its privacy notice yet. Nothing can be recorded until it does and you agree.':
    'Votre organisation n’a pas encore publié son avis de confidentialité. Rien ne peut être enregistré avant qu’elle le fasse et que vous donniez votre accord.',
  'You said yes. Recording is on, and you can pause or stop at any time.':
    'Vous avez répondu oui. L’enregistrement est activé, et vous pouvez faire une pause ou l’arrêter en tout temps.',
  'You said no. Nothing is recorded for you. You can still change your mind here.':
    'Vous avez répondu non. Rien n’est enregistré pour vous. Vous pouvez encore changer d’avis ici.',
  'You have not answered yet.': 'Vous n’avez pas encore répondu.',
  'Your team (for example: accounting)': 'Votre équipe (par exemple : comptabilité)',
  Connected: 'Connecté',
  Offline: 'Hors ligne',
  Removed: 'Retiré',
  'This computer was removed from your organization. Connect it again with a new invitation.':
    'Cet ordinateur a été retiré de votre organisation. Connectez-le de nouveau avec une nouvelle invitation.',
  'Connect again': 'Connecter de nouveau',
  'Starting…': 'Démarrage…',
  'Harlune cannot reach your organization right now. It keeps trying; nothing is lost.':
    'Harlune ne peut pas joindre votre organisation pour le moment. Il continue d’essayer; rien n’est perdu.',
  'Last sync {time}': 'Dernière synchronisation {time}',
  'Never synced yet': 'Pas encore synchronisé',
  Paused: 'En pause',
  'Paused until {time}': 'En pause jusqu’à {time}',
  Off: 'Désactivé',
  'Why: {reason}': 'Raison : {reason}',
  'Harlune needs your permission to see which app and window are in front.':
    'Harlune a besoin de votre autorisation pour voir quelle application et quelle fenêtre sont au premier plan.',
  'This copy of Harlune is missing the part that reads the screen. Tell your administrator.':
    'Il manque à cette copie de Harlune la partie qui lit l’écran. Avisez votre administrateur.',
  'Recording runs on macOS and Windows only.':
    'L’enregistrement fonctionne seulement sur macOS et Windows.',
  'The screen observer stopped. Harlune restarts it on its own.':
    'L’observateur d’écran s’est arrêté. Harlune le redémarre de lui-même.',
  'The screen observer is not available on this computer.':
    'L’observateur d’écran n’est pas disponible sur cet ordinateur.',
  'This copy of Harlune was set up for testing. Tell your administrator.':
    'Cette copie de Harlune a été configurée pour des essais. Avisez votre administrateur.',
  'Your organization has not turned recording on for you yet.':
    'Votre organisation n’a pas encore activé l’enregistrement pour vous.',
  "Waiting for your organization's recording settings.":
    'En attente des paramètres d’enregistrement de votre organisation.',
  'Your organization has stopped recording for you.':
    'Votre organisation a arrêté l’enregistrement pour vous.',
  'The privacy notice changed: read it again and answer.':
    'L’avis de confidentialité a changé : relisez-le et répondez.',
  'Your organization stopped all recording for now.':
    'Votre organisation a arrêté tout enregistrement pour le moment.',
  'You said no, so nothing is recorded.': 'Vous avez répondu non, donc rien n’est enregistré.',
  'You withdrew, so nothing is recorded.':
    'Vous avez retiré votre accord, donc rien n’est enregistré.',
  'You have not answered yet, so nothing is recorded.':
    'Vous n’avez pas encore répondu, donc rien n’est enregistré.',
  'You paused your participation.': 'Vous avez mis votre participation en pause.',
  'Allow Harlune in System Settings': 'Autorisez Harlune dans Réglages Système',
  'macOS asks once. In System Settings, open Privacy & Security, then Accessibility, and turn on Harlune. Harlune reads the names of apps, windows and buttons, never your passwords, and only while recording is on.':
    'macOS ne le demande qu’une fois. Dans Réglages Système, ouvrez Confidentialité et sécurité, puis Accessibilité, et activez Harlune. Harlune lit les noms des applications, des fenêtres et des boutons, jamais vos mots de passe, et seulement pendant que l’enregistrement est activé.',
  'Open System Settings': 'Ouvrir Réglages Système',
  'I turned it on': 'Je l’ai activé',
  'Not yet: turn on Harlune in Accessibility, then try again.':
    'Pas encore : activez Harlune dans Accessibilité, puis réessayez.',
  'See what was recorded': 'Voir ce qui a été enregistré',
  'Hide what was recorded': 'Masquer ce qui a été enregistré',
  'What Harlune recorded on this computer, exactly as it leaves it. Password fields and card numbers are never in it.':
    'Ce que Harlune a enregistré sur cet ordinateur, exactement tel qu’il en sort. Les champs de mot de passe et les numéros de carte n’y sont jamais.',
  'Nothing recorded yet.': 'Rien n’a encore été enregistré.',
  'a screenshot, sensitive areas painted over': 'une capture d’écran, zones sensibles masquées',
  'the name of {n} field on the screen': 'le nom de {n} champ à l’écran',
  'the names of {n} fields on the screen': 'les noms de {n} champs à l’écran',
  'a value was typed: {type}, {length}': 'une valeur a été tapée : {type}, {length}',
  focus: 'activation',
  click: 'clic',
  input: 'saisie',
  submit: 'envoi',
  navigate: 'navigation',
  copy: 'copie',
  paste: 'collage',
  screen: 'écran',
  '{n} event waiting to upload': '{n} événement en attente de téléversement',
  '{n} events waiting to upload': '{n} événements en attente de téléversement',
  'Pause for 1 hour': 'Pause d’une heure',
  'Mark the last hour as personal': 'Marquer la dernière heure comme personnelle',
  'Mark the last 24 hours as personal': 'Marquer les dernières 24 heures comme personnelles',
  'Needs you': 'Vous attend',
  'Nothing needs you right now.': 'Rien ne vous attend pour le moment.',
  '{n} things in your inbox': '{n} éléments dans votre boîte de réception',
  '1 thing in your inbox': '1 élément dans votre boîte de réception',
  '{n} sign-in codes needed': '{n} codes de connexion demandés',
  '1 sign-in code needed': '1 code de connexion demandé',
  Settings: 'Paramètres',
  'Open Harlune when I log in': 'Ouvrir Harlune quand j’ouvre une session',
  Language: 'Langue',
  Updates: 'Mises à jour',
  'Check for updates': 'Rechercher des mises à jour',
  'Harlune is up to date.': 'Harlune est à jour.',
  'Version {v} is available.': 'La version {v} est disponible.',
  'Install and restart': 'Installer et redémarrer',
  'Updates are not set up in this build.':
    'Les mises à jour ne sont pas configurées dans cette version.',
  'Version {v}': 'Version {v}',
  'Harlune stopped': 'Harlune s’est arrêté',
  'Harlune stopped several times in a row. Restart it; if it stops again, tell your administrator.':
    'Harlune s’est arrêté plusieurs fois de suite. Redémarrez-le; s’il s’arrête encore, avisez votre administrateur.',
  Restart: 'Redémarrer',

  // Errors in plain words, the pane's error, the footer, sign-out and disconnect, the connection
  // and watching cards, the AI notice, the doctor.
  'Harlune cannot reach the internet or your organization right now. Check your connection and try again.':
    'Harlune ne peut pas joindre Internet ni votre organisation pour le moment. Vérifiez votre connexion et réessayez.',
  'Your link or code was not accepted. It may have expired or already been used. Ask your administrator for a new one.':
    'Votre lien ou votre code n’a pas été accepté. Il a peut-être expiré ou déjà servi. Demandez-en un nouveau à votre administrateur.',
  'Your computer did not allow this. Open its privacy settings, allow Harlune (screen recording, accessibility or files), then try again.':
    'Votre ordinateur ne l’a pas permis. Ouvrez ses paramètres de confidentialité, autorisez Harlune (enregistrement de l’écran, accessibilité ou fichiers), puis réessayez.',
  'Harlune could not save a file. Your disk may be full or protected. Make some room and try again.':
    'Harlune n’a pas pu enregistrer un fichier. Votre disque est peut-être plein ou protégé. Faites de la place et réessayez.',
  'The update could not be installed. Harlune will try again later, and you can try again now.':
    'La mise à jour n’a pas pu être installée. Harlune réessaiera plus tard, et vous pouvez réessayer maintenant.',
  'Harlune is starting. Try again in a moment.': 'Harlune démarre. Réessayez dans un instant.',
  'Part of Harlune is missing from this installation. Install Harlune again, or tell your administrator.':
    'Une partie de Harlune manque dans cette installation. Installez Harlune de nouveau, ou avisez votre administrateur.',
  'Move Harlune to your Applications folder first, then try again.':
    'Déplacez d’abord Harlune dans votre dossier Applications, puis réessayez.',
  'This computer is not connected to your organization yet. Connect it first.':
    'Cet ordinateur n’est pas encore connecté à votre organisation. Connectez-le d’abord.',
  'Something went wrong. Try again. If it keeps happening, tell your administrator.':
    'Un problème est survenu. Réessayez. Si cela continue, avisez votre administrateur.',
  'The console could not open.': 'La console n’a pas pu s’ouvrir.',
  'Details for support': 'Détails pour le soutien technique',
  'Close this window any time: Harlune keeps running in the menu bar.':
    'Fermez cette fenêtre quand vous voulez : Harlune continue de fonctionner dans la barre des menus.',
  'Close this window any time: Harlune keeps running in the notification area.':
    'Fermez cette fenêtre quand vous voulez : Harlune continue de fonctionner dans la zone de notification.',
  '{org} · {person}': '{org} · {person}',
  'This computer': 'Cet ordinateur',
  'Disconnect this computer': 'Déconnecter cet ordinateur',
  'This stops Harlune on this computer and deletes what it keeps here: its connection, and anything not uploaded yet. Your administrator still sees the computer until they remove it.':
    'Cela arrête Harlune sur cet ordinateur et supprime ce qu’il y conserve : sa connexion, et tout ce qui n’a pas encore été téléversé. Votre administrateur voit encore l’ordinateur jusqu’à ce qu’il le retire.',
  'Disconnect and delete': 'Déconnecter et supprimer',
  Cancel: 'Annuler',
  'Sign out': 'Se déconnecter',
  'Signing out…': 'Déconnexion…',
  'Signing you out of Harlune on this computer. The sign-in shows in a moment.':
    'Nous vous déconnectons de Harlune sur cet ordinateur. La page de connexion s’affiche dans un instant.',
  'Recording your work: On': 'Enregistrement de votre travail : activé',
  'Recording your work: Paused': 'Enregistrement de votre travail : en pause',
  'Recording your work: Off': 'Enregistrement de votre travail : désactivé',
  'Recording is not set up on this computer': 'L’enregistrement n’est pas configuré sur cet ordinateur',
  'Nothing observed yet today.': 'Rien n’a encore été observé aujourd’hui.',
  'Today: {steps} step in {apps} app': 'Aujourd’hui : {steps} étape dans {apps} application',
  'Today: {steps} steps in {apps} app': 'Aujourd’hui : {steps} étapes dans {apps} application',
  'Today: {steps} step in {apps} apps': 'Aujourd’hui : {steps} étape dans {apps} applications',
  'Today: {steps} steps in {apps} apps': 'Aujourd’hui : {steps} étapes dans {apps} applications',
  'Connected to {org} as {computer}': 'Connecté à {org} en tant que {computer}',
  'Connected as {computer}': 'Connecté en tant que {computer}',
  'Connect this computer to the Harlune account at {host}?':
    'Connecter cet ordinateur au compte Harlune de {host}?',
  'Only continue if you just clicked Connect this computer in your Harlune console.':
    'Continuez seulement si vous venez de cliquer sur Connecter cet ordinateur dans votre console Harlune.',
  'A Harlune link for {host} is on your clipboard.':
    'Un lien Harlune pour {host} se trouve dans votre presse-papiers.',
  'A Harlune code is on your clipboard.': 'Un code Harlune se trouve dans votre presse-papiers.',
  'Use it': 'L’utiliser',
  'In your Harlune console, click Connect this computer: this window connects by itself.':
    'Dans votre console Harlune, cliquez sur Connecter cet ordinateur : cette fenêtre se connecte d’elle-même.',
  'Open Harlune console': 'Ouvrir la console Harlune',
  'Run a check': 'Lancer une vérification',
  'Your organization turns recording on from the Harlune console. It starts here once you say yes.':
    'Votre organisation active l’enregistrement depuis la console Harlune. Il commence ici dès que vous répondez oui.',
  'Turn off': 'Désactiver',
  'Turn on': 'Activer',
  'Your AI team is paused until you accept the updated notice':
    'Votre équipe IA est en pause jusqu’à ce que vous acceptiez l’avis mis à jour',
  'Your AI team is paused until your owner accepts the updated AI notice':
    'Votre équipe IA est en pause jusqu’à ce que votre propriétaire accepte l’avis sur l’IA mis à jour',
  'Messages and tasks are kept and run once it is accepted.':
    'Les messages et les tâches sont conservés et s’exécutent dès qu’il est accepté.',
  'Accept the AI notice': 'Accepter l’avis sur l’IA',
  'Review & accept': 'Examiner et accepter',
  'AI providers: {list}': 'Fournisseurs d’IA : {list}',
  'Sent to them: {list}': 'Ce qui leur est transmis : {list}',
  "Version {v} of your organization's AI data-sharing notice.":
    'Version {v} de l’avis de partage de données avec l’IA de votre organisation.',
  'This computer is still being set up with your organization. Try again in a moment.':
    'Cet ordinateur est encore en cours de configuration avec votre organisation. Réessayez dans un instant.',
  'Before recording starts here, read what is recorded and say yes.':
    'Avant que l’enregistrement commence ici, lisez ce qui est enregistré et répondez oui.',
  'Your yes moves to this computer from: {list}. Recording stops there.':
    'Votre accord passe à cet ordinateur depuis : {list}. L’enregistrement s’y arrête.',
  "Your organization's AI notice was updated.":
    'L’avis sur l’IA de votre organisation a été mis à jour.',
  'As the owner, accepting it lets your AI team work again.':
    'En tant que propriétaire, en l’acceptant, vous permettez à votre équipe IA de se remettre au travail.',
  'Accept and turn on': 'Accepter et activer',
  'Not now': 'Pas maintenant',
  'Seen: which app and window you use, and what you click.':
    'Vu : l’application et la fenêtre que vous utilisez, et ce sur quoi vous cliquez.',
  'Also kept: the text you type and what is on screen, as they are.':
    'Aussi conservés : le texte que vous tapez et ce qui est à l’écran, tels quels.',
  'Never: password fields, card numbers, password managers, or anything while it is off.':
    'Jamais : les champs de mot de passe, les numéros de carte, les gestionnaires de mots de passe, ni quoi que ce soit pendant qu’il est désactivé.',
  'Everything looks good.': 'Tout semble en ordre.',
  'Harlune works; a few things need a look.': 'Harlune fonctionne; quelques points sont à vérifier.',
  'Something needs fixing.': 'Quelque chose doit être corrigé.',
  Hide: 'Masquer',

  // The sidebar and the console pane.
  Home: 'Accueil',
  'Harlune console': 'Console Harlune',
  'This version of Harlune opens the console in your browser.':
    'Cette version de Harlune ouvre la console dans votre navigateur.',
  'Open in browser': 'Ouvrir dans le navigateur',
  'Connect this computer first': 'Connectez d’abord cet ordinateur',
  'The console opens here once this computer is connected.':
    'La console s’ouvre ici dès que cet ordinateur est connecté.',
  'Go to This computer': 'Aller à Cet ordinateur',
  'Try again': 'Réessayer',
  Refresh: 'Actualiser',
  'Checking…': 'Vérification…',
  'Loading the console…': 'Chargement de la console…',

  // Sidebar labels shared with the console.
  Team: 'Équipe',
  Tasks: 'Tâches',
  Work: 'Travail',
  Company: 'Entreprise',
  People: 'Ressources humaines',
  Billing: 'Facturation',
  Calendar: 'Calendrier',
  Audit: 'Audit',
  'Audit report': 'Rapport d’audit',
  Security: 'Sécurité',
  Approvals: 'Approbations',
  Projects: 'Projets',
  Meetings: 'Rencontres',
  'Custom tools': 'Outils personnalisés',
  Computers: 'Ordinateurs',

  // Chips, account menu, palette, notifications switch.
  'This app': 'Cette application',
  '{n} waiting': '{n} en attente',
  '{n} waiting, {a} approvals': '{n} en attente, dont {a} approbations',
  'Jump to…': 'Aller à…',
  'Collapse sidebar': 'Réduire la barre latérale',
  'Expand sidebar': 'Déployer la barre latérale',
  'Not connected yet': 'Pas encore connecté',
  Recording: 'Enregistrement en cours',
  'My account': 'Mon compte',
  'Organization settings': 'Paramètres de l’organisation',
  'Use another organization': 'Utiliser une autre organisation',
  'To use another organization, disconnect this computer below, then connect it with the other invitation.':
    'Pour utiliser une autre organisation, déconnectez cet ordinateur ci-dessous, puis connectez-le avec l’autre invitation.',
  'Ask Harlune': 'Demander à Harlune',
  'Start a new conversation': 'Commencer une nouvelle conversation',
  'Recording and connection on this computer': 'Enregistrement et connexion sur cet ordinateur',
  'Language, notifications and updates': 'Langue, notifications et mises à jour',
  'Go to a page or ask Harlune…': 'Aller à une page ou demander à Harlune…',
  'Nothing matches. Press Enter to ask Harlune.':
    'Aucun résultat. Appuyez sur Entrée pour demander à Harlune.',
  '↑↓ to move · Enter to open · Esc to close':
    '↑↓ pour vous déplacer · Entrée pour ouvrir · Échap pour fermer',
  'Tell me when something needs my approval or a task is done':
    'M’aviser quand quelque chose attend mon approbation ou qu’une tâche est terminée',
  'Your organization': 'Votre organisation',
  'Harlune took too long to answer. Try again.': 'Harlune a mis trop de temps à répondre. Réessayez.',

  // The audit period.
  'day {day} of {days}': 'jour {day} sur {days}',
  "Recording for your company's audit": 'Enregistrement pour l’audit de votre entreprise',
  "Recording for your company's audit: {day}":
    'Enregistrement pour l’audit de votre entreprise : {day}',
  'Recording paused': 'Enregistrement en pause',
  'Recording paused until {time}': 'Enregistrement en pause jusqu’à {time}',
  'Recording is not running on this computer':
    'L’enregistrement n’est pas en cours sur cet ordinateur',
  'What is recorded:': 'Ce qui est enregistré :',
  'the full record of your work on this computer: which app and window you use, what you click, the text you type and what is on screen.':
    'le relevé complet de votre travail sur cet ordinateur : l’application et la fenêtre que vous utilisez, ce sur quoi vous cliquez, le texte que vous tapez et ce qui est à l’écran.',
  'What is never recorded:': 'Ce qui n’est jamais enregistré :',
  'password fields (and PIN or one-time-code fields), payment card numbers and password-manager windows, for everyone; nothing at all while you pause or after you stop. What is kept is deleted after 90 days by default.':
    'les champs de mot de passe (et les champs de NIP ou de code à usage unique), les numéros de carte de paiement et les fenêtres des gestionnaires de mots de passe, pour tout le monde; rien du tout pendant une pause ou après un arrêt. Ce qui est conservé est supprimé après 90 jours par défaut.',
  'Who sees it:': 'Qui le voit :',
  'the Harlune audit team, to map how the work is done. During the audit your company sees only how many people take part, never what you do.':
    'l’équipe d’audit de Harlune, pour cartographier la façon dont le travail se fait. Pendant l’audit, votre entreprise voit seulement combien de personnes participent, jamais ce que vous faites.',
  'How to pause or stop:': 'Comment faire une pause ou arrêter :',
  'from this window or the Harlune icon, at any time. Stopping deletes what was kept about you.':
    'depuis cette fenêtre ou l’icône de Harlune, en tout temps. Arrêter supprime ce qui a été conservé à votre sujet.',
  'Your rights and questions:': 'Vos droits et vos questions :',
  [RIGHTS_SENTENCE]:
    'voir ce qui a été enregistré depuis cette fenêtre, et retirer votre accord en tout temps. Pour une question ou une demande au sujet de vos renseignements personnels, adressez-vous à la personne responsable de la protection des renseignements personnels de votre entreprise, ou écrivez à ' +
    `${PRIVACY_CONTACT}.`,
  'Accept the data processing agreement in Onboarding on the web: it is the only step the observation needs. The website and the meeting are optional.':
    'Acceptez l’entente de traitement des données dans Démarrage, sur le Web : c’est la seule étape dont l’observation a besoin. Le site Web et la rencontre sont facultatifs.',
  'Open onboarding': 'Ouvrir l’accueil',
  "Your company's audit: read what is recorded":
    'L’audit de votre entreprise : lisez ce qui est enregistré',
  '{org} is mapping how its work is done, with Harlune, for 14 days ({day}). If you accept, Harlune records your work on this computer from now on.':
    '{org} cartographie la façon dont son travail se fait, avec Harlune, pendant 14 jours ({day}). Si vous acceptez, Harlune enregistre votre travail sur cet ordinateur à partir de maintenant.',
  '{org} is mapping how its work is done, with Harlune, for 14 days. If you accept, Harlune records your work on this computer from now on.':
    '{org} cartographie la façon dont son travail se fait, avec Harlune, pendant 14 jours. Si vous acceptez, Harlune enregistre votre travail sur cet ordinateur à partir de maintenant.',
  'The notice changed while you read it. Read it again, then accept.':
    'L’avis a changé pendant votre lecture. Relisez-le, puis acceptez.',
  'Accept and start': 'Accepter et commencer',
  Decline: 'Refuser',
  Back: 'Retour',
  'Recording happens on this computer only. Nothing else in Harlune opens during the audit.':
    'L’enregistrement se fait seulement sur cet ordinateur. Rien d’autre dans Harlune ne s’ouvre pendant l’audit.',
  'You declined. Nothing is recorded on this computer.':
    'Vous avez refusé. Rien n’est enregistré sur cet ordinateur.',
  'You can change your mind at any time: read the notice again and accept.':
    'Vous pouvez changer d’avis en tout temps : relisez l’avis et acceptez.',
  'Read the notice again': 'Relire l’avis',
  'Your company has not agreed to the data processing terms yet':
    'Votre entreprise n’a pas encore accepté les conditions de traitement des données',
  'The notice to read appears here once your company accepts the data processing agreement. Nothing is recorded before you accept the notice.':
    'L’avis à lire s’affiche ici dès que votre entreprise accepte l’entente de traitement des données. Rien n’est enregistré avant que vous acceptiez l’avis.',
  'Work as usual. You can pause or stop at any time.':
    'Travaillez comme d’habitude. Vous pouvez faire une pause ou arrêter en tout temps.',
  "Your yes is recorded. Recording starts here when your company's audit begins.":
    'Votre accord est enregistré. L’enregistrement commence ici quand l’audit de votre entreprise débute.',
  Pause: 'Mettre en pause',
  Resume: 'Reprendre',
  Stop: 'Arrêter',
  'Stopping withdraws your yes: nothing more is recorded on this computer and what was kept about you is deleted.':
    'Arrêter retire votre accord : plus rien n’est enregistré sur cet ordinateur et ce qui a été conservé à votre sujet est supprimé.',
  'Stop and delete': 'Arrêter et supprimer',

  // What Turn on did when recording did not start.
  'Your yes is recorded. Accept the data processing agreement in the console, then click Turn on again.':
    'Votre accord est enregistré. Acceptez l’entente de traitement des données dans la console, puis cliquez de nouveau sur Activer.',
  'Your yes is recorded. Recording starts once your owner accepts the data processing agreement in the Harlune console. Ask them.':
    'Votre accord est enregistré. L’enregistrement commence dès que votre propriétaire accepte l’entente de traitement des données dans la console Harlune. Demandez-le-lui.',
  'Publish the privacy notice first: open onboarding in the console, then click Turn on again.':
    'Publiez d’abord l’avis de confidentialité : ouvrez l’accueil dans la console, puis cliquez de nouveau sur Activer.',
  'Your owner has not published the privacy notice yet. Nothing can be recorded until they do and you agree. Ask them.':
    'Votre propriétaire n’a pas encore publié l’avis de confidentialité. Rien ne peut être enregistré avant qu’il le fasse et que vous donniez votre accord. Demandez-le-lui.',
  'An admin stopped recording for you. Turn it back on from Computers in the console.':
    'Un administrateur a arrêté l’enregistrement pour vous. Réactivez-le depuis Ordinateurs dans la console.',
  'An admin stopped recording for you. Ask them to turn it back on.':
    'Un administrateur a arrêté l’enregistrement pour vous. Demandez-lui de le réactiver.',
  'Accept the agreement': 'Accepter l’entente',
  'Recording cannot start yet: {why}': 'L’enregistrement ne peut pas encore commencer : {why}',
  'One step left on this Mac: in System Settings, open Privacy & Security, then Accessibility, and turn on Harlune. Recording starts by itself.':
    'Il reste une étape sur ce Mac : dans Réglages Système, ouvrez Confidentialité et sécurité, puis Accessibilité, et activez Harlune. L’enregistrement commence de lui-même.',
  'Recording is not set up on this computer. Restart Harlune; if this stays, run a check in Settings and send it to your administrator.':
    'L’enregistrement n’est pas configuré sur cet ordinateur. Redémarrez Harlune; si cela persiste, lancez une vérification dans Paramètres et envoyez-la à votre administrateur.',
  'Still paused: click Turn on again in a moment.':
    'Toujours en pause : cliquez de nouveau sur Activer dans un instant.',
  "Your yes is recorded, but your organization has not finished setting up recording (the data processing agreement). Your owner sees what is missing on the Harlune console's onboarding page.":
    'Votre accord est enregistré, mais votre organisation n’a pas fini de configurer l’enregistrement (l’entente de traitement des données). Votre propriétaire voit ce qui manque sur la page Démarrage de la console Harlune.',
  'Recording did not start. Run a check in Settings and send it to your administrator.':
    'L’enregistrement n’a pas commencé. Lancez une vérification dans Paramètres et envoyez-la à votre administrateur.',

  // The audit period's sidebar.
  'Invite members': 'Inviter des membres',
  Observation: 'Observation',
  'Your account': 'Votre compte',
  'Accept the data processing agreement in Onboarding: it is the only step the observation needs. The website and the meeting are optional.':
    'Acceptez l’entente de traitement des données dans Démarrage : c’est la seule étape dont l’observation a besoin. Le site Web et la rencontre sont facultatifs.',

  // Signing in and the way back to it.
  'Sign in with my account instead': 'Me connecter plutôt avec mon compte',
  'Sign in': 'Se connecter',
  'Use a code from your administrator': 'Utiliser un code de votre administrateur',
};
