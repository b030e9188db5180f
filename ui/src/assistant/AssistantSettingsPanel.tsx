// AI Help's own settings: provider slot, model (with the provider's model ids), endpoint,
// key, context size, the agent and approval switches, and the connection test. Every change
// goes to the configuration store, which saves it and shares it with the other windows.

import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorMessage } from '../services/errors';
import { showNotification } from '../reporting/notifications';
import { track } from '../reporting/usage';
import { openSettingsWindow } from '../services/windows';
import { useConfigStore } from '../stores/configStore';
import { SURFACE, setFullPermissions } from './actionSender';
import { useAssistantPanelStore } from './assistantPanelStore';
import { applyNamedProvider, loadAssistantModels, testAssistantConnection, updateProviderField } from '../services/providers';
import {
  MODELS_FAILED_STATUS,
  ModelAutoLoader,
  connectionStatusText,
  filterModelChoices,
  modelChoices,
  modelsStatusText,
  readIntegerField,
} from './settingsPanel';

function errorKind(error: unknown): string {
  if (!(error instanceof Error)) return 'unknown';
  return error.name || 'error';
}

interface IntegerFieldProps {
  label: string;
  name: string;
  min: number;
  max: number;
  fallback: number;
  initial: number;
  disabled?: boolean;
  onValue(value: number): void;
}

/** A number field that keeps what is typed and stores its reading (clamped, or the fallback). */
function IntegerField({ label, name, min, max, fallback, initial, disabled, onValue }: IntegerFieldProps) {
  const [text, setText] = useState(String(initial));
  return (
    <label>
      {label}
      <input
        name={name}
        type="number"
        min={min}
        max={max}
        disabled={disabled}
        value={text}
        onChange={(e) => {
          setText(e.target.value);
          onValue(readIntegerField(e.target.value, min, max, fallback));
        }}
      />
    </label>
  );
}

export function AssistantSettingsPanel() {
  const { t } = useTranslation();
  const config = useConfigStore((s) => s.config);
  const updateConfig = useConfigStore((s) => s.updateConfig);
  const assistant = config.assistant;
  const [models, setModels] = useState<string[]>([]);
  const [modelsStatus, setModelsStatus] = useState<string | null>(null);
  const [connectionStatus, setConnectionStatus] = useState<string | null>(null);
  const [testing, setTesting] = useState(false);
  const [loadingModels, setLoadingModels] = useState(false);
  const [search, setSearch] = useState('');
  const [listOpen, setListOpen] = useState(false);
  const searchBox = useRef<HTMLDivElement | null>(null);

  const loader = useMemo(
    () => new ModelAutoLoader({ setStatus: setModelsStatus, setModels, setLoading: setLoadingModels }),
    [],
  );

  // The provider fields changed: the statuses no longer hold.
  const { endpoint, apiKey, model, provider } = assistant;
  const firstRun = useRef(true);
  useEffect(() => {
    if (firstRun.current) {
      firstRun.current = false;
      return;
    }
    setConnectionStatus(null);
    setModelsStatus(null);
  }, [endpoint, apiKey, model, provider]);

  // While shown: the model list follows the endpoint, key and provider.
  useEffect(() => {
    track('ai_settings_opened', { surface: SURFACE });
    loader.schedule({ endpoint, apiKey, provider });
    return () => loader.cancel();
  }, [endpoint, apiKey, provider, loader]);

  useEffect(() => {
    if (!listOpen) return;
    const onDown = (event: PointerEvent) => {
      if (searchBox.current && !searchBox.current.contains(event.target as Node)) setListOpen(false);
    };
    document.addEventListener('pointerdown', onDown);
    return () => document.removeEventListener('pointerdown', onDown);
  }, [listOpen]);

  const choices = modelChoices(model, models);
  const shown = filterModelChoices(choices, search);

  const setProviderField = (field: 'endpoint' | 'apiKey' | 'model', value: string) =>
    updateConfig(updateProviderField(useConfigStore.getState().config, field, value));

  const refreshModels = async () => {
    setLoadingModels(true);
    setModelsStatus(null);
    track('ai_models_refresh_started', { surface: SURFACE, provider, model });
    try {
      const result = await loadAssistantModels({ endpoint, apiKey, provider });
      setModels(result.models);
      setModelsStatus(modelsStatusText(result));
      track('ai_models_refresh_succeeded', { surface: SURFACE, provider, model, success: true });
    } catch (error) {
      const message = errorMessage(error, MODELS_FAILED_STATUS);
      setModelsStatus(message);
      showNotification({ color: 'yellow', message });
      track('ai_models_refresh_failed', { surface: SURFACE, provider, model, success: false, errorKind: errorKind(error) });
    } finally {
      setLoadingModels(false);
    }
  };

  const testConnection = async () => {
    setTesting(true);
    setConnectionStatus(null);
    useAssistantPanelStore.getState().setError(null);
    track('ai_connection_test_started', { surface: SURFACE, provider, model });
    try {
      const result = await testAssistantConnection({ endpoint, apiKey, model, provider });
      const usedModel = result.model || model;
      const status = connectionStatusText(result.content, usedModel);
      setConnectionStatus(status);
      showNotification({ color: 'teal', message: status });
      track('ai_connection_test_succeeded', { surface: SURFACE, provider, model: usedModel, success: true });
    } catch (error) {
      const message = errorMessage(error, 'Could not verify the AI provider connection.');
      useAssistantPanelStore.getState().setError(message);
      showNotification({ color: 'red', message });
      track('ai_connection_test_failed', { surface: SURFACE, provider, model, success: false, errorKind: errorKind(error) });
    } finally {
      setTesting(false);
    }
  };

  return (
    <section className="assistant-settings-panel" aria-label={t('assistantOverlay.toggleSettings')}>
      <div className="assistant-settings-buttons">
        <button type="button" disabled={testing} aria-busy={testing} onClick={() => void testConnection()}>
          {t('assistantOverlay.settings.testConnection')}
        </button>
        <button type="button" disabled={loadingModels} aria-busy={loadingModels} onClick={() => void refreshModels()}>
          {t('assistantOverlay.settings.refreshModels')}
        </button>
        <button type="button" onClick={() => void openSettingsWindow('assistant')}>
          {t('assistantOverlay.settings.openFullSettings')}
        </button>
      </div>
      <label>
        {t('assistantOverlay.settings.provider')}
        <select
          name="provider"
          value={assistant.namedProviders.length ? assistant.activeProviderId : ''}
          onChange={(e) => {
            const slot = assistant.namedProviders.find((p) => p.id === e.target.value);
            if (slot) updateConfig({ assistant: applyNamedProvider(useConfigStore.getState().config.assistant, slot) });
          }}
        >
          {assistant.namedProviders.length === 0 ? <option value="">{t('assistantOverlay.settings.noProviders')}</option> : null}
          {assistant.namedProviders.map((p) => (
            <option key={p.id} value={p.id}>
              {p.name}
            </option>
          ))}
        </select>
      </label>
      <label>
        {t('assistantOverlay.settings.model')}
        <input name="model" dir="ltr" value={model} onChange={(e) => setProviderField('model', e.target.value)} />
      </label>
      <div className="assistant-model-search" ref={searchBox}>
        <label>
          {t('assistantOverlay.settings.detectedModels')}
          <input
            name="model-search"
            dir="ltr"
            value={search}
            placeholder={choices.length ? t('assistantOverlay.settings.searchModels', { count: choices.length }) : t('assistantOverlay.settings.noModels')}
            onFocus={() => setListOpen(true)}
            onChange={(e) => {
              setSearch(e.target.value);
              setListOpen(true);
            }}
          />
        </label>
        {listOpen ? (
          <div className="assistant-model-list" role="listbox">
            {shown.map((id) => (
              <button
                key={id}
                type="button"
                role="option"
                aria-selected={id === model.trim()}
                onClick={() => {
                  setProviderField('model', id);
                  setSearch('');
                  setListOpen(false);
                }}
              >
                {id}
              </button>
            ))}
          </div>
        ) : null}
      </div>
      <label>
        {t('assistantOverlay.settings.endpoint')}
        <input name="endpoint" dir="ltr" value={endpoint} onChange={(e) => setProviderField('endpoint', e.target.value)} />
      </label>
      <label>
        {t('assistantOverlay.settings.apiKey')}
        <input name="apiKey" dir="ltr" type="password" autoComplete="off" value={apiKey} onChange={(e) => setProviderField('apiKey', e.target.value)} />
      </label>
      <label className="assistant-check">
        <input
          type="checkbox"
          name="includeByDefault"
          checked={assistant.includeTerminalContext}
          onChange={(e) => {
            updateConfig({ assistant: { includeTerminalContext: e.target.checked } });
            useAssistantPanelStore.getState().setIncludeTerminalContext(e.target.checked);
          }}
        />
        {t('assistantOverlay.settings.includeByDefault')}
      </label>
      <IntegerField
        label={t('assistantOverlay.settings.contextLines')}
        name="contextLines"
        min={20}
        max={400}
        fallback={120}
        initial={assistant.contextLineLimit}
        onValue={(contextLineLimit) => updateConfig({ assistant: { contextLineLimit } })}
      />
      <label className="assistant-check">
        <input
          type="checkbox"
          name="agentMode"
          checked={assistant.agentModeEnabled}
          onChange={(e) => {
            updateConfig({ assistant: { agentModeEnabled: e.target.checked } });
            track('ai_agent_mode_toggled', { surface: SURFACE, featureKey: 'agenticMode', accessState: e.target.checked ? 'enabled' : 'disabled' });
          }}
        />
        {t('assistantOverlay.settings.agentMode')}
      </label>
      <IntegerField
        label={t('assistantOverlay.settings.maxSteps')}
        name="maxSteps"
        min={1}
        max={12}
        fallback={6}
        disabled={!assistant.agentModeEnabled}
        initial={assistant.agentModeMaxSteps}
        onValue={(agentModeMaxSteps) => updateConfig({ assistant: { agentModeMaxSteps } })}
      />
      <label className="assistant-check">
        <input
          type="checkbox"
          name="longerTask"
          disabled={!assistant.agentModeEnabled}
          checked={assistant.longerTaskModeEnabled}
          onChange={(e) => updateConfig({ assistant: { longerTaskModeEnabled: e.target.checked } })}
        />
        {t('assistantOverlay.settings.longerTask')}
      </label>
      <label className="assistant-check">
        <input type="checkbox" name="fullPermissions" checked={assistant.fullPermissionsMode} onChange={(e) => setFullPermissions(e.target.checked)} />
        {t('assistantOverlay.settings.fullPermissions')}
      </label>
      <p className="assistant-muted">{t('assistantOverlay.settings.noteModes')}</p>
      <p className="assistant-muted">{t('assistantOverlay.settings.noteProviders')}</p>
      {connectionStatus ? <p className="assistant-status" data-status="connection">{connectionStatus}</p> : null}
      {modelsStatus ? <p className="assistant-status" data-status="models">{modelsStatus}</p> : null}
    </section>
  );
}
