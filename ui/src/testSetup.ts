// Set-up for every Vitest file: what jsdom lacks and the component library needs.
if (typeof window !== 'undefined' && typeof window.matchMedia !== 'function') {
  // A platform that prefers dark and never changes its mind.
  window.matchMedia = (query: string): MediaQueryList =>
    ({
      matches: query.includes('dark'),
      media: query,
      onchange: null,
      addEventListener: () => undefined,
      removeEventListener: () => undefined,
      addListener: () => undefined,
      removeListener: () => undefined,
      dispatchEvent: () => false,
    }) as MediaQueryList;
}
