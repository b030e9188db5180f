// Dutch texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Shaders met vibe coding',
  intro:
    'Laat een model een paar Shaderlab-varianten genereren, met Harrowmint-specifieke context over de runtime, de uniforms en de nabewerkingspijplijn van de terminal.',
  brief: 'Shaderomschrijving',
  briefPlaceholder: 'langzame tonvormige rotatie die soepel naar links en rechts beweegt, subtiele fosforgloed, tekst blijft leesbaar...',
  note: 'Gebruikt de aanbieder, het model en de optionele zelfcorrectieronde van de themaontwerper uit Instellingen. De generator ziet de huidige shaderbron en de beschikbare uniforms, zodat hij volledige Harrowmint-compatibele fragmentshaders kan teruggeven in plaats van kale Shadertoy-code.',
  generate: '3 varianten genereren',
  generating: 'Varianten genereren...',
  loadVariant: 'Variant laden',
  saveVariant: 'Variant opslaan',
  briefRequired: 'Beschrijf het gewenste effect voordat je een shader genereert.',
  generated_one: '{{count}} shadervariant gegenereerd. {{name}} is als eerste geladen, zodat je door de andere kunt klikken en de beste kunt houden.',
  generated_other: '{{count}} shadervarianten gegenereerd. {{name}} is als eerste geladen, zodat je door de andere kunt klikken en de beste kunt houden.',
  generateFailed: 'Kan nu geen shader met vibe coding genereren.',
};
