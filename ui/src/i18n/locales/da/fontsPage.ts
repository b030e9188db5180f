// Danish texts of the settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 Skrifttyper for hele appen',
    useShell: 'Brug skallens brugerfladeskrifttype i hele appen',
    useAssistant: 'Brug skrifttypen fra AI-hjælp i hele appen',
    note: 'Kopierer skrifttypefamilie, Google-skrifttype, vægt, afstand og teksttransformation til skallen, fanerne, docken, indstillingerne, AI-hjælp og statuslinjen, mens hvert område beholder sin egen størrelse.',
  },
  zones: {
    shell: 'Skal (brugerflade)',
    tabs: 'Faner',
    presetDock: 'Kommandodock',
    settings: 'Indstillingsdialog',
    assistant: 'Vinduet AI-hjælp',
    statusBar: 'Statuslinje',
  },
  systemDefault: '(Systemstandard)',
  defaultMono: '(Standard monospace)',
  bundledSuffix: ' (medfølger)',
  systemSuffix: ' (i systemet)',
  localSuffix: ' (lokal)',
  detectedSuffix: ' (fundet)',
  customStack: 'Tilpasset skrifttypeliste',
  fontStack: 'Skrifttypeliste',
  size: 'Størrelse',
  weight: 'Vægt',
  boldWeight: 'Vægt for fed',
  google: {
    heading: 'Google Fonts',
    enable: 'Slå indlæsning af Google Fonts til',
    note: 'Slået fra som standard. Når det er slået fra, begrænses det aktuelle tema til medfølgende skrifttyper, og vælgerne nedenfor viser kun medfølgende valg.',
  },
  terminal: {
    heading: 'Terminalskrifttype',
    brightBold: 'Fed tekst bruger lyse ANSI-farver',
    detecting: 'Kontrollerer, hvilke vægte der gengives forskelligt for denne skrifttype...',
    detected: 'Sandsynligvis forskellige vægte i denne app: {{weights}}. Dette er et skøn ud fra gengivelsen, ikke en oversigt over styresystemets skrifttyper.',
    fileWeights: 'Faktiske filvægte for denne skrifttype: {{weights}}.',
    files: 'Filer: {{files}}.',
  },
};
