// Keys whose Dutch text is deliberately the English one: the product name,
// technical readouts, example values and words Dutch shares with English.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'assistantOverlay.settings.model',
  'statusBar.perf',
  'effects.shaderLab.saveNamePlaceholder',
  'secretVault.form.labelPlaceholder',
  'settings.tabs.terminal',
  'settings.fonts.google.heading',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
