// Dutch texts of the settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5-lettertypen voor de hele app',
    useShell: 'Lettertype van de shell-interface in de hele app gebruiken',
    useAssistant: 'Lettertype van AI-hulp in de hele app gebruiken',
    note: 'Kopieert lettertypefamilie, Google-lettertype, gewicht, spatiëring en teksttransformatie naar de shell, tabbladen, dock, instellingen, AI-hulp en statusbalk, terwijl elk gebied zijn eigen grootte houdt.',
  },
  zones: {
    shell: 'Shell (interface)',
    tabs: 'Tabbladen',
    presetDock: 'Opdrachtdock',
    settings: 'Instellingenvenster',
    assistant: 'Venster van AI-hulp',
    statusBar: 'Statusbalk',
  },
  systemDefault: '(Systeemstandaard)',
  defaultMono: '(Standaard monospace)',
  bundledSuffix: ' (meegeleverd)',
  systemSuffix: ' (systeem)',
  localSuffix: ' (lokaal)',
  detectedSuffix: ' (gedetecteerd)',
  customStack: 'Aangepaste lettertypereeks',
  fontStack: 'Lettertypereeks',
  size: 'Grootte',
  weight: 'Gewicht',
  boldWeight: 'Gewicht vet',
  google: {
    heading: 'Google Fonts',
    enable: 'Laden van Google Fonts inschakelen',
    note: 'Standaard uit. Als dit uit staat, wordt het huidige thema beperkt tot meegeleverde lettertypen en tonen de keuzelijsten hieronder alleen meegeleverde opties.',
  },
  terminal: {
    heading: 'Terminallettertype',
    brightBold: 'Vette tekst gebruikt heldere ANSI-kleuren',
    detecting: 'Controleren welke gewichten bij dit lettertype anders worden weergegeven...',
    detected: 'Waarschijnlijk verschillende gewichten in deze app: {{weights}}. Dit is een schatting op basis van de weergave, geen overzicht van de lettertypen van het besturingssysteem.',
    fileWeights: 'Werkelijke bestandsgewichten van dit lettertype: {{weights}}.',
    files: 'Bestanden: {{files}}.',
  },
};
