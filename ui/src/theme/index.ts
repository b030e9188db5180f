export * from './documents';
export * from './houseThemes';
export * from './applyDefaultTheme';
export * from './seedHouseThemes';
export * from './terminalOptions';
export * from './applyScope';
