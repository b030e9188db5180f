// The optional reply e-mail dialog, in Brazilian Portuguese.

export const contactPreferences = {
  title: 'E-mail para resposta (opcional)',
  intro:
    'Isto é opcional. Um e-mail salvo permite que o Harrowmint responda a votos em recursos, retome seus comentários quando algo não estiver claro ou entre em contato sobre algo realmente importante. A intenção não é enviar spam.',
  options: {
    importantOnly: {
      label: 'Só o que for muito importante',
      description: 'Usar meu e-mail apenas para respostas a comentários ou votos, problemas críticos da conta ou raros avisos do produto que realmente importem.',
    },
    occasionalUpdates: {
      label: 'Novidades ocasionais do Harrowmint são bem-vindas',
      description:
        'Vocês podem responder sobre comentários e votos, e também podem enviar de vez em quando e-mails sobre o produto ou lançamentos quando houver um bom motivo.',
    },
    doNotShare: {
      label: 'Não compartilhar o endereço de e-mail',
      description:
        'Dispensar o e-mail por completo. Você pode perder retornos sobre votos, perguntas de esclarecimento sobre seus comentários ou raros avisos de acesso a versões.',
    },
  },
  status: {
    invalidEmail: 'Digite um endereço de e-mail válido ou escolha Não compartilhar o endereço de e-mail.',
    sharing: 'Este e-mail pode ser repassado para futuras páginas de votação hospedadas pelo Harrowmint e usado como endereço de resposta padrão nos comentários.',
    notSharing:
      'Nenhum e-mail será armazenado. Isso mantém tudo privado, mas você pode perder respostas a votos, perguntas de esclarecimento ou raras notas de versão.',
  },
  actions: {
    doNotShare: 'Não compartilhar e-mail',
    save: 'Salvar preferência',
  },
  notifications: {
    invalidEmail: 'Adicione um e-mail para resposta válido ou escolha Não compartilhar o endereço de e-mail se quiser pular esta etapa.',
    saved: 'Preferência de contato salva para esta instalação.',
  },
};
