// The AI Help window's root until the assistant view takes its place: the
// configuration it holds, kept in step with the other windows.

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useConfigStore } from '../stores/configStore';
import { ConfigSummary } from './ConfigSummary';
import { startDetachedWindow } from './detachedStartup';

export default function AssistantRoot() {
  const { t } = useTranslation();
  const provider = useConfigStore((s) => s.config.assistant.activeProviderId);
  const model = useConfigStore((s) => s.config.assistant.model);

  useEffect(() => {
    void startDetachedWindow();
  }, []);

  return (
    <main className="hm-root-assistant">
      <h1>{t('windowTitle.assistant')}</h1>
      <dl>
        <dt>Provider</dt>
        <dd>{provider}</dd>
        <dt>Model</dt>
        <dd>{model}</dd>
      </dl>
      <ConfigSummary />
    </main>
  );
}
