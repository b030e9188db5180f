export * from './documents';
export * from './houseThemes';
export * from './applyDefaultTheme';
