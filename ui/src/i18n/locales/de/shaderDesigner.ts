// German texts of the shader generation panel inside the Shader-Labor card.

export const shaderDesigner = {
  title: 'Shader per Vibe-Coding',
  intro:
    'Lassen Sie ein Modell einige Varianten für das Shader-Labor erzeugen, mit Harrowmint-spezifischem Kontext zur Laufzeitumgebung, zu den Uniforms und zur Nachbearbeitungs-Pipeline des Terminals.',
  brief: 'Shader-Briefing',
  briefPlaceholder: 'langsame Walzendrehung, die sanft nach links und rechts pendelt, dezentes Phosphorleuchten, Text bleibt lesbar...',
  note: 'Verwendet Anbieter, Modell und den optionalen Selbstkorrekturdurchgang des Design-Generators aus den Einstellungen. Der Generator sieht den aktuellen Shader-Quelltext und die verfügbaren Uniforms, damit er vollständige, mit Harrowmint kompatible Fragment-Shader liefern kann statt bloßen Shadertoy-Codes.',
  generate: '3 Varianten erzeugen',
  generating: 'Varianten werden erzeugt...',
  loadVariant: 'Variante laden',
  saveVariant: 'Variante speichern',
  briefRequired: 'Beschreiben Sie den gewünschten Effekt, bevor Sie einen Shader erzeugen.',
  generated_one:
    '{{count}} Shader-Variante erzeugt. {{name}} ist zuerst geladen, damit Sie die anderen durchklicken und die beste behalten können.',
  generated_other:
    '{{count}} Shader-Varianten erzeugt. {{name}} ist zuerst geladen, damit Sie die anderen durchklicken und die beste behalten können.',
  generateFailed: 'Der Shader konnte gerade nicht per Vibe-Coding erzeugt werden.',
};
