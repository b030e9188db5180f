// AI Help: named providers, tuning, agent mode, stall recovery, the window's colours,
// the connection test and model discovery.

import { useEffect, useMemo, useRef, useState } from 'react';
import { applyNamedProvider, loadAssistantModels, updateProviderField, resolveProviderSlot, testAssistantConnection, type ProviderCalls } from '../services/providers';
import { PROVIDER_PRESETS } from '../config/serviceHosts';
import type { AssistantSettings } from '../config/types';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { CheckField, ColorField, Note, NumberField, Section, SelectField, Status, TextField } from './controls';
import {
  SETTINGS_SURFACE,
  addProvider,
  connectionStatusText,
  createDiscoveryScheduler,
  detectedModelList,
  editProvider,
  errorKind,
  errorMessage,
  removeProvider,
} from './settingsLogic';
import { useSettingsViewStore } from './viewStore';

const surface = SETTINGS_SURFACE;

let providerCalls: ProviderCalls | undefined;
/** Tests replace the native completion and model-list calls. */
export function setAssistantPageCalls(calls: ProviderCalls | undefined): void {
  providerCalls = calls;
}

function newId(): string {
  return globalThis.crypto.randomUUID();
}

function DetectedSelect({ label, models, onChoose }: { label: string; models: string[]; onChoose: (model: string) => void }) {
  return (
    <SelectField
      label={label}
      value=""
      options={[{ value: '', label: models.length ? 'Choose a discovered model...' : 'No discovered models yet' }, ...models.map((m) => ({ value: m, label: m }))]}
      onChange={(v) => v && onChoose(v)}
    />
  );
}

export function AssistantPage() {
  const assistant = useConfigStore((s) => s.config.assistant);
  const colors = useConfigStore((s) => s.config.theme.app.assistant);
  const debugPanel = useConfigStore((s) => s.config.features.assistantDebugPanel);
  const { updateConfig, updateAppTheme } = useConfigStore.getState();
  const view = useSettingsViewStore();
  const [discovered, setDiscovered] = useState<string[]>([]);
  const [idleModels, setIdleModels] = useState<string[]>([]);
  const [busy, setBusy] = useState<'test' | 'refresh' | 'idle' | null>(null);

  const setAssistant = (next: AssistantSettings) => updateConfig({ assistant: next });
  const patchAssistant = (patch: Partial<AssistantSettings>) => updateConfig({ assistant: patch });
  const idle = assistant.idleDetection;
  const patchIdle = (patch: Partial<AssistantSettings['idleDetection']>) => updateConfig({ assistant: { idleDetection: patch } });

  // Automatic discovery: 350 ms after the page shows or the endpoint, key or provider change.
  const scheduler = useMemo(
    () =>
      createDiscoveryScheduler(
        () => {
          const a = useConfigStore.getState().config.assistant;
          return loadAssistantModels(a, providerCalls);
        },
        (result) => {
          const { setStatus } = useSettingsViewStore.getState();
          if (result.ok) {
            setDiscovered(result.value.models);
            setStatus(
              'discovery',
              result.value.models.length
                ? `Loaded ${result.value.models.length} model ids from ${result.value.endpoint}`
                : `Checked ${result.value.endpoint}, but it did not return any model ids. Manual entry still works.`,
            );
          } else {
            setDiscovered([]);
            setStatus('discovery', errorMessage(result.error, 'Could not load model ids from the provider.'));
          }
        },
      ),
    [],
  );
  const firstRun = useRef(true);
  useEffect(() => {
    // The statuses speak of the settings they were made for.
    if (!firstRun.current) {
      view.setStatus('discovery', '');
      view.setStatus('connection', '');
    }
    firstRun.current = false;
  }, [assistant.apiKey, assistant.endpoint, assistant.model, assistant.provider]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    if (!assistant.endpoint.trim() || !assistant.apiKey.trim()) {
      scheduler.cancel();
      view.setStatus('discovery', 'Add an endpoint and API key to auto-load model ids from the provider.');
      return;
    }
    scheduler.schedule();
    return () => scheduler.cancel();
  }, [assistant.endpoint, assistant.apiKey, assistant.provider]); // eslint-disable-line react-hooks/exhaustive-deps

  const models = detectedModelList(assistant.model, discovered);
  // The active provider's model and `assistant.model` (only the latter when none is active).
  const setActiveModel = (model: string) => updateConfig(updateProviderField(useConfigStore.getState().config, 'model', model));

  const providerOptions = [{ value: '', label: '(None)' }, ...assistant.namedProviders.map((p) => ({ value: p.id, label: p.name || p.id }))];
  const resolvedModel = (id: string, override: string) => resolveProviderSlot(assistant, { providerId: id, modelOverride: override })?.model ?? '';
  const idlePlaceholder = (id: string) => resolvedModel(id, '') || 'Falls back to the selected provider model';
  const idleList = detectedModelList(idle.model, idleModels);

  const testConnection = async () => {
    const a = useConfigStore.getState().config.assistant;
    track('ai_connection_test_started', { surface, provider: a.provider, model: a.model });
    setBusy('test');
    try {
      const reply = await testAssistantConnection(a, providerCalls);
      view.setStatus('connection', connectionStatusText(reply.content ?? '', reply.model ?? ''));
      track('ai_connection_test_succeeded', { surface, provider: a.provider, model: reply.model || a.model, success: true });
    } catch (error) {
      view.setStatus('connection', errorMessage(error, 'Could not verify the AI provider connection.'));
      track('ai_connection_test_failed', { surface, provider: a.provider, model: a.model, success: false, errorKind: errorKind(error) });
    } finally {
      setBusy(null);
    }
  };

  const refreshModels = async () => {
    const a = useConfigStore.getState().config.assistant;
    track('ai_models_refresh_started', { surface, provider: a.provider, model: a.model });
    setBusy('refresh');
    try {
      const result = await loadAssistantModels(a, providerCalls);
      setDiscovered(result.models);
      view.setStatus(
        'connection',
        result.models.length
          ? `Loaded ${result.models.length} model ids from ${result.endpoint}`
          : `Checked ${result.endpoint}, but it did not return any model ids. Keeping the current model available for manual use.`,
      );
      track('ai_models_refresh_succeeded', { surface, provider: a.provider, model: a.model, success: true });
    } catch (error) {
      view.setStatus('connection', errorMessage(error, 'Could not load model ids from the provider.'));
      track('ai_models_refresh_failed', { surface, provider: a.provider, model: a.model, success: false, errorKind: errorKind(error) });
    } finally {
      setBusy(null);
    }
  };

  const loadIdleModels = async () => {
    const a = useConfigStore.getState().config.assistant;
    const slot = resolveProviderSlot(a, { providerId: a.idleDetection.providerId, modelOverride: a.idleDetection.model });
    if (!slot) {
      view.setStatus('idle', 'Select a stall recovery provider before loading models.');
      return;
    }
    setBusy('idle');
    try {
      const result = await loadAssistantModels(slot, providerCalls);
      setIdleModels(result.models);
      view.setStatus(
        'idle',
        result.models.length
          ? `Loaded ${result.models.length} model ids from ${result.endpoint}`
          : `Checked ${result.endpoint}, but it did not return any model ids.`,
      );
    } catch (error) {
      view.setStatus('idle', errorMessage(error, 'Could not load model ids for stall recovery.'));
    } finally {
      setBusy(null);
    }
  };

  return (
    <div className="hm-settings-page" data-page="assistant">
      <h2>AI Help</h2>
      <Section title="Providers">
        {assistant.namedProviders.map((provider) => {
          const active = provider.id === assistant.activeProviderId;
          const edit = (field: 'name' | 'endpoint' | 'apiKey' | 'model') => (value: string) =>
            setAssistant(editProvider(useConfigStore.getState().config, provider.id, field, value));
          return (
            <div className={`hm-settings-provider${active ? ' active' : ''}`} key={provider.id} data-provider-id={provider.id} data-active={active}>
              <button
                type="button"
                className="hm-settings-provider-dot"
                title="Select this provider"
                aria-label="Select this provider"
                aria-pressed={active}
                onClick={() => setAssistant(applyNamedProvider(useConfigStore.getState().config.assistant, provider))}
              >
                ●
              </button>
              <TextField label="Name" value={provider.name} onChange={edit('name')} />
              <TextField ltr label="Endpoint" value={provider.endpoint} placeholder="https://api.example.com/v1/chat/completions" onChange={edit('endpoint')} />
              <TextField ltr label="API Key" type="password" value={provider.apiKey} onChange={edit('apiKey')} />
              <TextField ltr label="Default model" value={provider.model} onChange={edit('model')} />
              <button
                type="button"
                title="Remove provider"
                aria-label="Remove provider"
                disabled={assistant.namedProviders.length <= 1}
                onClick={() => setAssistant(removeProvider(useConfigStore.getState().config.assistant, provider.id))}
              >
                ✕
              </button>
            </div>
          );
        })}
        <div className="hm-settings-row" aria-label="Add provider">
          <span>Add:</span>
          <button type="button" onClick={() => setAssistant(addProvider(assistant, { id: newId(), name: 'Custom', endpoint: '', apiKey: '', model: '' }))}>
            + Custom
          </button>
          {PROVIDER_PRESETS.map((preset) => (
            <button
              type="button"
              key={preset.name}
              onClick={() => setAssistant(addProvider(assistant, { id: newId(), name: preset.name, endpoint: preset.endpoint, apiKey: '', model: preset.model }))}
            >
              + {preset.name}
            </button>
          ))}
        </div>
        <TextField ltr label="Model (active)" value={assistant.model} list="hm-settings-models" onChange={setActiveModel} />
        <datalist id="hm-settings-models">
          {models.map((m) => (
            <option key={m} value={m} />
          ))}
        </datalist>
        <DetectedSelect label="Detected models" models={models} onChoose={setActiveModel} />
        <Note>
          Requests go through the native side, which makes the OpenAI-compatible HTTP call. The dot selects a provider. Every provider is OpenAI-compatible, with an
          endpoint ending in "/v1/chat/completions".
        </Note>
        <Status text={view.statuses.discovery} testId="discovery-status" />
      </Section>

      <Section title="Context and Response Tuning">
        <CheckField label="Include recent terminal output by default" checked={assistant.includeTerminalContext} onChange={(v) => patchAssistant({ includeTerminalContext: v })} />
        <NumberField label="Context lines" min={20} max={400} value={assistant.contextLineLimit} rule={{ fallback: 120, integer: true }} onChange={(v) => patchAssistant({ contextLineLimit: v })} />
        <NumberField label="Temperature" min={0} max={2} step={0.1} value={assistant.temperature} rule={{ fallback: 0 }} onChange={(v) => patchAssistant({ temperature: v })} />
        <CheckField
          label="Show AI debug panel in chat overlay"
          checked={debugPanel}
          onChange={(v) => {
            updateConfig({ features: { assistantDebugPanel: v } });
            track('ai_debug_panel_toggled', { surface, featureFlag: v ? 'enabled' : 'disabled' });
          }}
        />
      </Section>

      <Section title="Agent Mode">
        <CheckField
          label="Enable multi-step agent mode"
          checked={assistant.agentModeEnabled}
          onChange={(v) => {
            patchAssistant({ agentModeEnabled: v });
            track('ai_agent_mode_toggled', { surface, featureKey: 'agenticMode', accessState: v ? 'enabled' : 'disabled' });
          }}
        />
        <NumberField
          label="Max approved steps"
          min={1}
          max={12}
          value={assistant.agentModeMaxSteps}
          disabled={!assistant.agentModeEnabled}
          rule={{ fallback: 6, integer: true }}
          onChange={(v) => patchAssistant({ agentModeMaxSteps: v })}
        />
        <Note>Agent mode keeps AI Help in a short multi-turn loop, proposing one next runnable step at a time and waiting for review before each command.</Note>
        <Note>Agent mode is available in this build.</Note>
      </Section>

      <Section title="Stall Recovery">
        <CheckField label="Enable stall recovery globally" checked={idle.enabled} onChange={(v) => patchIdle({ enabled: v })} />
        <SelectField
          label="Mode"
          value={idle.mode}
          options={[
            { value: 'text', label: 'Recent terminal text' },
            { value: 'vision', label: 'Compare terminal screenshots' },
          ]}
          onChange={(v) => patchIdle({ mode: v === 'vision' ? 'vision' : 'text' })}
        />
        <SelectField label="Text provider" value={idle.providerId} options={providerOptions} onChange={(v) => patchIdle({ providerId: v, model: '' })} />
        <TextField ltr label="Text model override" value={idle.model} list="hm-settings-idle-models" placeholder={idlePlaceholder(idle.providerId)} onChange={(v) => patchIdle({ model: v })} />
        <datalist id="hm-settings-idle-models">
          {idleList.map((m) => (
            <option key={m} value={m} />
          ))}
        </datalist>
        <DetectedSelect label="Detected text models" models={idleList} onChoose={(m) => patchIdle({ model: m })} />
        <NumberField label="Idle seconds before checking" min={1} max={600} value={idle.idleSeconds} rule={{ fallback: 90, integer: true }} onChange={(v) => patchIdle({ idleSeconds: v })} />
        <NumberField label="Text context lines" min={20} max={400} value={idle.contextLineLimit} rule={{ fallback: 80, integer: true }} onChange={(v) => patchIdle({ contextLineLimit: v })} />
        {idle.mode === 'vision' ? (
          <>
            <SelectField label="Vision provider" value={idle.visionProviderId} options={providerOptions} onChange={(v) => patchIdle({ visionProviderId: v, visionModel: '' })} />
            <TextField ltr label="Vision model override" value={idle.visionModel} placeholder={idlePlaceholder(idle.visionProviderId)} onChange={(v) => patchIdle({ visionModel: v })} />
            <NumberField
              label="Seconds between screenshots"
              min={15}
              max={600}
              value={idle.visionIntervalSeconds}
              rule={{ fallback: 60, integer: true }}
              onChange={(v) => patchIdle({ visionIntervalSeconds: v })}
            />
          </>
        ) : null}
        <button type="button" disabled={busy !== null} onClick={() => void loadIdleModels()}>
          Load stall recovery models
        </button>
        <Status text={view.statuses.idle} testId="idle-status" />
        <Note>
          Stall recovery is meant specifically for unsticking coding agents. Enable it per tab from that tab's three-dot menu. If the model override is left blank, it
          falls back to the selected provider model and, when that provider is also the active AI Help provider, the last AI Help model selection.
        </Note>
        {idle.mode === 'vision' ? (
          <Note>
            Vision mode compares two terminal screenshots captured over time. If the vision request fails or the selected vision slot is not usable, Harrowmint falls
            back to the text stall recovery slot instead of doing nothing.
          </Note>
        ) : null}
      </Section>

      <Section title="AI Help Window Appearance" note="These colors now drive the detached AI Help window directly, so you can make it visually distinct from the main terminal.">
        <div className="hm-settings-grid">
          <ColorField label="Background" value={colors.background} onChange={(v) => updateAppTheme({ assistant: { background: v } })} />
          <ColorField label="Header" value={colors.headerBackground} onChange={(v) => updateAppTheme({ assistant: { headerBackground: v } })} />
          <ColorField label="Buttons" value={colors.buttonBackground} onChange={(v) => updateAppTheme({ assistant: { buttonBackground: v } })} />
          <ColorField label="Button Hover" value={colors.buttonHover} onChange={(v) => updateAppTheme({ assistant: { buttonHover: v } })} />
          <ColorField label="Accent" value={colors.widthAccent} onChange={(v) => updateAppTheme({ assistant: { widthAccent: v } })} />
        </div>
      </Section>

      <Section title="Connection Check and Model Discovery">
        <div className="hm-settings-row">
          <button type="button" disabled={busy !== null} onClick={() => void testConnection()}>
            Test AI provider connection
          </button>
          <button type="button" disabled={busy !== null} onClick={() => void refreshModels()}>
            Refresh model ids
          </button>
        </div>
        <Note>
          This sends a small live request with the current endpoint, key, and model so you can confirm the assistant is not using a placeholder path. Model discovery
          also tries the provider's /v1/models endpoint, while still letting you type any model id manually if discovery is not supported.
        </Note>
        <Status text={view.statuses.connection} testId="connection-status" />
      </Section>
    </div>
  );
}
