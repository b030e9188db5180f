// Product name, window titles and the words dialogs share, in French.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Aide IA',
  settings: 'Paramètres',
};

export const common = {
  continue: 'Continuer',
  systemDefault: 'Valeur par défaut du système',
  loading: 'Chargement...',
  cancel: 'Annuler',
  save: 'Enregistrer',
  send: 'Envoyer',
  category: 'Catégorie',
  replyEmail: 'E-mail de réponse',
  message: 'Message',
  settingsNotSavedTitle: 'Paramètres non enregistrés',
  settingsNotSavedMessage: 'Impossible d’enregistrer vos paramètres : {{error}}. Harrowmint réessaiera lors de votre prochaine modification.',
  settingsUnreadableTitle: 'Impossible de lire les paramètres',
  settingsUnreadableMessage:
    'Harrowmint a démarré avec les paramètres par défaut, car {{path}} n’a pas pu être lu ({{error}}). Rien n’est perdu : au premier enregistrement de vos paramètres, ce fichier est conservé à côté sous le nom config.json.unreadable-<horodatage>.',
  settingsKeptTitle: 'Fichier de paramètres illisible conservé',
  settingsKeptMessage:
    'Vos paramètres sont enregistrés. Le fichier que Harrowmint n’a pas pu lire a été conservé sous le nom {{path}}.',
  settingsResetTitle: 'Certains paramètres ont été réinitialisés',
  settingsResetMessage:
    'Ces paramètres de {{path}} avaient des valeurs d’un type incorrect et utilisent désormais leurs valeurs par défaut : {{members}}. Au premier enregistrement de vos paramètres, ce fichier est conservé à côté sous le nom config.json.unreadable-<horodatage>.',
  settingsTooLargeTitle: 'Paramètres trop volumineux pour être enregistrés',
  settingsTooLargeMessage:
    '{{path}} dépasse les 32 MiB que Harrowmint peut enregistrer : vos modifications sont utilisées jusqu’à la fermeture de Harrowmint, mais ne sont pas enregistrées.',
  openAssistantFailed: 'Impossible d’ouvrir l’Aide IA.',
  openSettingsFailed: 'Impossible d’ouvrir les Paramètres.',
  openWebPageFailed: 'Impossible d’ouvrir la page web.',
  webPageAddressOnly: 'Seules les adresses http et https s’ouvrent dans une fenêtre de page web.',
  webPageTitle: 'Page web',
  createWindowFailed: 'Impossible de créer la fenêtre : {{label}}',
};
