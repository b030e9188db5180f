// The first-run language choice, in Brazilian Portuguese.

export const onboarding = {
  language: {
    heading: 'Escolha o idioma do app',
    body: 'O Harrowmint pode seguir o idioma do sistema ou ficar fixo em um idioma específico. Você pode mudar isso depois nas Configurações.',
    detected: 'Detectado no seu sistema: {{language}}',
    pickerLabel: 'Idioma de exibição',
    startupFailed: 'Não foi possível concluir a inicialização.',
  },
};
