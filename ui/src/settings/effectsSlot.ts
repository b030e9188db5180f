// The Effects tab's content is registered by the effects module; until then the tab is empty.

import type { ComponentType } from 'react';
import { create } from 'zustand';

const useEffectsSlot = create<{ component: ComponentType | null }>()(() => ({ component: null }));

export function registerEffectsPage(component: ComponentType | null): void {
  useEffectsSlot.setState({ component });
}

export function useEffectsPage(): ComponentType | null {
  return useEffectsSlot((s) => s.component);
}
