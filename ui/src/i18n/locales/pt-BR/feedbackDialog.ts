// Brazilian Portuguese texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Enviar comentários',
  note:
    'Envie um relato de bug, uma reclamação, uma ideia ou um pedido de recurso. Este formulário não anexa automaticamente o conteúdo do terminal, comandos, texto da área de transferência, caminhos de arquivos nem segredos. Ele envia apenas o que você digitar aqui, junto com metadados anônimos do aplicativo, como versão, sistema operacional e localidade. Se você já informou um e-mail para resposta na primeira execução, ele é usado aqui como contato padrão.',
  categories: {
    bugReport: 'Relato de bug',
    featureRequest: 'Pedido de recurso',
    uiIdea: 'Ideia de interface',
    aiHelp: 'Reclamação ou ideia sobre a Ajuda IA',
    performance: 'Problema de desempenho',
    pricing: 'Preocupação com o preço',
    other: 'Outra reclamação ou ideia',
  },
  messagePlaceholder: 'Conte o que deu errado, o que você gostaria que existisse ou o que quer que mude.',
  unavailable:
    'Os comentários estão temporariamente indisponíveis porque o endpoint de comentários não está configurado.',
  sent: 'Comentário enviado. Obrigado pelo relato ou pela ideia.',
  sendFailed: 'Não foi possível enviar o comentário agora.',
  errors: {
    notConfigured: 'O endpoint de comentários não está configurado no momento.',
    emptyMessage: 'Adicione uma mensagem antes de enviar o comentário.',
    requestFailed: 'A solicitação de comentário falhou com {{status}}.',
  },
};
