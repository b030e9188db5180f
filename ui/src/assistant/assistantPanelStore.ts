// The AI Help page's panel: the conversation, the draft, the loading flag, the panel
// error and the debug snapshot of the last request. Kept in memory while the window is open.

import { create } from 'zustand';
import type { AssistantAction } from './actions';
import type { AssistantDebugSnapshot, AssistantMode } from './prompts';

export interface AssistantMessage {
  id: string;
  role: 'user' | 'assistant';
  text: string;
  mode: AssistantMode;
  createdAt: number;
  commands?: AssistantAction[];
  isStreaming?: boolean;
  requestError?: string | null;
  /** The tab (and its PTY) the request was about; its actions go there and nowhere else. */
  targetTabId?: string | null;
  targetPtyId?: number | null;
}

interface PanelData {
  isOpen: boolean;
  isLoading: boolean;
  showSettings: boolean;
  includeTerminalContext: boolean;
  error: string | null;
  draft: string;
  messages: AssistantMessage[];
  debugSnapshot: AssistantDebugSnapshot | null;
}

export interface AssistantPanelState extends PanelData {
  setOpen(open: boolean): void;
  toggle(): void;
  setLoading(loading: boolean): void;
  setShowSettings(show: boolean): void;
  setIncludeTerminalContext(include: boolean): void;
  setError(error: string | null): void;
  setDraft(draft: string): void;
  appendUserMessage(text: string, mode: AssistantMode): string;
  startAssistantMessage(mode: AssistantMode, target?: { tabId: string | null; ptyId: number | null }): string;
  updateMessage(id: string, patch: Partial<AssistantMessage>): void;
  updateAssistantMessage(id: string, patch: Partial<AssistantMessage>): void;
  finalizeAssistantMessage(id: string, reply: { answer: string; commands: AssistantAction[] }): void;
  removeMessage(id: string): void;
  setDebugSnapshot(snapshot: AssistantDebugSnapshot | null): void;
  patchDebugSnapshot(patch: Partial<AssistantDebugSnapshot>): void;
  clearConversation(): void;
}

function initialData(): PanelData {
  return {
    isOpen: false,
    isLoading: false,
    showSettings: false,
    includeTerminalContext: true,
    error: null,
    draft: '',
    messages: [],
    debugSnapshot: null,
  };
}

export const useAssistantPanelStore = create<AssistantPanelState>()((set) => {
  const patchMessage = (id: string, patch: Partial<AssistantMessage>) =>
    set((s) => ({ messages: s.messages.map((m) => (m.id === id ? { ...m, ...patch } : m)) }));
  return {
    ...initialData(),
    setOpen: (isOpen) => set({ isOpen }),
    toggle: () => set((s) => ({ isOpen: !s.isOpen })),
    setLoading: (isLoading) => set({ isLoading }),
    setShowSettings: (showSettings) => set({ showSettings }),
    setIncludeTerminalContext: (includeTerminalContext) => set({ includeTerminalContext }),
    setError: (error) => set({ error }),
    setDraft: (draft) => set({ draft }),
    appendUserMessage(text, mode) {
      const id = globalThis.crypto.randomUUID();
      const message: AssistantMessage = { id, role: 'user', text, mode, createdAt: Date.now(), requestError: null };
      set((s) => ({ messages: [...s.messages, message], error: null }));
      return id;
    },
    startAssistantMessage(mode, target) {
      const id = globalThis.crypto.randomUUID();
      const message: AssistantMessage = {
        id,
        role: 'assistant',
        text: '',
        mode,
        createdAt: Date.now(),
        commands: [],
        isStreaming: true,
        targetTabId: target?.tabId ?? null,
        targetPtyId: target?.ptyId ?? null,
      };
      set((s) => ({ messages: [...s.messages, message] }));
      return id;
    },
    updateMessage: patchMessage,
    updateAssistantMessage: patchMessage,
    finalizeAssistantMessage: (id, reply) => patchMessage(id, { text: reply.answer, commands: reply.commands, isStreaming: false }),
    removeMessage: (id) => set((s) => ({ messages: s.messages.filter((m) => m.id !== id) })),
    setDebugSnapshot: (debugSnapshot) => set({ debugSnapshot }),
    patchDebugSnapshot: (patch) => set((s) => (s.debugSnapshot ? { debugSnapshot: { ...s.debugSnapshot, ...patch } } : {})),
    clearConversation: () => set({ messages: [], error: null, debugSnapshot: null, isLoading: false }),
  };
});

export function resetAssistantPanelStore(): void {
  useAssistantPanelStore.setState(initialData());
}
