// Keys whose Arabic text is rightly the English one: technical names and example values.

export const sameAsEnglish: readonly string[] = [
  'statusBar.perf',
  'tabBar.webPage.addressPlaceholder',
  'secretVault.form.labelPlaceholder',
  'themeDesigner.card.metric',
];
