// Generated from the console server's own navigation; keep it equal to the console's sidebar, its
// role cut and its French labels. Only the window's rules live in console-nav.ts.

/** A page of the console's navigation. The empty path is the console's home. */
export interface Place {
  path: string;
  label: string;
  icon: string;
  /** Places shown as the views of this one. */
  views?: Place[];
  /** Deeper pages. */
  pages?: Place[];
  /** More paths that belong to this place's tab. */
  also?: string[];
}

/** A group of the console's sidebar; `label` is its heading, when it has one. */
export interface Group {
  id: string;
  label?: string;
  places: Place[];
}

function page(label: string, path: string, icon: string): Place {
  return { path, label, icon };
}

export const CONSOLE_GROUPS: Group[] = [
  {
    id: 'main',
    places: [
      {
        path: '',
        label: 'Home',
        icon: 'chat',
        pages: [
          page('Overview', '/overview', 'overview'),
          page('My setup', '/setup', 'setup'),
          page('Chats', '/chat', 'chat'),
          page('Needs you', '/inbox', 'inbox'),
          page('Approvals', '/approvals', 'approvals'),
          page('Sign-in requests', '/sign-in-requests', 'security'),
          page('Sign-in codes', '/sign-in-codes', 'security'),
        ],
      },
      {
        path: '/work',
        label: 'Work',
        icon: 'live',
        pages: [
          page('Tasks', '/tasks', 'live'),
          page('Projects', '/tasks/projects', 'goals'),
          page('Documents', '/work-products', 'charter'),
        ],
      },
      {
        path: '/calendar',
        label: 'Calendar',
        icon: 'meetings',
        views: [page('Calendar', '/calendar', 'meetings'), page('Meetings', '/meetings', 'people')],
        pages: [page('Plan a meeting', '/meetings/new', 'meetings')],
      },
      {
        path: '/team',
        label: 'Team',
        icon: 'team',
        pages: [
          page('Performance', '/reports', 'value'),
          page('Org chart', '/org', 'org'),
          page('Hire', '/templates', 'roles'),
          page('Scheduled work', '/routines', 'routines'),
          page('Skills', '/skills', 'skills'),
          page('Quality', '/evals', 'quality'),
          page('Learning a job', '/roles', 'roles'),
          page('Team threads', '/threads', 'threads'),
          page('Live screens', '/workstation', 'workstation'),
          page('Describe the job', '/datasets', 'data'),
          page('Apps the AI team built', '/apps-built', 'data'),
          page('Weekly numbers', '/scorecard', 'goals'),
        ],
      },
      {
        path: '/brain',
        label: 'Brain',
        icon: 'brain',
        pages: [
          page('My brain', '/brain/mine', 'mybrain'),
          page('My recorded data', '/my-data', 'data'),
          page('Handbook', '/hr/handbook', 'people'),
          page('Notes', '/memory', 'memory'),
          page('Work index', '/work-index', 'process'),
        ],
      },
    ],
  },
  {
    id: 'company',
    label: 'Company',
    places: [
      {
        path: '/setup',
        label: 'Settings',
        icon: 'setup',
        views: [
          page('My setup', '/setup', 'setup'),
          page('Apps', '/connect-apps', 'connections'),
          page('Passwords', '/connect-apps/passwords', 'blindfold'),
          page('Mailboxes', '/mailboxes', 'mail'),
        ],
        pages: [
          page('AI assistants', '/connect-ai', 'claude'),
          page('Custom tools', '/tools', 'connections'),
          page('Help and support', '/support', 'support'),
        ],
      },
      {
        path: '/admin/people',
        label: 'People',
        icon: 'people',
        views: [
          page('People', '/admin/people', 'people'),
          page('Time off', '/hr', 'people'),
          page('Check-ins', '/hr/check-ins', 'people'),
          page('Onboarding', '/hr/onboarding', 'people'),
          page('Computers', '/computers', 'workstation'),
        ],
        pages: [page('HR rules', '/hr/people', 'people')],
      },
    ],
  },
  {
    id: 'bottom',
    places: [
      {
        path: '/admin',
        label: 'Admin',
        icon: 'setup',
        pages: [
          page('Rules', '/admin/rules', 'policy'),
          page('Limits and alerts', '/admin/limits', 'policy'),
          page('AI models', '/models', 'models'),
          page('Billing', '/admin/billing', 'billing'),
          page('Security', '/admin/security', 'security'),
          page('Privacy and consent', '/admin/privacy', 'privacy'),
          page('Legal and your data', '/admin/legal', 'privacy'),
          page('Activity log', '/settings/activity', 'audit'),
          page('Where AI work runs', '/settings/ai-work', 'agents'),
          page('Work queue', '/work/queue', 'live'),
          page('Company review', '/admin/review', 'discover'),
          page('Audit', '/audit', 'discover'),
          page('Audit report', '/audit-report', 'charter'),
          page('Findings', '/discover', 'discover'),
          page('Process mining', '/process', 'process'),
          page('Restructure', '/restructure', 'process'),
          page('What an AI employee reads', '/admin/review/reads', 'brain'),
        ],
        also: ['/agents'],
      },
    ],
  },
];

export const PLATFORM_GROUP: Group = {
  id: 'platform',
  label: 'Harlune HQ',
  places: [
    page('Platform', '/platform', 'fleet'),
    page('Organizations', '/platform/orgs', 'org'),
    page('Results meetings', '/platform/meetings', 'meetings'),
    page('Incident register', '/admin/incidents', 'security'),
    page('System', '/system', 'setup'),
    page('Run traces', '/traces', 'traces'),
    page('Support requests', '/admin/support', 'support'),
    page('Requests and forms', '/admin/requests', 'inbox'),
  ],
};

/** The operator's page, for the operator's own organization. */
export const HQ_PAGE: Place = page('Connections needed', '/hq', 'blindfold');

/** A member's own computer, which the member's sidebar shows instead of every computer. */
export const MY_COMPUTER: Place = {
  path: '/computers/mine',
  label: 'My computer',
  icon: 'workstation',
  views: [
    page('My computer', '/computers/mine', 'workstation'),
    page('Where AI work runs', '/settings/ai-work', 'agents'),
  ],
};

/** The person's own pages, open to every role. */
export const ACCOUNT_PAGES: Place[] = [
  {
    path: '/account',
    label: 'Account',
    icon: 'people',
    views: [
      page('Profile', '/account', 'people'),
      page('Sign-in and security', '/account/security', 'security'),
      page('Calls', '/settings/phone', 'phone'),
      page('My computer', '/computers/mine', 'workstation'),
    ],
  },
  page('My activity', '/activity', 'audit'),
];

export const ACCOUNT_PATH = '/account';

/** What a member may open. */
export const MEMBER_PAGES: readonly string[] = [
  '',
  '/account',
  '/account/security',
  '/activity',
  '/brain',
  '/brain/mine',
  '/calendar',
  '/chat',
  '/computers/mine',
  '/connect-ai',
  '/connect-apps',
  '/hr',
  '/hr/check-ins',
  '/hr/handbook',
  '/inbox',
  '/meetings',
  '/memory',
  '/my-data',
  '/roles',
  '/routines',
  '/scorecard',
  '/settings/ai-work',
  '/settings/phone',
  '/setup',
  '/support',
  '/tasks',
  '/tasks/projects',
  '/team',
  '/work-products',
];

/** What a viewer may open. */
export const VIEWER_PAGES: readonly string[] = [
  '',
  '/account',
  '/account/security',
  '/activity',
  '/admin/audit',
  '/admin/limits',
  '/admin/privacy',
  '/approvals',
  '/brain',
  '/brain/mine',
  '/calendar',
  '/connect-ai',
  '/connect-apps',
  '/hr',
  '/hr/check-ins',
  '/hr/handbook',
  '/inbox',
  '/meetings',
  '/memory',
  '/my-data',
  '/org',
  '/process',
  '/reports',
  '/routines',
  '/scorecard',
  '/settings/activity',
  '/settings/ai-work',
  '/settings/phone',
  '/setup',
  '/support',
  '/tasks',
  '/tasks/projects',
  '/work',
  '/work-products',
  '/work/queue',
];

/** The admin pages an approver reads. */
export const APPROVER_ADMIN_PAGES: readonly string[] = [
  '/admin/audit',
  '/admin/legal',
  '/admin/limits',
  '/admin/privacy',
  '/admin/rules',
];

/**
 * The places of Ctrl or Cmd with 1 to 8, in the sidebar's order. The host's script in the console
 * pane carries the same list for keys pressed inside the pane: change both together.
 */
export const SHORTCUTS: readonly string[] = [
  '',
  '/work',
  '/calendar',
  '/team',
  '/brain',
  '/setup',
  '/admin/people',
  '/admin',
];

/**
 * The console's own French for its places and group headings. The page's dictionary comes first
 * where both have a key ("People", "Needs you"); the account's "Profile", "Sign-in and security"
 * and "Calls" have no French in the console and stay English.
 */
export const CONSOLE_FR: Record<string, string> = {
  Company: 'Entreprise',
  'Harlune HQ': 'Harlune HQ',
  Home: 'Accueil',
  Overview: 'Vue d’ensemble',
  'My setup': 'Ma configuration',
  Chats: 'Conversations',
  'Needs you': 'À traiter',
  Approvals: 'Approbations',
  'Sign-in requests': 'Demandes de connexion',
  'Sign-in codes': 'Codes de connexion',
  Work: 'Travail',
  Tasks: 'Tâches',
  Projects: 'Projets',
  Documents: 'Documents',
  Calendar: 'Calendrier',
  Meetings: 'Rencontres',
  'Plan a meeting': 'Planifier une rencontre',
  Team: 'Équipe',
  Performance: 'Performance',
  'Org chart': 'Organigramme',
  Hire: 'Embaucher',
  'Scheduled work': 'Travail planifié',
  Skills: 'Compétences',
  Quality: 'Qualité',
  'Learning a job': 'Apprend un métier',
  'Team threads': 'Fils d’équipe',
  'Live screens': 'Écrans en direct',
  'Describe the job': 'Décrire le poste',
  'Apps the AI team built': "Applications construites par l'équipe IA",
  'Weekly numbers': 'Chiffres de la semaine',
  Brain: 'Mémoire',
  'My brain': 'Ma mémoire',
  'My recorded data': 'Mes données enregistrées',
  Handbook: 'Guide de l’employé',
  Notes: 'Notes',
  'Work index': 'Index du travail',
  Settings: 'Paramètres',
  Apps: 'Applications',
  Passwords: 'Mots de passe',
  Mailboxes: 'Boîtes courriel',
  'AI assistants': 'Assistants d’IA',
  'Custom tools': 'Outils personnalisés',
  'Help and support': 'Aide et soutien',
  People: 'Personnes',
  'Time off': 'Congés',
  'Check-ins': 'Suivis',
  Onboarding: 'Arrivées et départs',
  Computers: 'Ordinateurs',
  'HR rules': 'Règles RH',
  Admin: 'Admin',
  Rules: 'Règles',
  'Limits and alerts': 'Limites et alertes',
  'AI models': 'Modèles d’IA',
  Billing: 'Facturation',
  Security: 'Sécurité',
  'Privacy and consent': 'Confidentialité et consentement',
  'Legal and your data': 'Légal et vos données',
  'Activity log': 'Journal d’activité',
  'Where AI work runs': 'Où s’exécute le travail de l’IA',
  'Work queue': 'File de travail',
  'Company review': 'Revue de l’entreprise',
  Audit: 'Audit',
  'Audit report': 'Rapport d’audit',
  Findings: 'Constats',
  'Process mining': 'Exploration des processus',
  Restructure: 'Restructurer',
  'What an AI employee reads': 'Ce que lit un employé IA',
  Platform: 'Plateforme',
  Organizations: 'Organisations',
  'Results meetings': 'Rencontres de résultats',
  'Incident register': 'Registre des incidents',
  System: 'Système',
  'Run traces': 'Traces d’exécution',
  'Support requests': 'Demandes au service à la clientèle',
  'Requests and forms': 'Demandes et formulaires',
  'Connections needed': 'Connexions requises',
  'My computer': 'Mon ordinateur',
  Account: 'Compte',
  'My activity': 'Mon activité',
};
