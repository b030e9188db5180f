// PTY ids whose shell this page has already started. A pane that mounts for an id in
// the set reattaches instead of spawning a second shell.

export class SpawnedPtySet {
  private readonly ids = new Set<number>();

  has(ptyId: number): boolean {
    return this.ids.has(ptyId);
  }

  add(ptyId: number): void {
    this.ids.add(ptyId);
  }

  delete(ptyId: number): boolean {
    return this.ids.delete(ptyId);
  }

  clear(): void {
    this.ids.clear();
  }

  get size(): number {
    return this.ids.size;
  }

  values(): number[] {
    return [...this.ids];
  }
}

export const spawnedPtys = new SpawnedPtySet();
