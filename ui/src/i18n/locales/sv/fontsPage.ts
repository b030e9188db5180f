// Swedish texts of the settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 Typsnitt för hela appen',
    useShell: 'Använd skalets gränssnittstypsnitt i hela appen',
    useAssistant: 'Använd typsnittet för AI-hjälp i hela appen',
    note: 'Kopierar typsnittsfamilj, Google-typsnitt, vikt, avstånd och textomvandling till skalet, flikarna, dockan, inställningarna, AI-hjälp och statusfältet, medan varje område behåller sin egen storlek.',
  },
  zones: {
    shell: 'Skal (gränssnitt)',
    tabs: 'Flikar',
    presetDock: 'Kommandodocka',
    settings: 'Inställningsdialog',
    assistant: 'Fönstret AI-hjälp',
    statusBar: 'Statusfält',
  },
  systemDefault: '(Systemstandard)',
  defaultMono: '(Standard monospace)',
  bundledSuffix: ' (medföljande)',
  systemSuffix: ' (i systemet)',
  localSuffix: ' (lokalt)',
  detectedSuffix: ' (hittat)',
  customStack: 'Anpassad typsnittslista',
  fontStack: 'Typsnittslista',
  size: 'Storlek',
  weight: 'Vikt',
  boldWeight: 'Vikt för fetstil',
  google: {
    heading: 'Google Fonts',
    enable: 'Aktivera inläsning av Google Fonts',
    note: 'Av som standard. När det är av begränsas det aktuella temat till medföljande typsnitt och väljarna nedan visar bara medföljande alternativ.',
  },
  terminal: {
    heading: 'Terminaltypsnitt',
    brightBold: 'Fet text använder ljusa ANSI-färger',
    detecting: 'Kontrollerar vilka vikter som återges olika för det här typsnittet...',
    detected: 'Troligen åtskilda vikter i den här appen: {{weights}}. Det här är en uppskattning utifrån återgivningen, inte en förteckning över operativsystemets typsnitt.',
    fileWeights: 'Faktiska filvikter för det här typsnittet: {{weights}}.',
    files: 'Filer: {{files}}.',
  },
};
