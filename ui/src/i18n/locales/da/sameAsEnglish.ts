// Keys whose Danish text is deliberately the English one: the product name,
// technical readouts, example values and words Danish shares with English.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'common.send',
  'assistantOverlay.fontSize',
  'assistantOverlay.stop',
  'assistantOverlay.action.send',
  'assistantOverlay.settings.model',
  'statusBar.perf',
  'effects.shaderLab.saveNamePlaceholder',
  'secretVault.form.labelPlaceholder',
  'settings.tabs.terminal',
  'settings.tabs.layout',
  'settings.fonts.google.heading',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
