// Advanced: language, theme state, window defaults, shells, keyboard and paste, features,
// security, the secret vault, automation, privacy, terminal close control, profiles and
// the configuration path.

import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getConfigPathDisplay, getShellInfo, openExternalLink } from '../backend';
import type { ShellInfo } from '../backend/types';
import type { AppConfig } from '../config/types';
import { useAppLocalization } from '../i18n/AppLocalizationProvider';
import { languagePickerEntries, languagePickerValue, localizationForChoice, SYSTEM_LANGUAGE_CHOICE } from '../i18n/languageChoice';
import { localeLabel } from '../i18n/languages';
import {
  buildCliHelpCommand,
  buildCliInstructions,
  buildMcpSetupBlock,
  CONNECTION_FALLBACK,
  loadAutomationSetup,
  type AutomationSetup,
} from '../services/controlCliInstructions';
import { useFeatureAccess } from '../services/features';
import { runtimeSourceRows, useRuntimeConfigStore } from '../services/runtimeConfig';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { clipboard } from '../terminal/clipboard';
import { CheckField, Note, NumberField, Section, SelectField, Status, TextField } from './controls';
import { buildShellEntries, errorMessage } from './settingsLogic';
import { switchProfileFromSettings } from './settingsWindow';
import { useSettingsViewStore } from './viewStore';

export interface AdvancedPageIO {
  getShellInfo(): Promise<ShellInfo>;
  getConfigPath(): Promise<string>;
  loadAutomation(): Promise<AutomationSetup>;
  openFolder(path: string): Promise<void>;
  copy(text: string): Promise<void>;
}

const nativeIO: AdvancedPageIO = {
  getShellInfo: () => getShellInfo(),
  getConfigPath: () => getConfigPathDisplay(),
  loadAutomation: () => loadAutomationSetup(),
  openFolder: (path) => openExternalLink(path),
  copy: (text) => clipboard.writeText(text),
};
let io: AdvancedPageIO = nativeIO;

export function setAdvancedPageIO(next: Partial<AdvancedPageIO> | null): void {
  io = next ? { ...nativeIO, ...next } : nativeIO;
}

// Loaded once per window: the Advanced page may be left and shown again.
let shellInfoOnce: Promise<ShellInfo | null> | null = null;
let automationOnce: Promise<AutomationState> | null = null;

export function resetAdvancedPageCaches(): void {
  shellInfoOnce = null;
  automationOnce = null;
}

type AutomationState = { setup: AutomationSetup | null; error: string | null };

function loadAutomationState(): Promise<AutomationState> {
  return io.loadAutomation().then(
    (setup) => ({ setup, error: null }),
    (error: unknown) => ({ setup: null, error: errorMessage(error, CONNECTION_FALLBACK) }),
  );
}

/** The folder of a path: the path without its last component. */
export function parentFolder(path: string): string {
  const trimmed = path.replace(/\/+$/, '');
  const at = trimmed.lastIndexOf('/');
  return at > 0 ? trimmed.slice(0, at) : at === 0 ? '/' : trimmed;
}

function themeStateTexts(config: AppConfig): { active: string; last: string } {
  const preset = config.theme.presetState;
  const active = preset.activeCustomThemeId ? `custom:${preset.activeCustomThemeId}` : preset.activeBundlePresetId || '(None)';
  const sections = preset.lastAppliedSections ?? [];
  const last = sections.length ? sections.join(', ') : preset.lastAppliedTarget || '(None)';
  return { active, last };
}

function localTime(ms: number | undefined): string {
  if (typeof ms !== 'number' || !Number.isFinite(ms) || ms <= 0) return 'Unknown';
  const date = new Date(ms);
  return Number.isNaN(date.getTime()) ? 'Unknown' : date.toLocaleString();
}

function useLocalizationOrEnglish(): { systemLocaleLabel: string; locale: string } {
  try {
    return useAppLocalization();
  } catch {
    return { systemLocaleLabel: localeLabel('en'), locale: 'en' };
  }
}

function LanguageSection() {
  const { t } = useTranslation();
  const localization = useConfigStore((s) => s.config.localization);
  const { systemLocaleLabel, locale } = useLocalizationOrEnglish();
  const value = languagePickerValue(localization);
  return (
    <Section title={t('settings.localization.heading')}>
      <Note>{t('settings.localization.note')}</Note>
      <SelectField
        label={t('settings.localization.pickerLabel')}
        value={value}
        options={languagePickerEntries(t, systemLocaleLabel)}
        onChange={(choice) =>
          useConfigStore.getState().updateConfig({
            localization:
              choice === SYSTEM_LANGUAGE_CHOICE
                ? { mode: 'system', firstRunLanguageConfirmed: true }
                : { ...localizationForChoice(choice), firstRunLanguageConfirmed: true },
          })
        }
      />
      <Note>{t('settings.localization.current', { language: localeLabel(locale) })}</Note>
      <Note>{t('settings.localization.detected', { language: systemLocaleLabel })}</Note>
      <Note>{t('settings.localization.applyNote')}</Note>
    </Section>
  );
}

function ShellSection({ shellInfo }: { shellInfo: ShellInfo | null }) {
  const window = useConfigStore((s) => s.config.window);
  const { updateConfig } = useConfigStore.getState();
  const entries = buildShellEntries(shellInfo, window.customShellProfiles);
  const options = [{ value: 'default', label: `Automatic (${shellInfo ? shellInfo.defaultShell : 'system detected'})` }];
  if (window.defaultShell !== 'default' && !entries.some((e) => e.command === window.defaultShell)) {
    options.push({ value: window.defaultShell, label: `Saved shell (${window.defaultShell})` });
  }
  for (const entry of entries) options.push({ value: entry.command, label: entry.label });
  const profiles = window.customShellProfiles;
  const setProfiles = (next: typeof profiles, extra: Partial<AppConfig['window']> = {}) =>
    updateConfig({ window: { customShellProfiles: next, ...extra } });
  return (
    <>
      <Section title="Default Shell" note="This controls the shell used when a new terminal opens without an explicit shell choice.">
        <SelectField label="Default Shell" value={window.defaultShell} options={options} onChange={(v) => updateConfig({ window: { defaultShell: v } })} />
      </Section>
      <Section title="Custom Shell Profiles">
        <Note>
          Most terminals use a hybrid model: detect common shells from the system, then let you add your own entries on top. These custom profiles show up in the New
          Terminal menu and the default-shell picker.
        </Note>
        {profiles.map((profile, index) => (
          <div className="hm-settings-row" key={profile.id || index} data-shell-profile={profile.id}>
            <TextField
              label="Label"
              placeholder="MSYS2 UCRT64"
              value={profile.label}
              onChange={(v) => setProfiles(profiles.map((p, i) => (i === index ? { ...p, label: v } : p)))}
            />
            <TextField ltr label="Command" value={profile.command} onChange={(v) => setProfiles(profiles.map((p, i) => (i === index ? { ...p, command: v } : p)))} />
            <button
              type="button"
              onClick={() => {
                const rest = profiles.filter((_, i) => i !== index);
                const isDefault = profile.command.trim() !== '' && profile.command.trim() === window.defaultShell.trim();
                setProfiles(rest, isDefault ? { defaultShell: 'default' } : {});
              }}
            >
              Remove
            </button>
          </div>
        ))}
        <button type="button" onClick={() => setProfiles([...profiles, { id: globalThis.crypto.randomUUID(), label: '', command: '' }])}>
          Add Custom Shell
        </button>
        <Note>
          Custom profiles can be either a direct executable path or a full command line. That makes them useful for alternate shell installs, wrapper scripts, WSL
          distro launchers, VS developer prompts, or anything else the detector does not find yet.
        </Note>
      </Section>
    </>
  );
}

type Notice = { color: 'blue' | 'red'; text: string } | null;

function AutomationSection() {
  const [state, setState] = useState<AutomationState | null>(null);
  const [notice, setNotice] = useState<Notice>(null);
  useEffect(() => {
    let active = true;
    automationOnce ??= loadAutomationState();
    void automationOnce.then((s) => active && setState(s));
    return () => {
      active = false;
    };
  }, []);
  const refresh = () => {
    automationOnce = loadAutomationState();
    void automationOnce.then(setState);
  };
  const setup = state?.setup ?? null;
  const connection = setup?.connection ?? null;
  const paths = setup?.cliInstallInfo ?? null;
  const mcpPath = setup?.helperPath ?? null;
  const unknown = (v: string | null | undefined) => (v ? v : 'Unknown');
  const helpCommand = paths ? buildCliHelpCommand(paths.commandPath) : '';
  const instructions = connection && paths ? buildCliInstructions(connection, paths, mcpPath || 'Unavailable') : '';
  const mcpBlock = connection && mcpPath ? buildMcpSetupBlock(connection, mcpPath) : '';
  const errors = [...(setup?.errors ?? []), ...(state?.error ? [state.error] : [])].join(' ');
  const ready = !!connection && connection.ok !== false;
  const copy = async (what: string, text: string) => {
    try {
      await io.copy(text);
      setNotice({ color: 'blue', text: `${what} copied to the clipboard.` });
    } catch {
      setNotice({ color: 'red', text: `Could not copy ${what.toLowerCase()}.` });
    }
  };
  return (
    <Section title="Automation">
      <p>TLDR: copy the CLI help command below into Claude Code, Codex CLI, Gemini CLI, or another agent to let it control this running app.</p>
      <details>
        <summary>Automation setup details</summary>
        <ul className="hm-settings-note" data-testid="automation-details">
          <li>Transport: Local loopback HTTP only</li>
          <li>Status: {state === null ? 'Loading...' : ready ? 'Ready' : 'Unavailable'}</li>
          <li>Connected tabs: {connection ? connection.connectedTabs : 'Unknown'}</li>
          <li>Base URL: {unknown(connection?.baseUrl)}</li>
          <li>Token file: {unknown(connection?.infoPath)}</li>
          <li>CLI command: {state === null ? 'Loading...' : unknown(paths?.commandPath)}</li>
          <li>CLI help file: {unknown(paths?.instructionsPath)}</li>
          <li>MCP helper: {state === null ? 'Loading...' : unknown(mcpPath)}</li>
          <li>Last refreshed: {localTime(connection?.updatedAtMs)}</li>
          <li>This local control server powers harrowmintctl and future agent integrations. It listens on 127.0.0.1 only.</li>
          <li>If an agent gets lost, start with the CLI help command or the full instructions button below.</li>
          {errors ? <li>Last error: {errors}</li> : null}
        </ul>
      </details>
      <div className="hm-settings-row">
        <button type="button" onClick={refresh}>
          Refresh Automation Info
        </button>
        <button type="button" disabled={!paths} onClick={() => paths && void io.openFolder(parentFolder(paths.commandPath)).catch(() => undefined)}>
          Open ~/.harrowmint Folder
        </button>
        <button type="button" disabled={!helpCommand} onClick={() => void copy('CLI help command', helpCommand)}>
          Copy CLI Help Command
        </button>
        <button type="button" disabled={!instructions} onClick={() => void copy('CLI instructions', instructions)}>
          Copy CLI Instructions
        </button>
        <button type="button" disabled={!mcpBlock} onClick={() => void copy('MCP setup block', mcpBlock)}>
          Copy MCP Setup Block
        </button>
      </div>
      {notice ? (
        <p className={`hm-settings-notice ${notice.color}`} role="status">
          {notice.text}
        </p>
      ) : null}
      <label className="hm-settings-field">
        <span>CLI help command</span>
      </label>
      <textarea readOnly dir="ltr" aria-label="CLI help command" value={helpCommand} />
      <label className="hm-settings-field">
        <span>CLI instructions</span>
      </label>
      <textarea readOnly dir="ltr" aria-label="CLI instructions" value={instructions} />
      <label className="hm-settings-field">
        <span>MCP setup block (optional)</span>
      </label>
      <textarea readOnly dir="ltr" aria-label="MCP setup block (optional)" value={mcpBlock} />
    </Section>
  );
}

function ProfilesSection() {
  const profiles = useProfileStore();
  const [choice, setChoice] = useState('');
  const [name, setName] = useState('');
  const [switching, setSwitching] = useState(false);
  const message = useSettingsViewStore((s) => s.statuses.profile);
  const setMessage = (text: string) => useSettingsViewStore.getState().setStatus('profile', text);
  const selected = choice || profiles.activeProfile;
  const busy = profiles.isLoading || switching || profiles.isSwitching;
  const doSwitch = async () => {
    setSwitching(true);
    setMessage('');
    try {
      await switchProfileFromSettings(selected);
    } catch (error) {
      setMessage(errorMessage(error, 'Could not switch the profile.'));
    } finally {
      setSwitching(false);
    }
  };
  const create = async () => {
    setMessage('');
    try {
      const created = await profiles.createProfile(name.trim());
      setMessage(`Created profile ${created}.`);
      setChoice(created);
      setName('');
    } catch (error) {
      setMessage(errorMessage(error, 'Could not create the profile.'));
    }
  };
  return (
    <Section title="Profiles">
      <p>Active Profile: {profiles.activeProfile || 'default'}</p>
      <SelectField label="Profile" value={selected} disabled={busy} options={profiles.profiles.map((p) => ({ value: p, label: p }))} onChange={setChoice} />
      <button type="button" disabled={busy || !selected || selected === profiles.activeProfile} onClick={() => void doSwitch()}>
        {switching ? 'Switching...' : 'Switch Current Window'}
      </button>
      <Note>Switching saves the current profile config, closes live terminals, and reloads this window using the selected profile.</Note>
      <div className="hm-settings-row">
        <TextField label="Create Profile" placeholder="retro-lab" value={name} onChange={setName} />
        <button type="button" disabled={profiles.isCreating || !name.trim()} onClick={() => void create()}>
          {profiles.isCreating ? 'Creating...' : 'Create Profile'}
        </button>
      </div>
      <Status text={message} testId="profile-message" />
    </Section>
  );
}

export function AdvancedPage() {
  const config = useConfigStore((s) => s.config);
  const { updateConfig } = useConfigStore.getState();
  const quickSecrets = useFeatureAccess('quickSecrets').available;
  const activeProfile = useProfileStore((s) => s.activeProfile);
  const [shellInfo, setShellInfo] = useState<ShellInfo | null>(null);
  const [configPath, setConfigPath] = useState('Loading...');
  const runtimeConfig = useRuntimeConfigStore((s) => s.runtimeConfig);

  useEffect(() => {
    // This window resolves its own copy the first time the page is shown.
    const runtime = useRuntimeConfigStore.getState();
    if (!runtime.loaded && !runtime.isLoading) void runtime.refreshRuntimeConfig(false);
  }, []);

  useEffect(() => {
    let active = true;
    shellInfoOnce ??= io.getShellInfo().catch(() => null);
    void shellInfoOnce.then((info) => active && setShellInfo(info));
    return () => {
      active = false;
    };
  }, []);
  useEffect(() => {
    let active = true;
    void useProfileStore.getState().initialize().catch(() => undefined);
    io.getConfigPath().then(
      (path) => active && setConfigPath(path),
      () => active && setConfigPath('Unknown'),
    );
    return () => {
      active = false;
    };
  }, [activeProfile]);

  const features = config.features;
  const { active, last } = themeStateTexts(config);
  const setFeatures = (patch: Partial<AppConfig['features']>) => updateConfig({ features: patch });
  return (
    <div className="hm-settings-page" data-page="advanced">
      <LanguageSection />
      <Section title="Theme State">
        <p>Active Theme: {active}</p>
        <p>Last Applied: {last}</p>
      </Section>
      <Section title="Window" note="Applies to new tabs only">
        <NumberField label="Default Cols" min={40} max={400} value={config.window.defaultCols} rule={{ fallback: 120, integer: true }} onChange={(v) => updateConfig({ window: { defaultCols: v } })} />
        <NumberField label="Default Rows" min={10} max={200} value={config.window.defaultRows} rule={{ fallback: 30, integer: true }} onChange={(v) => updateConfig({ window: { defaultRows: v } })} />
      </Section>
      <ShellSection shellInfo={shellInfo} />
      <Section title="Keyboard and Clipboard">
        <SelectField
          label="Shortcut Preset"
          value={config.keyboard.shortcutPreset}
          options={[
            { value: 'platform-default', label: 'Platform Default (Ctrl or Command)' },
            { value: 'terminal-friendly', label: 'Terminal Friendly (Ctrl+Shift on Windows and Linux)' },
          ]}
          onChange={(v) => updateConfig({ keyboard: { shortcutPreset: v === 'terminal-friendly' ? 'terminal-friendly' : 'platform-default' } })}
        />
        <Note>On Linux both presets use Ctrl+Shift for copy and paste, so Ctrl+C and Ctrl+V reach the shell.</Note>
        <SelectField
          label="Paste Mode"
          value={config.keyboard.pasteMode}
          options={[
            { value: 'auto', label: 'Auto' },
            { value: 'direct', label: 'Direct text paste' },
            { value: 'bracketed', label: 'Bracketed paste' },
          ]}
          onChange={(v) => updateConfig({ keyboard: { pasteMode: v as AppConfig['keyboard']['pasteMode'] } })}
        />
        <CheckField
          label="Ignore bracketed paste mode requests from terminal apps"
          checked={config.keyboard.ignoreBracketedPasteMode}
          onChange={(v) => updateConfig({ keyboard: { ignoreBracketedPasteMode: v } })}
        />
        <Note>Auto paste currently prefers direct paste on Windows and bracketed paste on macOS and Linux.</Note>
        <Note>Turn on ignore bracketed paste mode if a shell or full-screen program keeps forcing paste behavior you do not want.</Note>
      </Section>
      <Section title="Features">
        <CheckField label="Enable GPU Acceleration" checked={features.gpuAcceleration} onChange={(v) => setFeatures({ gpuAcceleration: v })} />
        <CheckField label="Show Harrowmint boot animation" checked={!features.bootSplashDismissed} onChange={(v) => setFeatures({ bootSplashDismissed: !v })} />
        <Note>This controls the local animated logo splash. It is separate from the hosted startup display tab below.</Note>
        <CheckField label="Show Harrowmint startup display tab" checked={features.startupDisplayEnabled} onChange={(v) => setFeatures({ startupDisplayEnabled: v })} />
        <Note>
          On start-up Harrowmint can fetch a trusted display feed from the product site's /dsp/ path and open a read-only info tab for updates, announcements, guides or
          future voting pages.
        </Note>
        <Note>
          Anonymous usage analytics are enabled for the standard build. They send privacy-safe product usage events like tab creation, settings visits, theme applies,
          and AI Help usage, but not terminal contents, commands, clipboard contents, paths, or secrets.
        </Note>
        <Note>If you need a stricter enterprise or offline arrangement, send a message through the Feedback button to ask about that path.</Note>
      </Section>
      <Section title="Security">
        <CheckField label="Allow any website in tabs" checked={features.allowAnyWebsiteInTabs} onChange={(v) => setFeatures({ allowAnyWebsiteInTabs: v })} />
        <Note>
          While this is on, any http or https page loads inside a tab. While it is off, website tabs are limited to Harrowmint's own site (harrowmint.app, with or
          without www).
        </Note>
        <Note>Some sites still refuse iframe embedding with their own headers, so this setting removes Harrowmint's restriction but cannot override the remote site's policy.</Note>
      </Section>
      {quickSecrets ? (
        <Section title="Quick Secrets">
          <CheckField label="Enable Quick Secrets Vault" checked={features.secretVaultEnabled} onChange={(v) => setFeatures({ secretVaultEnabled: v })} />
          <Note>Shows or hides the encrypted secrets panel in the left dock. If you turn it off while unlocked, the vault is locked immediately.</Note>
          <NumberField
            label="Quick Secrets Auto-Lock"
            min={0}
            max={240}
            step={1}
            disabled={!features.secretVaultEnabled}
            value={features.secretVaultAutoLockMinutes}
            rule={{ fallback: 15, clamp: [0, 240] }}
            onChange={(v) => setFeatures({ secretVaultAutoLockMinutes: v })}
          />
          <Note>Set how many minutes the unlock code stays active after you open the vault. Use 0 to require manual locking only.</Note>
        </Section>
      ) : null}
      <AutomationSection />
      <Section title="Privacy and Feedback">
        <Note>Harrowmint sends anonymous usage metrics so you can tell what parts of the app are actually useful and what keeps breaking in the real world.</Note>
        <Note>Normal analytics do not send terminal contents, commands, clipboard text, file paths, or secrets.</Note>
        <Note>Use the Feedback button in the status bar to send a bug report, complaint, idea, or feature request with an optional reply email.</Note>
        <details>
          <summary>Runtime source details</summary>
          <ul className="hm-settings-note">
            {runtimeSourceRows(runtimeConfig).map((row) => (
              <li key={row}>{row}</li>
            ))}
          </ul>
        </details>
      </Section>
      <Section title="Terminal Close Control" note="Split layouts now prefer tab actions for closing so pane controls do not look like remove-from-layout buttons.">
        <SelectField
          label="Terminal Close Control"
          value={features.terminalCloseAffordance}
          options={[
            { value: 'button', label: 'Top-right button on each terminal' },
            { value: 'context-menu', label: 'Put Close terminal in the terminal right-click menu' },
          ]}
          onChange={(v) => setFeatures({ terminalCloseAffordance: v === 'context-menu' ? 'context-menu' : 'button' })}
        />
      </Section>
      <ProfilesSection />
      <Section title="Config Location">
        <p data-testid="config-path">{configPath}</p>
      </Section>
    </div>
  );
}
