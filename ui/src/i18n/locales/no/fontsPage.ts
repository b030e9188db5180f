// Norwegian (Bokmål) texts of the settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 Skrifter for hele appen',
    useShell: 'Bruk skallets grensesnittskrift i hele appen',
    useAssistant: 'Bruk skriften fra AI-hjelp i hele appen',
    note: 'Kopierer skriftfamilie, Google-skrift, vekt, avstand og teksttransformasjon til skallet, fanene, dokken, innstillingene, AI-hjelp og statuslinjen, mens hvert område beholder sin egen størrelse.',
  },
  zones: {
    shell: 'Skall (grensesnitt)',
    tabs: 'Faner',
    presetDock: 'Kommandodokk',
    settings: 'Innstillingsdialog',
    assistant: 'Vinduet AI-hjelp',
    statusBar: 'Statuslinje',
  },
  systemDefault: '(Systemstandard)',
  defaultMono: '(Standard monospace)',
  bundledSuffix: ' (medfølger)',
  systemSuffix: ' (i systemet)',
  localSuffix: ' (lokal)',
  detectedSuffix: ' (funnet)',
  customStack: 'Egendefinert skriftliste',
  fontStack: 'Skriftliste',
  size: 'Størrelse',
  weight: 'Vekt',
  boldWeight: 'Vekt for fet',
  google: {
    heading: 'Google Fonts',
    enable: 'Slå på innlasting av Google Fonts',
    note: 'Av som standard. Når dette er av, begrenses det gjeldende temaet til medfølgende skrifter, og velgerne nedenfor viser bare medfølgende valg.',
  },
  terminal: {
    heading: 'Terminalskrift',
    brightBold: 'Fet tekst bruker lyse ANSI-farger',
    detecting: 'Sjekker hvilke vekter som gjengis ulikt for denne skriften...',
    detected: 'Sannsynligvis ulike vekter i denne appen: {{weights}}. Dette er et anslag ut fra gjengivelsen, ikke en oversikt over operativsystemets skrifter.',
    fileWeights: 'Faktiske filvekter for denne skriften: {{weights}}.',
    files: 'Filer: {{files}}.',
  },
};
