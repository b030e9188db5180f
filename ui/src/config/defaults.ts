// The built-in defaults of every configuration key. A stored document falls
// back to these key by key; a fresh profile starts from them with the house
// theme applied (see newConfig.ts).

import { DEFAULT_SHADER_LAB_PRESET } from './shaders/presets';
import { deepCopy, deepFreeze } from '../lib/merge';
import { OPENROUTER_CHAT_COMPLETIONS_URL } from './serviceHosts';
import type { AppConfig, TypographyZone } from './types';

export const DEFAULT_TERMINAL_FONT_STACK =
  "'Recursive Mono Csl St Bundled', 'JetBrains Mono', 'Cascadia Code', 'Consolas', 'Courier New', monospace";

export const DEFAULT_INTERFACE_FONT_STACK = "'Segoe UI', Tahoma, Geneva, Verdana, sans-serif";

export const DEFAULT_PROVIDER_ID = 'default-openrouter';
export const DEFAULT_ASSISTANT_MODEL = 'openai/gpt-4.1-mini';

function interfaceZone(fontSize: number): TypographyZone {
  return {
    fontFamily: DEFAULT_INTERFACE_FONT_STACK,
    googleFont: '',
    fontSize,
    fontWeight: 400,
    letterSpacing: 0,
    textTransform: 'none',
  };
}

function buildDefaultConfig(): AppConfig {
  return {
    localization: {
      mode: 'system',
      manualLocale: 'en',
      firstRunLanguageConfirmed: false,
    },
    theme: {
      mode: 'system',
      terminal: {
        fontFamily: DEFAULT_TERMINAL_FONT_STACK,
        fontSize: 14,
        fontWeight: 300,
        fontWeightBold: 700,
        googleFont: '',
        background: '#1e1e1e',
        foreground: '#cccccc',
        cursor: '#ffffff',
        cursorAccent: '#000000',
        selectionBackground: '#264f78',
        drawBoldTextInBrightColors: true,
        cursorBlink: true,
        useGradient: false,
        gradientAnimation: false,
        gradientType: 'linear',
        gradientColors: [],
        gradientStart: '#1a1a2e',
        gradientEnd: '#16213e',
        gradientColorC: '#8a2be2',
        gradientColorD: '#ff1493',
        gradientAngle: 135,
        gradientSpeed: 12,
        gradientRadialShape: 'circle',
        gradientRadialPosition: 'center',
        ansiColors: {
          black: '#000000',
          red: '#cd3131',
          green: '#0dbc79',
          yellow: '#e5e510',
          blue: '#2472c8',
          magenta: '#bc3fbc',
          cyan: '#11a8cd',
          white: '#e5e5e5',
          brightBlack: '#666666',
          brightRed: '#f14c4c',
          brightGreen: '#23d18b',
          brightYellow: '#f5f543',
          brightBlue: '#3b8eea',
          brightMagenta: '#d670d6',
          brightCyan: '#29b8db',
          brightWhite: '#ffffff',
        },
      },
      app: {
        shell: {
          background: '#1e1e1e',
          backgroundSecondary: '#252526',
          border: '#3c3c3c',
          textMain: '#cccccc',
          textDim: '#858585',
          accent: '#007acc',
          accentHover: '#0098ff',
          shadowColor: 'rgba(0, 0, 0, 0.3)',
        },
        tabs: {
          background: '#252526',
          idleBackground: '#2d2d30',
          activeBackground: '#1e1e1e',
          hoverBackground: '#2a2d2e',
          activeBorder: '#007acc',
          textActive: '#cccccc',
          textIdle: '#858585',
          height: 36,
          paddingX: 10,
          gap: 4,
          radius: 4,
        },
        presetDock: {
          background: '#252526',
          headerBackground: '#2d2d30',
          buttonBackground: '#3c3c3c',
          buttonHover: '#4a4a4a',
          widthAccent: '#007acc',
          padding: 10,
          itemGap: 8,
        },
        settings: {
          background: '#252526',
          headerBackground: '#2d2d30',
          buttonBackground: '#3c3c3c',
          buttonHover: '#4a4a4a',
          widthAccent: '#007acc',
          padding: 16,
          itemGap: 12,
        },
        assistant: {
          background: '#1e1e1e',
          headerBackground: '#252526',
          buttonBackground: '#3c3c3c',
          buttonHover: '#4a4a4a',
          widthAccent: '#007acc',
          padding: 12,
          itemGap: 8,
        },
        statusBar: {
          background: '#007acc',
          text: '#ffffff',
          accent: '#0098ff',
          border: '#3c3c3c',
          height: 24,
        },
        controls: {
          buttonRadius: 4,
          buttonPaddingX: 16,
          buttonPaddingY: 8,
          inputRadius: 4,
          inputBorder: '#3c3c3c',
          inputBackground: '#3c3c3c',
          focusRing: 'rgba(0, 122, 204, 0.4)',
        },
        layout: {
          shellPadding: 0,
          panelDensity: 'default',
          gapScale: 1,
        },
      },
      typography: {
        shell: interfaceZone(13),
        tabs: interfaceZone(13),
        presetDock: interfaceZone(12),
        settings: interfaceZone(14),
        assistant: interfaceZone(13),
        statusBar: interfaceZone(12),
        terminal: {
          fontFamily: DEFAULT_TERMINAL_FONT_STACK,
          googleFont: '',
          fontSize: 14,
          fontWeight: 300,
        },
      },
      presetState: {
        activeAppPresetId: null,
        activeTerminalPresetId: null,
        activeBundlePresetId: null,
        activeCustomThemeId: null,
        lastAppliedTarget: null,
        lastAppliedSections: [],
      },
    },
    effects: {
      staticEnabled: false,
      staticIntensity: 50,
      staticDensity: 60,
      staticAmplitude: 55,
      staticOpacity: 18,
      staticBrightness: 42,
      scanlinesEnabled: false,
      scanlinesStrength: 28,
      scanlinesPeriod: 4,
      hsyncEnabled: false,
      hsyncShiftRange: 18,
      hsyncWavePeriod: 72,
      hsyncSpeed: 28,
      hsyncUseGpu: true,
      hsyncDebugPanel: false,
      tvNoiseEnabled: false,
      tvNoiseAmount: 36,
      simpleNoiseEnabled: false,
      simpleNoiseAmount: 24,
      simpleNoiseResolution: 50,
      simpleNoiseFps: 24,
      simpleNoiseMinBrightness: 32,
      simpleNoiseMaxBrightness: 68,
      simpleNoiseIdleEnabled: false,
      simpleNoiseIdleAmount: 50,
      simpleNoiseIdleDelaySeconds: 60,
      simpleNoiseIdleRampSeconds: 6,
      rowBandingEnabled: false,
      rowBandingColor: '#00ff44',
      rowBandingOpacity: 6,
      shaderLabEnabled: false,
      shaderLabPreset: DEFAULT_SHADER_LAB_PRESET.id,
      shaderLabPreviewScope: 'focused-pane',
      shaderLabStrength: 36,
      shaderLabFragmentShader: DEFAULT_SHADER_LAB_PRESET.fragmentShaderSource,
    },
    assistant: {
      provider: 'openrouter',
      endpoint: OPENROUTER_CHAT_COMPLETIONS_URL,
      apiKey: '',
      model: DEFAULT_ASSISTANT_MODEL,
      temperature: 0.2,
      includeTerminalContext: true,
      contextLineLimit: 120,
      agentModeEnabled: false,
      agentModeMaxSteps: 6,
      longerTaskModeEnabled: false,
      fullPermissionsMode: false,
      fullPermissionsWarningAcknowledged: false,
      idleDetection: {
        enabled: false,
        mode: 'text',
        providerId: DEFAULT_PROVIDER_ID,
        model: '',
        visionProviderId: DEFAULT_PROVIDER_ID,
        visionModel: '',
        visionIntervalSeconds: 60,
        idleSeconds: 90,
        contextLineLimit: 80,
      },
      themeDesigner: {
        enabled: true,
        providerId: DEFAULT_PROVIDER_ID,
        model: '',
        supportsVision: false,
        selfCorrectionEnabled: false,
        temperature: 0.6,
      },
      namedProviders: [
        {
          id: DEFAULT_PROVIDER_ID,
          name: 'OpenRouter',
          endpoint: OPENROUTER_CHAT_COMPLETIONS_URL,
          apiKey: '',
          model: DEFAULT_ASSISTANT_MODEL,
        },
      ],
      activeProviderId: DEFAULT_PROVIDER_ID,
      activeProfileId: null,
      savedProfiles: [],
    },
    // Commands of the shells this terminal runs: "clear" empties the screen,
    // "ls" lists the folder, "pwd" prints where the shell is.
    presets: [
      { label: 'Clear', command: 'clear', sendEnter: true },
      { label: 'Dir', command: 'ls', sendEnter: true },
      { label: 'Git Status', command: 'git status', sendEnter: true },
      { label: 'Git Log', command: 'git log --oneline -10', sendEnter: true },
      { label: 'PWD', command: 'pwd', sendEnter: true },
    ],
    sshPresets: [],
    window: {
      defaultCols: 120,
      defaultRows: 30,
      defaultShell: 'default',
      customShellProfiles: [],
    },
    keyboard: {
      shortcutPreset: 'platform-default',
      pasteMode: 'auto',
      ignoreBracketedPasteMode: false,
    },
    features: {
      colorTestOnStartup: true,
      autocompleteSuggestions: true,
      analyticsEnabled: true,
      startupDisplayEnabled: false,
      allowAnyWebsiteInTabs: true,
      googleFontsEnabled: false,
      gpuAcceleration: true,
      debugLogging: false,
      assistantDebugPanel: false,
      secretVaultEnabled: false,
      secretVaultAutoLockMinutes: 15,
      useLocalInsightsForTesting: false,
      terminalCloseAffordance: 'button',
      bootSplashDismissed: false,
    },
    layout: {
      leftPresetDockVisible: true,
      leftPresetDockWidth: 176,
      leftSecretDockHeight: 240,
      bottomPanels: [],
      leftPresetDockAutoHide: false,
      leftPresetDockAutoHideMs: 4000,
      leftPresetDockOpacity: 0.35,
    },
    plugins: {
      enabled: [],
      installed: [],
    },
  };
}

/** The built-in defaults, frozen; take `freshDefaultConfig()` for a copy to work on. */
export const defaultConfig: Readonly<AppConfig> = deepFreeze(buildDefaultConfig());

/** A deep, writable copy of the defaults. */
export function freshDefaultConfig(): AppConfig {
  return deepCopy(defaultConfig) as AppConfig;
}
