// Italian texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Shader in vibe coding',
  intro:
    'Chiedi a un modello di generare alcune varianti per il Laboratorio shader, con un contesto specifico di Harrowmint su runtime, uniform e pipeline di post-elaborazione del terminale.',
  brief: 'Descrizione dello shader',
  briefPlaceholder: 'lenta rotazione a barile che oscilla dolcemente a sinistra e a destra, leggero bagliore dei fosfori, testo sempre leggibile...',
  note: 'Usa il fornitore, il modello e il passaggio facoltativo di autocorrezione del generatore di temi scelti nelle Impostazioni. Il generatore vede il codice attuale dello shader e gli uniform disponibili, così può restituire fragment shader completi e compatibili con Harrowmint invece di semplice codice Shadertoy.',
  generate: 'Genera 3 varianti',
  generating: 'Generazione delle varianti...',
  loadVariant: 'Carica la variante',
  saveVariant: 'Salva la variante',
  briefRequired: 'Descrivi l’effetto che vuoi prima di generare uno shader.',
  generated_one: 'Generata {{count}} variante di shader. {{name}} è caricata per prima, così puoi passare alle altre e tenere la migliore.',
  generated_many: 'Generate {{count}} varianti di shader. {{name}} è caricata per prima, così puoi passare alle altre e tenere la migliore.',
  generated_other: 'Generate {{count}} varianti di shader. {{name}} è caricata per prima, così puoi passare alle altre e tenere la migliore.',
  generateFailed: 'Impossibile generare uno shader in vibe coding in questo momento.',
};
