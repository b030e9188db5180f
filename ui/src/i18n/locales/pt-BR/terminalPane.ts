// Brazilian Portuguese texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Falha ao iniciar o processo: {{error}}]',
  processExited: '[O processo foi encerrado]',
  menu: {
    label: 'Ações do terminal',
    copy: 'Copiar',
    paste: 'Colar',
    pasteSlowly: 'Colar devagar',
    close: 'Fechar terminal',
  },
  close: {
    label: 'Fechar o terminal {{title}}',
    tooltip: 'Fechar terminal',
    lastTab: 'Pelo menos um terminal precisa continuar aberto',
  },
};
