// Brazilian Portuguese texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Segredos rápidos',
  header: {
    showAddForm: 'Adicionar segredo',
    showAddFormLabel: 'Adicionar segredo',
    hideAddForm: 'Ocultar formulário',
    hideAddFormLabel: 'Ocultar o formulário de novo segredo',
    lock: 'Bloquear o cofre',
    lockLabel: 'Bloquear o cofre de segredos',
    lockedIcon: 'Cofre de segredos bloqueado',
  },
  autoLock: {
    manual: 'Somente bloqueio manual',
    minutes: 'Bloqueio automático {{minutes}} min',
  },
  setup: {
    note: 'Crie um cofre local criptografado para senhas ou outros textos que você quer colar rapidamente. Ele usa PBKDF2-SHA-256 para derivar uma chave AES-256-GCM do seu código de desbloqueio. Uma frase secreta é mais segura que um PIN curto.',
    chooseCode: 'Escolha um código de desbloqueio',
    confirmCode: 'Confirme o código de desbloqueio',
    create: 'Criar cofre',
    mismatch: 'Os códigos de desbloqueio ainda não coincidem.',
  },
  locked: {
    note: 'Desbloqueie o cofre para colar um segredo salvo no terminal ativo.',
    code: 'Código de desbloqueio',
    unlock: 'Desbloquear o cofre',
  },
  unlocked: {
    empty: 'Nenhum segredo salvo ainda. Use o botão + para adicionar um; ele ficará criptografado até você desbloquear o cofre novamente.',
    pasteEnter: 'colar + enter',
    pasteOnly: 'só colar',
    delete: 'Excluir o segredo {{label}}',
  },
  form: {
    label: 'Rótulo',
    labelPlaceholder: 'prod sudo',
    secret: 'Texto secreto',
    secretPlaceholder: 'Cole o texto exato a ser digitado no terminal',
    sendEnter: 'Pressionar Enter depois de colar',
    add: 'Adicionar segredo',
  },
};
