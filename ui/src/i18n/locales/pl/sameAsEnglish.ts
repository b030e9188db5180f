// Texts of the Polish table that are deliberately the same as English: the
// product name, words Polish spells the same way, technical readouts, units
// and example values.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'statusBar.gradient',
  'statusBar.perf',
  'assistantOverlay.fontSize',
  'assistantOverlay.settings.model',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
  'settings.tabs.terminal',
  'effects.shaderLab.preset',
  'effects.shaderLab.saveNamePlaceholder',
  'themeDesigner.card.metric',
];
