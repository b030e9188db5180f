export * from './contract';
export * from './presets';
