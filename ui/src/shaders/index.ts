export * from './contract';
export * from './presets';
export * from './customShaderFile';
