export * from './registry';
export * from './catalogue';
export * from './mapping';
