// The first-run language choice, in Italian.

export const onboarding = {
  language: {
    heading: 'Scegli la lingua dell’app',
    body: 'Harrowmint può seguire la lingua del sistema o restare fissato su una lingua specifica. Puoi cambiarla in seguito nelle Impostazioni.',
    detected: 'Rilevata dal sistema: {{language}}',
    pickerLabel: 'Lingua dell’interfaccia',
    startupFailed: 'Impossibile completare l’avvio.',
  },
};
