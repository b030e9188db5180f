// Norwegian (Bokmål) texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Vibe-koding av shadere',
  intro:
    'Be en modell generere noen få varianter til Shaderverkstedet med kontekst som er spesifikk for Harrowmint, om kjøremiljøet, uniform-variablene og terminalens etterbehandlingskjede.',
  brief: 'Shaderbeskrivelse',
  briefPlaceholder: 'langsom tønnerotasjon som glir mykt mot venstre og høyre, diskret fosforglød, hold teksten lesbar...',
  note: 'Bruker temadesignerens leverandør, modell og valgfrie selvkorrigeringsrunde fra Innstillinger. Generatoren ser gjeldende shaderkilde og de tilgjengelige uniform-variablene, slik at den kan returnere komplette fragment-shadere som er kompatible med Harrowmint, i stedet for rå Shadertoy-kode.',
  generate: 'Generer 3 varianter',
  generating: 'Genererer varianter...',
  loadVariant: 'Last inn variant',
  saveVariant: 'Lagre variant',
  briefRequired: 'Beskriv effekten du vil ha, før du genererer en shader.',
  generated_one: 'Det ble generert {{count}} shadervariant. {{name}} lastes inn først, slik at du kan klikke deg gjennom de andre og beholde den beste.',
  generated_other: 'Det ble generert {{count}} shadervarianter. {{name}} lastes inn først, slik at du kan klikke deg gjennom de andre og beholde den beste.',
  generateFailed: 'Kunne ikke generere en vibe-kodet shader akkurat nå.',
};
