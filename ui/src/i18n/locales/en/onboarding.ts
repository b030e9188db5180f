// The first-run language choice.

export const onboarding = {
  language: {
    heading: 'Choose your app language',
    body: 'Harrowmint can follow your system language or stay pinned to a specific language. You can change this later in Settings.',
    detected: 'Detected from your system: {{language}}',
    pickerLabel: 'Display language',
    startupFailed: 'Could not finish startup.',
  },
};
