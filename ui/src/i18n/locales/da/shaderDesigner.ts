// Danish texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Vibe-kodning af shadere',
  intro:
    'Bed en model om at generere nogle få varianter til Shaderværkstedet med kontekst, der er specifik for Harrowmint, om afviklingsmiljøet, uniform-variablerne og terminalens efterbehandlingspipeline.',
  brief: 'Shaderbeskrivelse',
  briefPlaceholder: 'langsom tøndeformet rotation, der glider blødt mod venstre og højre, diskret fosforglød, hold teksten læsbar...',
  note: 'Bruger temadesignerens udbyder, model og valgfrie selvkorrektionsrunde fra Indstillinger. Generatoren ser den aktuelle shaderkilde og de tilgængelige uniform-variabler, så den kan returnere komplette fragment-shadere, der er kompatible med Harrowmint, i stedet for rå Shadertoy-kode.',
  generate: 'Generer 3 varianter',
  generating: 'Genererer varianter...',
  loadVariant: 'Indlæs variant',
  saveVariant: 'Gem variant',
  briefRequired: 'Beskriv den effekt, du ønsker, før du genererer en shader.',
  generated_one: 'Der er genereret {{count}} shadervariant. {{name}} indlæses først, så du kan klikke dig gennem de andre og beholde den bedste.',
  generated_other: 'Der er genereret {{count}} shadervarianter. {{name}} indlæses først, så du kan klikke dig gennem de andre og beholde den bedste.',
  generateFailed: 'Der kunne ikke genereres en vibe-kodet shader lige nu.',
};
