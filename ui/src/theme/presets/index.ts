export * from './types';
export * from './colour';
export * from './catalogue';
export * from './gogh';
export * from './generated';
export * from './handTuned';
export * from './patch';
export * from './apply';
