// The configuration document of one profile (config.json), section by section.

import type { LocalizationSettings } from '../i18n/locale';

export type { LocalizationMode, LocalizationSettings } from '../i18n/locale';

export type ThemeMode = 'system' | 'dark' | 'light';
export type GradientType = 'linear' | 'radial' | 'conic' | 'repeating-linear' | 'repeating-radial' | 'repeating-conic';
export type GradientRadialShape = 'circle' | 'ellipse';
export type GradientRadialPosition =
  | 'center'
  | 'top'
  | 'bottom'
  | 'left'
  | 'right'
  | 'top left'
  | 'top right'
  | 'bottom left'
  | 'bottom right';

export interface AnsiColors {
  black: string;
  red: string;
  green: string;
  yellow: string;
  blue: string;
  magenta: string;
  cyan: string;
  white: string;
  brightBlack: string;
  brightRed: string;
  brightGreen: string;
  brightYellow: string;
  brightBlue: string;
  brightMagenta: string;
  brightCyan: string;
  brightWhite: string;
}

export interface TerminalTheme {
  fontFamily: string;
  fontSize: number;
  fontWeight: number;
  fontWeightBold: number;
  googleFont: string;
  background: string;
  foreground: string;
  cursor: string;
  cursorAccent: string;
  selectionBackground: string;
  drawBoldTextInBrightColors: boolean;
  cursorBlink: boolean;
  useGradient: boolean;
  gradientAnimation: boolean;
  gradientType: GradientType;
  gradientColors: string[];
  gradientStart: string;
  gradientEnd: string;
  gradientColorC: string;
  gradientColorD: string;
  gradientAngle: number;
  gradientSpeed: number;
  gradientRadialShape: GradientRadialShape;
  gradientRadialPosition: GradientRadialPosition;
  ansiColors: AnsiColors;
}

export interface ShellChrome {
  background: string;
  backgroundSecondary: string;
  border: string;
  textMain: string;
  textDim: string;
  accent: string;
  accentHover: string;
  shadowColor: string;
}

export interface TabsChrome {
  background: string;
  idleBackground: string;
  activeBackground: string;
  hoverBackground: string;
  activeBorder: string;
  textActive: string;
  textIdle: string;
  height: number;
  paddingX: number;
  gap: number;
  radius: number;
}

/** The preset dock, the settings window and the AI Help window share one shape. */
export interface PanelChrome {
  background: string;
  headerBackground: string;
  buttonBackground: string;
  buttonHover: string;
  widthAccent: string;
  padding: number;
  itemGap: number;
}

export interface StatusBarChrome {
  background: string;
  text: string;
  accent: string;
  border: string;
  height: number;
}

export interface ControlsChrome {
  buttonRadius: number;
  buttonPaddingX: number;
  buttonPaddingY: number;
  inputRadius: number;
  inputBorder: string;
  inputBackground: string;
  focusRing: string;
}

export type PanelDensity = 'compact' | 'default' | 'spacious';

export interface LayoutChrome {
  shellPadding: number;
  panelDensity: PanelDensity;
  gapScale: number;
}

export interface AppChromeTheme {
  shell: ShellChrome;
  tabs: TabsChrome;
  presetDock: PanelChrome;
  settings: PanelChrome;
  assistant: PanelChrome;
  statusBar: StatusBarChrome;
  controls: ControlsChrome;
  layout: LayoutChrome;
}

export type TextTransform = 'none' | 'uppercase' | 'lowercase' | 'capitalize';

export interface TypographyZone {
  fontFamily: string;
  googleFont: string;
  fontSize: number;
  fontWeight: number;
  letterSpacing: number;
  textTransform: TextTransform;
}

export interface TerminalTypographyZone {
  fontFamily: string;
  googleFont: string;
  fontSize: number;
  fontWeight: number;
}

export interface TypographySettings {
  shell: TypographyZone;
  tabs: TypographyZone;
  presetDock: TypographyZone;
  settings: TypographyZone;
  assistant: TypographyZone;
  statusBar: TypographyZone;
  terminal: TerminalTypographyZone;
}

export type ThemeApplySection = 'app' | 'terminal' | 'fonts' | 'gradient' | 'effects';
export type ThemeApplyTarget = 'app' | 'terminal' | 'fonts' | 'effects' | 'both' | 'custom';

export interface ThemePresetState {
  activeAppPresetId: string | null;
  activeTerminalPresetId: string | null;
  activeBundlePresetId: string | null;
  activeCustomThemeId: string | null;
  lastAppliedTarget: ThemeApplyTarget | null;
  lastAppliedSections: ThemeApplySection[];
}

export interface ThemeSettings {
  mode: ThemeMode;
  terminal: TerminalTheme;
  app: AppChromeTheme;
  typography: TypographySettings;
  presetState: ThemePresetState;
}

export type ShaderLabPreviewScope = 'focused-pane' | 'all-visible-panes';

export interface EffectsSettings {
  staticEnabled: boolean;
  staticIntensity: number;
  staticDensity: number;
  staticAmplitude: number;
  staticOpacity: number;
  staticBrightness: number;
  scanlinesEnabled: boolean;
  scanlinesStrength: number;
  scanlinesPeriod: number;
  hsyncEnabled: boolean;
  hsyncShiftRange: number;
  hsyncWavePeriod: number;
  hsyncSpeed: number;
  hsyncUseGpu: boolean;
  hsyncDebugPanel: boolean;
  tvNoiseEnabled: boolean;
  tvNoiseAmount: number;
  simpleNoiseEnabled: boolean;
  simpleNoiseAmount: number;
  simpleNoiseResolution: number;
  simpleNoiseFps: number;
  simpleNoiseMinBrightness: number;
  simpleNoiseMaxBrightness: number;
  simpleNoiseIdleEnabled: boolean;
  simpleNoiseIdleAmount: number;
  simpleNoiseIdleDelaySeconds: number;
  simpleNoiseIdleRampSeconds: number;
  rowBandingEnabled: boolean;
  rowBandingColor: string;
  rowBandingOpacity: number;
  shaderLabEnabled: boolean;
  shaderLabPreset: string;
  shaderLabPreviewScope: ShaderLabPreviewScope;
  shaderLabStrength: number;
  shaderLabFragmentShader: string;
}

export type AssistantProviderKind = 'openrouter' | 'custom';

export interface IdleDetectionSettings {
  enabled: boolean;
  mode: 'text' | 'vision';
  providerId: string;
  model: string;
  visionProviderId: string;
  visionModel: string;
  visionIntervalSeconds: number;
  idleSeconds: number;
  contextLineLimit: number;
}

export interface ThemeDesignerSettings {
  enabled: boolean;
  providerId: string;
  model: string;
  supportsVision: boolean;
  selfCorrectionEnabled: boolean;
  temperature: number;
}

export interface NamedProvider {
  id: string;
  name: string;
  endpoint: string;
  apiKey: string;
  model: string;
}

export interface AssistantSettings {
  provider: AssistantProviderKind;
  endpoint: string;
  apiKey: string;
  model: string;
  temperature: number;
  includeTerminalContext: boolean;
  contextLineLimit: number;
  agentModeEnabled: boolean;
  agentModeMaxSteps: number;
  longerTaskModeEnabled: boolean;
  fullPermissionsMode: boolean;
  fullPermissionsWarningAcknowledged: boolean;
  idleDetection: IdleDetectionSettings;
  themeDesigner: ThemeDesignerSettings;
  namedProviders: NamedProvider[];
  activeProviderId: string;
  activeProfileId: string | null;
  savedProfiles: unknown[];
}

export interface PresetItem {
  label: string;
  command: string;
  /** When absent, Enter is sent exactly when the stored command ends with CR or LF. */
  sendEnter?: boolean;
}

export interface CustomShellProfile {
  id: string;
  label: string;
  command: string;
}

export interface WindowSettings {
  defaultCols: number;
  defaultRows: number;
  defaultShell: string;
  customShellProfiles: CustomShellProfile[];
}

export interface KeyboardSettings {
  shortcutPreset: 'platform-default' | 'terminal-friendly';
  pasteMode: 'auto' | 'direct' | 'bracketed';
  ignoreBracketedPasteMode: boolean;
}

export interface FeatureSettings {
  colorTestOnStartup: boolean;
  autocompleteSuggestions: boolean;
  analyticsEnabled: boolean;
  startupDisplayEnabled: boolean;
  allowAnyWebsiteInTabs: boolean;
  googleFontsEnabled: boolean;
  gpuAcceleration: boolean;
  debugLogging: boolean;
  assistantDebugPanel: boolean;
  secretVaultEnabled: boolean;
  secretVaultAutoLockMinutes: number;
  useLocalInsightsForTesting: boolean;
  terminalCloseAffordance: 'button' | 'context-menu';
  bootSplashDismissed: boolean;
}

export interface BottomPanel {
  id: string;
  /** "presets" shows a preset panel. */
  type: string;
  title: string;
  /** Percent of the height. */
  size: number;
  visible: boolean;
}

export interface LayoutSettings {
  leftPresetDockVisible: boolean;
  leftPresetDockWidth: number;
  leftSecretDockHeight: number;
  bottomPanels: BottomPanel[];
  leftPresetDockAutoHide: boolean;
  leftPresetDockAutoHideMs: number;
  leftPresetDockOpacity: number;
}

export interface PluginSettings {
  enabled: unknown[];
  installed: unknown[];
}

export interface AppConfig {
  localization: LocalizationSettings;
  theme: ThemeSettings;
  effects: EffectsSettings;
  assistant: AssistantSettings;
  presets: PresetItem[];
  sshPresets: PresetItem[];
  window: WindowSettings;
  keyboard: KeyboardSettings;
  features: FeatureSettings;
  layout: LayoutSettings;
  plugins: PluginSettings;
}

/** A partial configuration: any section or key may be left out, at any depth. */
export type DeepPartial<T> = T extends readonly unknown[]
  ? T
  : T extends object
    ? { [K in keyof T]?: DeepPartial<T[K]> }
    : T;
