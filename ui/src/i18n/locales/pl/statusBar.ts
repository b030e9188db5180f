// Polish texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Renderowanie: {{renderer}}',
    inactive: 'nieaktywny',
    choose: 'Wybierz renderer terminala',
    preference: 'Preferowany renderer',
    webglPreferred: 'Preferuj WebGL',
    canvasOnly: 'Tylko Canvas',
    domMode: 'Tryb DOM',
    domUnavailable: 'xterm.js 5.5 nie udostępnia DOM jako trybu renderowania do wyboru.',
  },
  gpu: {
    on: 'GPU wł.',
    fallback: 'GPU: awaryjnie',
    off: 'GPU wył.',
  },
  links: 'Linki wł.',
  gradient: 'Gradient',
  tabPosition: 'Karta {{current}} z {{total}}',
  layout_one: 'Układ: {{count}} panel',
  layout_few: 'Układ: {{count}} panele',
  layout_many: 'Układ: {{count}} paneli',
  layout_other: 'Układ: {{count}} panelu',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Pomniejsz tekst terminala',
    in: 'Powiększ tekst terminala',
    reset: 'Przywróć rozmiar tekstu terminala',
  },
  aiDebug: 'Debug AI',
  feedback: 'Opinia',
  agent: {
    button: 'Instr. agenta',
    tooltip: 'Skopiuj instrukcje CLI dla agenta do schowka',
    copied: 'Skopiowano instrukcje dla agenta do schowka.',
    copiedPartly: 'Skopiowano instrukcje dla agenta, ale jeden z pomocników automatyzacji jest nadal niedostępny.',
    failed: 'Nie udało się skopiować instrukcji dla agenta.',
  },
  aiHelp: 'Pomoc AI',
  share: 'Udostępnij',
};
