// Brazilian Portuguese texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Shaders com vibe coding',
  intro:
    'Peça a um modelo para gerar algumas variantes para o Laboratório de shaders, com contexto específico do Harrowmint sobre o runtime, os uniforms e o pipeline de pós-processamento do terminal.',
  brief: 'Descrição do shader',
  briefPlaceholder: 'rotação de barril lenta que oscila suavemente para a esquerda e para a direita, brilho de fósforo sutil, texto legível...',
  note: 'Usa o provedor, o modelo e a passagem opcional de autocorreção do gerador de temas definidos nas Configurações. O gerador vê o código atual do shader e os uniforms disponíveis, para poder retornar fragment shaders completos e compatíveis com o Harrowmint em vez de código Shadertoy puro.',
  generate: 'Gerar 3 variantes',
  generating: 'Gerando variantes...',
  loadVariant: 'Carregar variante',
  saveVariant: 'Salvar variante',
  briefRequired: 'Descreva o efeito desejado antes de gerar um shader.',
  generated_one: '{{count}} variante de shader gerada. {{name}} foi carregada primeiro para você conferir as outras e ficar com a melhor.',
  generated_many: '{{count}} variantes de shader geradas. {{name}} foi carregada primeiro para você conferir as outras e ficar com a melhor.',
  generated_other: '{{count}} variantes de shader geradas. {{name}} foi carregada primeiro para você conferir as outras e ficar com a melhor.',
  generateFailed: 'Não foi possível gerar um shader com vibe coding agora.',
};
