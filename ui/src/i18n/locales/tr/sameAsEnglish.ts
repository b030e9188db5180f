// Texts of the Turkish table that are deliberately the same as English: the
// product name, words Turkish spells the same way, technical readouts, units
// and example values.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'statusBar.perf',
  'assistantOverlay.fontSize',
  'assistantOverlay.settings.model',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
  'settings.tabs.terminal',
  'effects.shaderLab.saveNamePlaceholder',
  'themeDesigner.card.metric',
];
