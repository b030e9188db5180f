// Keys whose Finnish text is deliberately the English one: the product name,
// technical readouts and example values.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'statusBar.perf',
  'effects.shaderLab.saveNamePlaceholder',
  'secretVault.form.labelPlaceholder',
  'settings.fonts.google.heading',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
