// "AI Debug": what the last request sent and what came back.

import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useAssistantPanelStore } from './assistantPanelStore';
import { debugReplyTexts, debugRequestTexts } from './debugPanel';
import { TextBlocks } from './TextBlocks';

const PLACEHOLDERS = {
  summary: null,
  messages: null,
  context: 'assistantOverlay.debug.contextNone',
  history: 'assistantOverlay.debug.historyNone',
  raw: 'assistantOverlay.debug.rawNone',
  rendered: 'assistantOverlay.debug.renderedNone',
  error: 'assistantOverlay.debug.errorNone',
} as const;

const HEADINGS = {
  summary: 'assistantOverlay.debug.summary',
  messages: 'assistantOverlay.debug.messages',
  context: 'assistantOverlay.debug.context',
  history: 'assistantOverlay.debug.history',
  raw: 'assistantOverlay.debug.raw',
  rendered: 'assistantOverlay.debug.rendered',
  error: 'assistantOverlay.debug.error',
} as const;

export function AssistantDebugPanel() {
  const { t } = useTranslation();
  const snapshot = useAssistantPanelStore((s) => s.debugSnapshot);
  // While a reply streams, only its raw and rendered text change (every frame): what was sent
  // (with the whole conversation) is written out again only for a new request.
  const sent = useMemo(
    () => debugRequestTexts(snapshot),
    [
      snapshot === null,
      snapshot?.provider,
      snapshot?.endpoint,
      snapshot?.model,
      snapshot?.temperature,
      snapshot?.includeTerminalContext,
      snapshot?.streaming,
      snapshot?.requestMessages,
      snapshot?.terminalContext,
      snapshot?.uiConversation,
    ],
  );
  const texts = { ...sent, ...debugReplyTexts(snapshot) };
  return (
    <aside className="assistant-debug-panel" aria-label={t('assistantOverlay.debug.title')}>
      <h2>{t('assistantOverlay.debug.title')}</h2>
      <p className="assistant-muted">{t('assistantOverlay.debug.subtitle')}</p>
      {(Object.keys(HEADINGS) as (keyof typeof HEADINGS)[]).map((key) => {
        const text = texts[key];
        const placeholder = PLACEHOLDERS[key];
        const body = text === null ? t('assistantOverlay.debug.none') : text || (placeholder ? t(placeholder) : '');
        return (
          <section key={key} className="assistant-debug-section" data-section={key}>
            <h3>{t(HEADINGS[key])}</h3>
            {key === 'history' && snapshot ? <p className="assistant-muted">{t('assistantOverlay.debug.historyNote')}</p> : null}
            <pre dir="ltr">
              <TextBlocks text={body} />
            </pre>
          </section>
        );
      })}
    </aside>
  );
}
