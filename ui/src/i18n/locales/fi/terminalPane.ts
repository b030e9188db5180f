// Finnish texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Prosessin käynnistys epäonnistui: {{error}}]',
  processExited: '[Prosessi päättyi]',
  menu: {
    label: 'Päätteen toiminnot',
    copy: 'Kopioi',
    paste: 'Liitä',
    pasteSlowly: 'Liitä hitaasti',
    close: 'Sulje pääte',
  },
  close: {
    label: 'Sulje pääte {{title}}',
    tooltip: 'Sulje pääte',
    lastTab: 'Vähintään yhden päätteen on oltava auki',
  },
};
