// Keys whose Swedish text is deliberately the English one: the product name,
// technical readouts, example values and words Swedish shares with English.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'statusBar.perf',
  'effects.shaderLab.saveNamePlaceholder',
  'secretVault.form.labelPlaceholder',
  'settings.tabs.terminal',
  'settings.tabs.layout',
  'settings.fonts.google.heading',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
