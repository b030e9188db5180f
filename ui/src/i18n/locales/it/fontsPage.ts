// The settings window's Fonts page, in Italian.

export const fontsPage = {
  wholeApp: {
    heading: 'Caratteri V5 per tutta l’app',
    useShell: 'Usa il carattere dell’interfaccia in tutta l’app',
    useAssistant: 'Usa il carattere di Aiuto IA in tutta l’app',
    note: 'Copia famiglia di caratteri, carattere Google, peso, spaziatura e trasformazione del testo nell’interfaccia, nelle schede, nel dock, nelle impostazioni, in Aiuto IA e nella barra di stato, mantenendo la dimensione propria di ogni area.',
  },
  zones: {
    shell: 'Interfaccia (UI)',
    tabs: 'Schede',
    presetDock: 'Dock dei comandi',
    settings: 'Finestra delle impostazioni',
    assistant: 'Finestra di Aiuto IA',
    statusBar: 'Barra di stato',
  },
  systemDefault: '(Predefinito di sistema)',
  defaultMono: '(Monospaziato predefinito)',
  bundledSuffix: ' (incluso)',
  systemSuffix: ' (sistema)',
  localSuffix: ' (locale)',
  detectedSuffix: ' (rilevato)',
  customStack: 'Elenco di caratteri personalizzato',
  fontStack: 'Elenco di caratteri',
  size: 'Dimensione',
  weight: 'Peso',
  boldWeight: 'Peso del grassetto',
  google: {
    heading: 'Google Fonts',
    enable: 'Attiva il caricamento di Google Fonts',
    note: 'Disattivato per impostazione predefinita. Quando è disattivato, il tema attuale viene limitato ai caratteri inclusi e i selettori qui sotto mostrano solo le scelte incluse.',
  },
  terminal: {
    heading: 'Carattere del terminale',
    brightBold: 'Il testo in grassetto usa i colori ANSI brillanti',
    detecting: 'Verifica dei pesi di questo carattere che vengono visualizzati in modo diverso...',
    detected: 'Pesi probabilmente distinti in questa app: {{weights}}. È una stima basata sul rendering, non un inventario dei caratteri del sistema.',
    fileWeights: 'Pesi effettivi dei file di questo carattere: {{weights}}.',
    files: 'File: {{files}}.',
  },
};
