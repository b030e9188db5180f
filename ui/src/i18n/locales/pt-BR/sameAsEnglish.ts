// Texts that read the same in Brazilian Portuguese as in English: the product name, units, technical names and loanwords.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'assistantOverlay.settings.endpoint',
  'statusBar.perf',
  'settings.tabs.terminal',
  'settings.tabs.layout',
  'settings.fonts.google.heading',
  'settings.fonts.localSuffix',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
  'themeDesigner.card.metric',
];
