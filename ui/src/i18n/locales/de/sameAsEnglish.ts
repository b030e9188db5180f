// Keys whose German text is rightly the English one: technical names, example
// values and words German software uses as they are.

export const sameAsEnglish: readonly string[] = [
  'statusBar.renderer.button',
  'statusBar.perf',
  'statusBar.feedback',
  'tabBar.tabs.fallbackTitle',
  'tabBar.rename.placeholder',
  'tabBar.webPage.addressPlaceholder',
  'tabBar.webPage.tabTitlePlaceholder',
  'secretVault.form.labelPlaceholder',
  'effects.shaderLab.saveNamePlaceholder',
  'settings.tabs.terminal',
  'settings.tabs.layout',
  'settings.fonts.zones.shell',
  'settings.fonts.zones.tabs',
  'settings.fonts.google.heading',
  'themeDesigner.scope.tabs',
  'themeDesigner.sliders.gradientWild',
  'themeDesigner.card.metric',
];
