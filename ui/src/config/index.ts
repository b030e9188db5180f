export type * from './types';
export * from './defaults';
export * from './normalize';
export * from './newConfig';
export * from './serviceHosts';
