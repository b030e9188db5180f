// Texts that read the same in Spanish as in English: the product name, units and technical names.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'statusBar.perf',
  'settings.tabs.terminal',
  'settings.fonts.google.heading',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
  'settings.fonts.localSuffix',
  'themeDesigner.card.metric',
];
