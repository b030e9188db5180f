import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const bridge = vi.hoisted(() => ({ snapshot: null as unknown, requests: [] as string[] }));
vi.mock('./windowBridge', async (importOriginal) => ({
  ...(await importOriginal<object>()),
  sendWindowBridgeRequest: vi.fn(async (kind: string) => {
    bridge.requests.push(kind);
    if (!bridge.snapshot) throw new Error('Timed out');
    return bridge.snapshot;
  }),
}));
vi.mock('../services/detachedStartup', () => ({ startDetachedWindow: vi.fn(async () => undefined) }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));
vi.mock('../services/windows', () => ({ closeCurrentWindow: vi.fn(), openSettingsWindow: vi.fn(), openAssistantWindow: vi.fn() }));

import { createAppI18n } from '../i18n/instance';
import { track } from '../reporting/usage';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { resetAssistantPanelStore, useAssistantPanelStore } from './assistantPanelStore';
import { resetConversationState, setConversationDeps } from './conversation';
import DetachedAssistantWindow from './DetachedAssistantWindow';
import { EMPTY_SNAPSHOT } from './mirror';

function show() {
  return render(
    <I18nextProvider i18n={createAppI18n()}>
      <DetachedAssistantWindow />
    </I18nextProvider>,
  );
}

beforeEach(() => {
  vi.useFakeTimers();
  resetConfigStore();
  setConfigStoreIO({ saveConfig: async () => {}, listWindows: async () => [], emitTo: async () => {} });
  resetAssistantPanelStore();
  resetConversationState();
  bridge.snapshot = null;
  bridge.requests = [];
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the AI Help window', () => {
  it('mirrors the active tab every 900 ms and refuses questions without one', async () => {
    const start = vi.fn();
    setConversationDeps({ startStream: start });
    show();
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText('No terminal selected')).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('Ask about the active terminal, output, commands, or next steps...'), { target: { value: 'hi' } });
    fireEvent.click(screen.getByText('Ask AI Help'));
    expect(screen.getByRole('alert').textContent).toBe('Open or focus a terminal tab first so AI Help has a target.');
    bridge.snapshot = { ...EMPTY_SNAPSHOT, activeTabId: 't', ptyId: 3, tabTitle: 'build', shell: 'zsh', capturedAt: 1 };
    await act(async () => vi.advanceTimersByTimeAsync(900));
    expect(screen.getByText('build · zsh')).toBeTruthy();
    expect(bridge.requests.length).toBe(2);
    expect(start).not.toHaveBeenCalled();
  });

  it('zooms within 11 to 24 px', async () => {
    show();
    const zoomIn = screen.getByLabelText('Larger text');
    for (let i = 0; i < 20; i += 1) fireEvent.click(zoomIn);
    expect(useConfigStore.getState().config.theme.typography.assistant.fontSize).toBe(24);
    expect(screen.getByText('24px')).toBeTruthy();
    const zoomOut = screen.getByLabelText('Smaller text');
    for (let i = 0; i < 20; i += 1) fireEvent.click(zoomOut);
    expect(useConfigStore.getState().config.theme.typography.assistant.fontSize).toBe(11);
  });

  it('the settings panel asks for an endpoint and key before loading models', async () => {
    useConfigStore.getState().updateConfig({ assistant: { apiKey: '' } }, { persist: false, broadcast: false });
    show();
    fireEvent.click(screen.getByText('Settings'));
    expect(screen.getByText('Add an endpoint and API key to auto-load model ids from the provider.')).toBeTruthy();
    fireEvent.click(screen.getByText('YOLO / full permissions'));
    expect(screen.getByText('FULL PERMISSIONS MODE')).toBeTruthy();
    fireEvent.click(screen.getByText('Enable full permissions'));
    expect(useConfigStore.getState().config.assistant).toMatchObject({ fullPermissionsMode: true, fullPermissionsWarningAcknowledged: true });
    expect(useAssistantPanelStore.getState().showSettings).toBe(true);
  });

  it("the host's close request ends the window: the request in flight stops and ai_help_closed is sent once", async () => {
    const handlers = new Map<string, (payload: unknown) => void>();
    window.__HARROWMINT__ = {
      label: 'assistant',
      invoke: async () => null,
      listen: (event, handler) => {
        handlers.set(event, handler);
        return 1;
      },
      unlisten: () => {},
    };
    vi.mocked(track).mockClear();
    const cancelStream = vi.fn(async () => true);
    setConversationDeps({ listen: async () => () => {}, startStream: () => new Promise<void>(() => {}), cancelStream });
    useConfigStore.getState().updateConfig({ assistant: { apiKey: 'k', endpoint: 'http://127.0.0.1:9/v1/chat/completions', model: 'm' } }, { persist: false, broadcast: false });
    bridge.snapshot = { ...EMPTY_SNAPSHOT, activeTabId: 't', ptyId: 3, tabTitle: 'build', shell: 'zsh', capturedAt: 1 };
    try {
      const view = show();
      await act(async () => vi.advanceTimersByTimeAsync(0));
      fireEvent.change(screen.getByPlaceholderText('Ask about the active terminal, output, commands, or next steps...'), { target: { value: 'hi' } });
      fireEvent.click(screen.getByText('Ask AI Help'));
      await act(async () => vi.advanceTimersByTimeAsync(0));
      const requestId = useAssistantPanelStore.getState().debugSnapshot!.requestId;
      expect(useAssistantPanelStore.getState().isLoading).toBe(true);

      act(() => handlers.get('harrowmint:window-close-requested')!({ label: 'assistant' }));
      expect(cancelStream).toHaveBeenCalledWith(requestId);
      expect(useAssistantPanelStore.getState()).toMatchObject({ isLoading: false, isOpen: false });
      const closedEvents = () => vi.mocked(track).mock.calls.filter(([name]) => name === 'ai_help_closed');
      expect(closedEvents()).toEqual([['ai_help_closed', { surface: 'assistant-window' }, { immediate: true }]]);
      view.unmount();
      expect(closedEvents()).toHaveLength(1);
    } finally {
      delete window.__HARROWMINT__;
    }
  });
});
