// What jsdom lacks for tests that render the workspace: ResizeObserver (the split panels
// and the workspace watch sizes).

export function installWorkspaceDomStubs(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
}
