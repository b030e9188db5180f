// Texts of the Hindi table that are deliberately the same as English: the
// product name, technical readouts, units and example values.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'statusBar.perf',
  'assistantOverlay.fontSize',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
  'effects.shaderLab.saveNamePlaceholder',
  'themeDesigner.card.metric',
];
