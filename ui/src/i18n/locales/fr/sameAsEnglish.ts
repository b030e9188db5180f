// Texts that read the same in French as in English: the product name, units, technical names and shared words.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'common.message',
  'assistantOverlay.fontSize',
  'assistantOverlay.review.action',
  'assistantOverlay.risk.danger',
  'statusBar.perf',
  'settings.tabs.terminal',
  'settings.fonts.google.heading',
  'settings.themes.library.descriptionLabel',
  'effects.shaderLab.saveDescription',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
];
