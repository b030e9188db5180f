// Keys whose Norwegian text is deliberately the English one: the product name,
// technical readouts, example values and words Norwegian shares with English.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'common.send',
  'assistantOverlay.fontSize',
  'assistantOverlay.action.send',
  'statusBar.perf',
  'effects.shaderLab.saveNamePlaceholder',
  'secretVault.form.labelPlaceholder',
  'settings.tabs.terminal',
  'settings.fonts.google.heading',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
