// The first-run language choice, in Spanish.

export const onboarding = {
  language: {
    heading: 'Elige el idioma de la app',
    body: 'Harrowmint puede seguir el idioma del sistema o quedarse fijo en un idioma concreto. Puedes cambiarlo más tarde en Configuración.',
    detected: 'Detectado en tu sistema: {{language}}',
    pickerLabel: 'Idioma de la interfaz',
    startupFailed: 'No se pudo completar el inicio.',
  },
};
