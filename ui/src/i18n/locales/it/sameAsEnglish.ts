// Texts that read the same in Italian as in English: the product name, units, technical names and loanwords.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'assistantOverlay.settings.endpoint',
  'statusBar.perf',
  'statusBar.feedback',
  'settings.tabs.layout',
  'settings.fonts.google.heading',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
