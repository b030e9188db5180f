// Turkish texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[İşlem başlatılamadı: {{error}}]',
  processExited: '[İşlem sona erdi]',
  menu: {
    label: 'Terminal eylemleri',
    copy: 'Kopyala',
    paste: 'Yapıştır',
    pasteSlowly: 'Yavaşça yapıştır',
    close: 'Terminali kapat',
  },
  close: {
    label: 'Terminali kapat: {{title}}',
    tooltip: 'Terminali kapat',
    lastTab: 'En az bir terminal açık kalmalıdır',
  },
};
