declare module 'virtual:gogh-schemes' {
  /** The Gogh collection in its own order (see ui/scripts/goghSchemesPlugin.ts). */
  const schemes: ReadonlyArray<import('../../../scripts/goghSchemesPlugin').GoghSchemeData>;
  export default schemes;
}
