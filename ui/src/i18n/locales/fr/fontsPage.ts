// The settings window's Fonts page, in French.

export const fontsPage = {
  wholeApp: {
    heading: 'Polices V5 pour toute l’application',
    useShell: 'Utiliser la police de l’interface dans toute l’application',
    useAssistant: 'Utiliser la police de l’Aide IA dans toute l’application',
    note: 'Copie la famille de police, la police Google, la graisse, l’espacement et la casse du texte dans l’interface, les onglets, le dock, les paramètres, l’Aide IA et la barre d’état, en conservant la taille propre à chaque zone.',
  },
  zones: {
    shell: 'Interface (UI)',
    tabs: 'Onglets',
    presetDock: 'Dock des commandes',
    settings: 'Boîte de dialogue des paramètres',
    assistant: 'Fenêtre de l’Aide IA',
    statusBar: 'Barre d’état',
  },
  systemDefault: '(Valeur par défaut du système)',
  defaultMono: '(Police à chasse fixe par défaut)',
  bundledSuffix: ' (intégrée)',
  systemSuffix: ' (système)',
  localSuffix: ' (locale)',
  detectedSuffix: ' (détectée)',
  customStack: 'Liste de polices personnalisée',
  fontStack: 'Liste de polices',
  size: 'Taille',
  weight: 'Graisse',
  boldWeight: 'Graisse du gras',
  google: {
    heading: 'Google Fonts',
    enable: 'Activer le chargement de Google Fonts',
    note: 'Désactivé par défaut. Dans ce cas, le thème actuel est limité aux polices intégrées et les sélecteurs ci-dessous ne proposent que des polices intégrées.',
  },
  terminal: {
    heading: 'Police du terminal',
    brightBold: 'Le texte en gras utilise les couleurs ANSI vives',
    detecting: 'Vérification des graisses de cette police qui s’affichent différemment...',
    detected: 'Graisses probablement distinctes dans cette application : {{weights}}. Il s’agit d’une estimation fondée sur le rendu, pas d’un inventaire des polices du système.',
    fileWeights: 'Graisses réelles des fichiers de cette police : {{weights}}.',
    files: 'Fichiers : {{files}}.',
  },
};
