declare module 'virtual:bundled-font-files' {
  /** The file names in the served fonts folder (font files and their licences). */
  const names: string[];
  export default names;
}
