// Swedish texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Shaders med vibe coding',
  intro:
    'Be en modell generera några Shaderlabb-varianter med Harrowmint-specifik kontext om körmiljön, uniforms och terminalens efterbehandlingskedja.',
  brief: 'Shaderbeskrivning',
  briefPlaceholder: 'långsam tunnrotation som mjukt pendlar åt vänster och höger, subtil fosforglöd, texten ska förbli läsbar...',
  note: 'Använder temadesignerns leverantör, modell och valfria självkorrigeringspass från Inställningar. Generatorn ser den aktuella shaderkällan och de tillgängliga uniforms, så att den kan returnera kompletta Harrowmint-kompatibla fragmentshaders i stället för rå Shadertoy-kod.',
  generate: 'Generera 3 varianter',
  generating: 'Genererar varianter...',
  loadVariant: 'Läs in variant',
  saveVariant: 'Spara variant',
  briefRequired: 'Beskriv effekten du vill ha innan du genererar en shader.',
  generated_one: '{{count}} shadervariant har genererats. {{name}} läses in först så att du kan klicka dig igenom de andra och behålla den bästa.',
  generated_other: '{{count}} shadervarianter har genererats. {{name}} läses in först så att du kan klicka dig igenom de andra och behålla den bästa.',
  generateFailed: 'Det gick inte att generera en shader med vibe coding just nu.',
};
