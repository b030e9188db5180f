// The root view of the window "assistant". It owns no terminal: every 900 ms it mirrors the
// main window's active tab over the window bridge and works on that mirror.

import { memo, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { startDetachedWindow } from '../services/detachedStartup';
import { track } from '../reporting/usage';
import { closeCurrentWindow } from '../services/windows';
import { listen } from '../bridge';
import { useConfigStore, WINDOW_CLOSE_REQUESTED_EVENT } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { SURFACE } from './actionSender';
import { installAgentMode, useAgentStore } from './agent';
import { toggleAssistantDebugPanel } from './openers';
import { ActionCard, FullPermissionsDialog, ReviewDialog } from './ActionViews';
import { AssistantDebugPanel } from './AssistantDebugPanel';
import { AssistantSettingsPanel } from './AssistantSettingsPanel';
import { useAssistantPanelStore, type AssistantMessage } from './assistantPanelStore';
import { askAssistant, askFixedQuestion, retryMessage, stopAssistantRequest } from './conversation';
import { TextBlocks } from './TextBlocks';
import { EMPTY_SNAPSHOT, MIRROR_INTERVAL_MS, MIRROR_MIN_LINES, mirrorTerminalContext } from './mirror';
import { sendWindowBridgeRequest, type TerminalContextSnapshot } from './windowBridge';
import './assistant.css';

export const ZOOM_MIN = 11;
export const ZOOM_MAX = 24;

/** Asks the main window for its active tab now and every 900 ms; one request at a time. */
export function startTerminalMirror(lineLimit: number): () => void {
  let stopped = false;
  let pending = false;
  const poll = () => {
    if (stopped || pending) return;
    pending = true;
    sendWindowBridgeRequest<TerminalContextSnapshot>('assistant:get-terminal-context', { maxLines: Math.max(lineLimit, MIRROR_MIN_LINES) })
      .then(
        (snapshot) => {
          if (!stopped) mirrorTerminalContext(snapshot);
        },
        () => {
          if (!stopped) mirrorTerminalContext(EMPTY_SNAPSHOT);
        },
      )
      .finally(() => {
        pending = false;
      });
  };
  poll();
  const timer = setInterval(poll, MIRROR_INTERVAL_MS);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}

/** The message's text; a long one in blocks, so that a streamed reply lays out only its end. */
const MessageText = memo(function MessageText({ text }: { text: string }) {
  return (
    <div className="assistant-message-text">
      <TextBlocks text={text} />
    </div>
  );
});

// A message that did not change is not drawn again when another one grows.
const MessageView = memo(function MessageView({ message }: { message: AssistantMessage }) {
  const { t } = useTranslation();
  const isLoading = useAssistantPanelStore((s) => s.isLoading);
  return (
    <article className={`assistant-message assistant-message-${message.role}`} data-message-id={message.id} data-streaming={message.isStreaming ? 'true' : 'false'}>
      <header className="assistant-message-role">{message.role === 'assistant' ? t('assistantOverlay.roleAssistant') : t('assistantOverlay.roleUser')}</header>
      {message.isStreaming ? (
        <p className="assistant-busy" aria-busy="true">
          {message.text ? t('assistantOverlay.streaming') : t('assistantOverlay.waiting')}
        </p>
      ) : null}
      <MessageText text={message.text} />
      {message.role === 'user' && message.requestError ? (
        <div className="assistant-message-error">
          <p>{message.requestError}</p>
          <button type="button" disabled={isLoading} onClick={() => void retryMessage(message.id)}>
            {t('assistantOverlay.retry')}
          </button>
        </div>
      ) : null}
      {message.role === 'assistant' && message.commands?.length ? (
        <div className="assistant-actions">
          {message.commands.map((action, index) => (
            <ActionCard key={index} action={action} target={{ tabId: message.targetTabId ?? null, ptyId: message.targetPtyId ?? null }} />
          ))}
        </div>
      ) : null}
    </article>
  );
});

function Messages() {
  const { t } = useTranslation();
  const messages = useAssistantPanelStore((s) => s.messages);
  const end = useRef<HTMLDivElement | null>(null);
  const count = useRef(0);
  useEffect(() => {
    // A new message scrolls into view smoothly; a reply that grows as it streams keeps its end in
    // view at once (a smooth scroll started on every update never settles, and redraws the list
    // on every frame).
    const grew = messages.length === count.current && messages.at(-1)?.isStreaming === true;
    count.current = messages.length;
    end.current?.scrollIntoView?.({ behavior: grew ? 'auto' : 'smooth', block: 'end' });
  }, [messages]);
  if (messages.length === 0) {
    return (
      <div className="assistant-messages assistant-empty">
        <p>{t('assistantOverlay.empty')}</p>
        <div className="assistant-quick">
          <button type="button" onClick={() => void askFixedQuestion('explain')}>
            {t('assistantOverlay.explainOutput')}
          </button>
          <button type="button" onClick={() => void askFixedQuestion('suggest')}>
            {t('assistantOverlay.suggestCommands')}
          </button>
        </div>
      </div>
    );
  }
  return (
    <div className="assistant-messages" role="log">
      {messages.map((m) => (
        <MessageView key={m.id} message={m} />
      ))}
      <div ref={end} />
    </div>
  );
}

/** The agent's status line and, while a task exists, its step count. */
function AgentStatus() {
  const { t } = useTranslation();
  const status = useAgentStore((s) => s.status);
  const task = useAgentStore((s) => s.task);
  if (!status && !task) return null;
  const steps = task ? t('assistantOverlay.agentSteps', { executedSteps: task.executedSteps, maxSteps: task.maxSteps }) : '';
  return (
    <p className="assistant-agent-status" role="status">
      {[status ?? '', steps ? `(${steps})` : ''].filter(Boolean).join(' ')}
    </p>
  );
}

function Footer() {
  const { t } = useTranslation();
  const panel = useAssistantPanelStore();
  const streamingHasText = panel.messages.some((m) => m.isStreaming && m.text);
  const includeContext = panel.includeTerminalContext;
  const assistantTitle = t('assistantOverlay.title');
  return (
    <footer className="assistant-footer">
      <label className="assistant-check">
        <input
          type="checkbox"
          name="includeTerminalContext"
          checked={includeContext}
          onChange={(e) => {
            useConfigStore.getState().updateConfig({ assistant: { includeTerminalContext: e.target.checked } });
            panel.setIncludeTerminalContext(e.target.checked);
          }}
        />
        {t('assistantOverlay.includeContext')}
      </label>
      <AgentStatus />
      {panel.isLoading ? (
        <p className="assistant-busy" aria-busy="true">
          {streamingHasText
            ? t('assistantOverlay.statusStreaming', { assistant: assistantTitle })
            : t('assistantOverlay.statusWaiting', { assistant: assistantTitle })}
        </p>
      ) : null}
      <textarea
        name="question"
        value={panel.draft}
        placeholder={t('assistantOverlay.placeholder')}
        onChange={(e) => panel.setDraft(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
            e.preventDefault();
            void askAssistant(useAssistantPanelStore.getState().draft, 'chat');
          }
        }}
      />
      {panel.error ? (
        <p className="assistant-error" role="alert">
          {panel.error}
        </p>
      ) : null}
      <div className="assistant-footer-row">
        <span className="assistant-muted">{t('assistantOverlay.hint')}</span>
        <button type="button" disabled={panel.isLoading} onClick={() => void askFixedQuestion('wake')}>
          {t('assistantOverlay.wake')}
        </button>
        {panel.isLoading ? (
          <button type="button" className="assistant-stop" onClick={() => stopAssistantRequest({ clearConversation: false })}>
            {t('assistantOverlay.stop')}
          </button>
        ) : null}
        <button type="button" className="assistant-primary assistant-ask" onClick={() => void askAssistant(useAssistantPanelStore.getState().draft, 'chat')}>
          {t('assistantOverlay.ask')}
        </button>
      </div>
    </footer>
  );
}

/** The header's zoom: the AI Help text size, 11 to 24 px. */
export function zoomAssistantText(step: 1 | -1): void {
  const store = useConfigStore.getState();
  const size = store.config.theme.typography.assistant.fontSize;
  const next = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, size + step));
  if (next !== size) store.updateTypography({ assistant: { fontSize: next } });
}

export default function DetachedAssistantWindow() {
  const { t } = useTranslation();
  const lineLimit = useConfigStore((s) => s.config.assistant.contextLineLimit);
  const includeSetting = useConfigStore((s) => s.config.assistant.includeTerminalContext);
  const fontSize = useConfigStore((s) => s.config.theme.typography.assistant.fontSize);
  const debugPanel = useConfigStore((s) => s.config.features.assistantDebugPanel);
  const showSettings = useAssistantPanelStore((s) => s.showSettings);
  const tab = useWorkspaceStore((s) => s.tabs.find((x) => x.id === s.activeTabId) ?? null);

  useEffect(() => {
    const panel = useAssistantPanelStore.getState();
    panel.setOpen(true);
    const uninstallAgent = installAgentMode();
    track('ai_help_opened', { surface: SURFACE });
    void startDetachedWindow();
    // A window that goes (its close button, the window manager, quitting) is destroyed without
    // unmounting this view: the host's close request is where it ends too.
    let closed = false;
    const close = () => {
      if (closed) return;
      closed = true;
      track('ai_help_closed', { surface: SURFACE }, { immediate: true });
      useAssistantPanelStore.getState().setOpen(false);
      stopAssistantRequest({ clearConversation: false });
    };
    const stopListening = listen(WINDOW_CLOSE_REQUESTED_EVENT, close).catch(() => null);
    return () => {
      close();
      uninstallAgent();
      void stopListening.then((unlisten) => unlisten?.());
    };
  }, []);

  useEffect(() => startTerminalMirror(lineLimit), [lineLimit]);

  useEffect(() => {
    useAssistantPanelStore.getState().setIncludeTerminalContext(includeSetting);
  }, [includeSetting]);

  return (
    <main className="assistant-window" style={{ fontSize: `${fontSize}px` }}>
      <header className="assistant-header">
        <div>
          <h1>{t('assistantOverlay.title')}</h1>
          <p className="assistant-target">{tab ? `${tab.title} · ${tab.shell}` : t('assistantOverlay.noTerminal')}</p>
        </div>
        <div className="assistant-header-buttons">
          <button type="button" aria-label={t('assistantOverlay.zoomOut')} disabled={fontSize <= ZOOM_MIN} onClick={() => zoomAssistantText(-1)}>
            −
          </button>
          <span className="assistant-zoom">{t('assistantOverlay.fontSize', { size: fontSize })}</span>
          <button type="button" aria-label={t('assistantOverlay.zoomIn')} disabled={fontSize >= ZOOM_MAX} onClick={() => zoomAssistantText(1)}>
            +
          </button>
          <button type="button" aria-pressed={debugPanel} onClick={() => toggleAssistantDebugPanel()}>
            {t('assistantOverlay.toggleDebug')}
          </button>
          <button
            type="button"
            aria-pressed={showSettings}
            className="assistant-settings-toggle"
            onClick={() => useAssistantPanelStore.getState().setShowSettings(!useAssistantPanelStore.getState().showSettings)}
          >
            {t('assistantOverlay.toggleSettings')}
          </button>
          <button type="button" onClick={() => stopAssistantRequest({ clearConversation: true })}>
            {t('assistantOverlay.clear')}
          </button>
          <button type="button" onClick={() => void closeCurrentWindow()}>
            {t('assistantOverlay.close')}
          </button>
        </div>
      </header>
      {showSettings ? <AssistantSettingsPanel /> : null}
      <div className="assistant-body">
        <Messages />
        {debugPanel ? <AssistantDebugPanel /> : null}
      </div>
      <Footer />
      <ReviewDialog />
      <FullPermissionsDialog />
    </main>
  );
}
