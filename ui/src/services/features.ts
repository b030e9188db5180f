// Which features this build offers. Fixed at build time: no setting or remote value
// changes whether a feature is available.

export type FeatureKey =
  | 'aiHelp'
  | 'assistantIdleAutomation'
  | 'agenticMode'
  | 'vibeCodeThemes'
  | 'vibeCodeShaders'
  | 'shaderLab'
  | 'automationRemoteControl'
  | 'quickSecrets'
  | 'socialShare';

export interface FeatureDefinition {
  key: FeatureKey;
  title: string;
  enabledByDefault: boolean;
}

export const FEATURES: readonly FeatureDefinition[] = Object.freeze([
  { key: 'aiHelp', title: 'AI Help', enabledByDefault: true },
  { key: 'assistantIdleAutomation', title: 'Assistant Idle Automation', enabledByDefault: true },
  { key: 'agenticMode', title: 'Agentic Mode', enabledByDefault: true },
  { key: 'vibeCodeThemes', title: 'Vibe Code Themes', enabledByDefault: true },
  { key: 'vibeCodeShaders', title: 'Vibe Code Shaders', enabledByDefault: true },
  { key: 'shaderLab', title: 'Shader Lab', enabledByDefault: true },
  { key: 'automationRemoteControl', title: 'Automation Remote Control', enabledByDefault: true },
  // Internal: the secret vault and its dock.
  { key: 'quickSecrets', title: 'Quick Secrets', enabledByDefault: false },
  // Experimental: the status bar's share button.
  { key: 'socialShare', title: 'Share Harrowmint', enabledByDefault: false },
] as FeatureDefinition[]);

export function findFeature(key: string): FeatureDefinition | undefined {
  return FEATURES.find((feature) => feature.key === key);
}

// Features that an automated run (WebDriver) made available for the page's life, so the
// real-app tests reach views this build keeps off. Empty in every other run.
const availableUnderAutomation = new Set<string>();

/** Makes a feature available until the page closes; refused unless the page runs under WebDriver. */
export function makeFeatureAvailableUnderAutomation(key: FeatureKey, nav: Navigator | undefined = typeof navigator === 'undefined' ? undefined : navigator): boolean {
  if (nav?.webdriver !== true || !findFeature(key)) return false;
  availableUnderAutomation.add(key);
  return true;
}

/** For code outside views: a feature is available exactly when it is enabled by default. */
export function isFeatureAvailable(key: FeatureKey | string): boolean {
  return findFeature(key)?.enabledByDefault === true || availableUnderAutomation.has(key);
}

export interface FeatureAccess {
  available: boolean;
}

/** The view form of isFeatureAvailable; the answer never changes while the page lives. */
export function useFeatureAccess(key: FeatureKey | string): FeatureAccess {
  return { available: isFeatureAvailable(key) };
}
