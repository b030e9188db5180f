// Keys whose text is deliberately the same as English in this language.

export const sameAsEnglish: readonly string[] = [
  'appName',
  'windowTitle.main',
  'assistantOverlay.fontSize',
  'secretVault.form.labelPlaceholder',
  'tabBar.webPage.addressPlaceholder',
];
