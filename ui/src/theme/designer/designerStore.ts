// The "Vibe Code Themes" section's state: the brief and its sliders, the reference
// image, the candidates, model discovery and the 15-second preview. Window state only;
// the provider choice, model, temperature and the two switches live in the configuration.

import { create } from 'zustand';
import { loadAssistantModels, type ProviderCalls } from '../../services/providers';
import type { CompletionCall } from '../../services/completion';
import type { AppConfig, DeepPartial, ThemeDesignerSettings } from '../../config/types';
import { errorMessage } from '../../services/errors';
import { mapTerminalToBuiltInFont, mapTypographyToBuiltInFonts } from '../../config/fonts/mapping';
import { useConfigStore } from '../../stores/configStore';
import { ALL_THEME_APPLY_SECTIONS } from '../../config/themes/applyDefaultTheme';
import { applyThemeWithScope, fullThemeApplyScope, type ThemeApplyInput } from '../applyScope';
import { serializeThemeDocument, type CustomThemeFile } from '../../config/themes/documents';
import { HOUSE_THEME_IDS } from '../../config/themes/houseThemes';
import { configApplyActions, libraryFromTexts, themesPageIO, useThemesPageStore } from '../themesPageStore';
import { initialBrief, type ReferenceImage, type ScopeSwitch, type ThemeBrief } from './brief';
import { freeThemeId, type ThemeCandidate } from './candidate';
import { designerProvider, generateThemeCandidates } from './generate';

export const PREVIEW_MS = 15_000;
export const PREVIEW_TICK_MS = 250;
export const DISCOVERY_DELAY_MS = 350;
export const MAX_REFERENCE_IMAGE_BYTES = 6 * 1024 * 1024;

/** Outside calls the section makes; tests hand in their own. */
export interface DesignerDeps {
  complete?: CompletionCall;
  models?: ProviderCalls['models'];
}
let deps: DesignerDeps = {};
export function setDesignerDeps(next: DesignerDeps | null): void {
  deps = next ?? {};
}

interface PreviewState {
  name: string;
  endsAt: number;
  fields: { name: string; description: string };
}

export interface DesignerState {
  expanded: boolean;
  brief: ThemeBrief;
  candidates: ThemeCandidate[];
  generating: boolean;
  status: string;
  models: string[];
  loadingModels: boolean;
  modelStatus: string;
  lastModelLoadKey: string | null;
  preview: PreviewState | null;
  remainingSeconds: number;

  toggle(): void;
  setPrompt(prompt: string): void;
  setSlider(key: 'contrast' | 'colorfulness' | 'wildness' | 'gradientIntensity', value: number): void;
  setScope(key: ScopeSwitch, on: boolean): void;
  setDesigner(patch: Partial<ThemeDesignerSettings> | Record<string, unknown>): void;
  chooseProvider(id: string): void;
  addReferenceFile(file: File): Promise<void>;
  removeReferenceImage(): void;
  scheduleModelDiscovery(): void;
  cancelModelDiscovery(): void;
  refreshModels(): Promise<void>;
  generate(): Promise<void>;
  tryCandidate(candidate: ThemeCandidate): void;
  keepPreview(): void;
  revertPreview(): void;
  applyCandidate(candidate: ThemeCandidate): void;
  saveCandidate(candidate: ThemeCandidate): Promise<void>;
}

function initialState() {
  return {
    expanded: false,
    brief: initialBrief(),
    candidates: [] as ThemeCandidate[],
    generating: false,
    status: '',
    models: [] as string[],
    loadingModels: false,
    modelStatus: '',
    lastModelLoadKey: null as string | null,
    preview: null as PreviewState | null,
    remainingSeconds: 0,
  };
}

let previewTimer: ReturnType<typeof setTimeout> | null = null;
let tickTimer: ReturnType<typeof setInterval> | null = null;
let discoveryTimer: ReturnType<typeof setTimeout> | null = null;
let discoverySeq = 0;
let previewed: ThemeCandidate | null = null;

function clearPreviewTimers(): void {
  if (previewTimer) clearTimeout(previewTimer);
  if (tickTimer) clearInterval(tickTimer);
  previewTimer = null;
  tickTimer = null;
}

/** The configuration without a running preview: what generation and apply build on. */
function settledConfig(): AppConfig {
  const store = useConfigStore.getState();
  return store.internal.preview?.base ?? store.config;
}

function themeOf(candidate: ThemeCandidate) {
  const { mode, app, terminal, typography } = candidate.config.theme;
  return { mode, app, terminal, typography };
}

/**
 * The candidate as a theme apply of every section: the terminal takes its zone's font, and
 * with web fonts off every font becomes a built-in one, as for any other theme.
 */
function applyInputOf(candidate: ThemeCandidate): ThemeApplyInput {
  const { mode, app, terminal, typography } = candidate.config.theme;
  const { fontFamily, fontSize, fontWeight, googleFont } = typography.terminal;
  return {
    mode,
    app,
    terminal: { ...terminal, fontFamily, fontSize, fontWeight, googleFont },
    typography,
    effects: candidate.config.effects,
    activeBundlePresetId: null,
    activeCustomThemeId: null,
  };
}

function webFontsOn(): boolean {
  return useConfigStore.getState().config.features.googleFontsEnabled === true;
}

/** What a preview shows: the apply's theme, fonts mapped alike; the shader source is not compiled here, so it stays. */
function previewPatchOf(candidate: ThemeCandidate) {
  const input = applyInputOf(candidate);
  const fonts = webFontsOn();
  const terminal = fonts ? input.terminal! : mapTerminalToBuiltInFont(input.terminal!);
  const typography = fonts ? input.typography! : mapTypographyToBuiltInFonts(input.typography!);
  const { shaderLabFragmentShader: _unchecked, ...effects } = candidate.config.effects;
  return { theme: { mode: input.mode, app: input.app, terminal, typography }, effects };
}

const ALL_SECTIONS = [...ALL_THEME_APPLY_SECTIONS];

function isImageFile(file: File): boolean {
  if (file.type) return file.type.startsWith('image/');
  return /\.(png|jpe?g|gif|webp|bmp|svg|avif)$/i.test(file.name);
}

function readDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('')));
    reader.onerror = () => reject(reader.error ?? new Error(''));
    reader.readAsDataURL(file);
  });
}

function discoveryKey(config: AppConfig): { key: string | null; message: string | null } {
  const provider = designerProvider(config);
  if (!provider) return { key: null, message: 'Select a theme designer provider before loading models.' };
  if (!provider.endpoint || !provider.apiKey)
    return { key: null, message: 'Add an API key for the selected theme designer provider to auto-load model ids.' };
  return { key: `${provider.providerId}\n${provider.endpoint}\n${provider.apiKey}`, message: null };
}

export const useDesignerStore = create<DesignerState>()((set, get) => {
  const endPreviewState = () => {
    clearPreviewTimers();
    previewed = null;
    set({ preview: null, remainingSeconds: 0 });
  };

  /** Ends a running preview and puts back what it covered. */
  const revertRunning = (): boolean => {
    const running = get().preview;
    endPreviewState();
    const reverted = useConfigStore.getState().revertPreview();
    if (running && reverted) useThemesPageStore.setState(running.fields);
    return reverted;
  };

  const loadModels = async (auto: boolean) => {
    const config = useConfigStore.getState().config;
    const { key, message } = discoveryKey(config);
    if (!key) {
      set({ modelStatus: message ?? '' });
      return;
    }
    const provider = designerProvider(config)!;
    const seq = ++discoverySeq;
    set({ loadingModels: true });
    try {
      const calls = deps.models ? { complete: async () => ({ content: '', model: '' }), models: deps.models } : undefined;
      const result = await loadAssistantModels(provider, calls);
      if (seq !== discoverySeq) return;
      const endpoint = result.endpoint || provider.endpoint;
      const models = result.models;
      set({
        models,
        lastModelLoadKey: key,
        modelStatus: models.length
          ? `Loaded ${models.length} model ids from ${endpoint}. Resolved model: ${provider.model || 'provider default'}.`
          : auto
            ? `Checked ${endpoint}, but it did not return any model ids. Manual entry still works.`
            : `Checked ${endpoint}, but it did not return any model ids.`,
      });
    } catch (error) {
      if (seq !== discoverySeq) return;
      set({ models: [], modelStatus: errorMessage(error, 'Could not load model ids for the theme designer.') });
    } finally {
      if (seq === discoverySeq) set({ loadingModels: false });
    }
  };

  return {
    ...initialState(),

    toggle: () => set((s) => ({ expanded: !s.expanded })),
    setPrompt: (prompt) => set((s) => ({ brief: { ...s.brief, prompt } })),
    setSlider: (key, value) => set((s) => ({ brief: { ...s.brief, [key]: Math.round(value) } })),
    setScope: (key, on) => set((s) => ({ brief: { ...s.brief, scope: { ...s.brief.scope, [key]: on } } })),
    setDesigner: (patch) => useConfigStore.getState().updateConfig({ assistant: { themeDesigner: patch } }),
    chooseProvider: (id) => get().setDesigner({ providerId: id, model: '' }),

    async addReferenceFile(file) {
      if (!isImageFile(file)) {
        set({ status: 'Choose an image file for the reference input.' });
        return;
      }
      if (file.size > MAX_REFERENCE_IMAGE_BYTES) {
        set({ status: 'Reference images should stay under 6 MB for the first pass.' });
        return;
      }
      let dataUrl: string;
      try {
        dataUrl = await readDataUrl(file);
      } catch {
        set({ status: file.name ? `Could not read ${file.name}.` : 'Could not load the selected reference image.' });
        return;
      }
      const image: ReferenceImage = { name: file.name, mimeType: file.type || 'image/png', dataUrl };
      set((s) => ({
        brief: { ...s.brief, referenceImage: image },
        status: `Loaded reference image "${image.name}". It will be sent with the prompt while image input stays enabled.`,
      }));
      get().setDesigner({ supportsVision: true });
    },

    removeReferenceImage() {
      set((s) => ({ brief: { ...s.brief, referenceImage: null }, status: 'Removed the current reference image.' }));
    },

    scheduleModelDiscovery() {
      get().cancelModelDiscovery();
      const { key, message } = discoveryKey(useConfigStore.getState().config);
      if (!key) {
        set({ modelStatus: message ?? '' });
        return;
      }
      if (key === get().lastModelLoadKey) return;
      discoveryTimer = setTimeout(() => {
        discoveryTimer = null;
        void loadModels(true);
      }, DISCOVERY_DELAY_MS);
    },

    cancelModelDiscovery() {
      if (discoveryTimer) clearTimeout(discoveryTimer);
      discoveryTimer = null;
      discoverySeq += 1;
      if (get().loadingModels) set({ loadingModels: false });
    },

    async refreshModels() {
      get().cancelModelDiscovery();
      await loadModels(false);
    },

    async generate() {
      const { brief, generating } = get();
      if (generating) return;
      if (!brief.prompt.trim()) {
        set({ status: 'Describe the mood or workspace before generating themes.' });
        return;
      }
      const config = settledConfig();
      const vision = config.assistant.themeDesigner.supportsVision === true;
      if (brief.referenceImage && !vision) {
        set({ status: 'Enable image input for the selected model before sending the reference image.' });
        return;
      }
      set({ generating: true, status: '' });
      try {
        const candidates = await generateThemeCandidates(
          config,
          { ...brief, referenceImage: vision ? brief.referenceImage : null },
          { call: deps.complete },
        );
        set({
          candidates,
          status: `Generated ${candidates.length} candidates. Use Try 15s for an auto-reverting preview, or Apply Now to switch immediately.`,
        });
      } catch (error) {
        console.error('[harrowmint:themeDesigner] Generation failed:', error);
        set({ status: errorMessage(error, 'Could not generate vibe-coded themes.') });
      } finally {
        set({ generating: false });
      }
    },

    tryCandidate(candidate) {
      // A preview replacing another keeps the first one's base: nothing of it is saved.
      const running = get().preview;
      clearPreviewTimers();
      const fields = running?.fields ?? {
        name: useThemesPageStore.getState().name,
        description: useThemesPageStore.getState().description,
      };
      useConfigStore.getState().startPreview(previewPatchOf(candidate) as DeepPartial<AppConfig>);
      previewed = candidate;
      const endsAt = Date.now() + PREVIEW_MS;
      set({
        preview: { name: candidate.name, endsAt, fields },
        remainingSeconds: Math.ceil(PREVIEW_MS / 1000),
        status: `Previewing "${candidate.name}" for 15 seconds.`,
      });
      tickTimer = setInterval(() => {
        if (!useConfigStore.getState().isPreviewing()) {
          // Ended elsewhere (another edit, the footer, closing): the store already put it back.
          endPreviewState();
          return;
        }
        set({ remainingSeconds: Math.max(0, Math.ceil((endsAt - Date.now()) / 1000)) });
      }, PREVIEW_TICK_MS);
      previewTimer = setTimeout(() => {
        if (revertRunning()) set({ status: `Reverted temporary preview of "${candidate.name}" after 15 seconds.` });
      }, PREVIEW_MS);
    },

    keepPreview() {
      const candidate = previewed;
      if (!candidate || !get().preview) return;
      get().applyCandidate(candidate);
      set({ status: `Kept "${candidate.name}" as the current theme.` });
    },

    revertPreview() {
      revertRunning();
      set({ status: 'Reverted the temporary generated theme preview.' });
    },

    applyCandidate(candidate) {
      // The preview goes first, so no timer puts anything back later.
      revertRunning();
      applyThemeWithScope(applyInputOf(candidate), fullThemeApplyScope(), configApplyActions(), webFontsOn());
      const text = `Applied generated theme "${candidate.name}".`;
      useThemesPageStore.setState({ name: candidate.name, description: candidate.description, status: text });
      set({ status: text });
    },

    async saveCandidate(candidate) {
      revertRunning();
      const io = themesPageIO();
      try {
        // Ids of every saved theme, read now: a saved theme is never overwritten.
        const saved = libraryFromTexts(await io.listCustomThemes()).map((doc) => doc.metadata.id);
        const id = freeThemeId(candidate.id, new Set([...HOUSE_THEME_IDS, ...saved]));
        const now = new Date().toISOString();
        const doc: CustomThemeFile = {
          version: 1,
          metadata: { id, name: candidate.name, description: candidate.description, createdAt: now, updatedAt: now },
          theme: themeOf(candidate),
          effects: candidate.config.effects,
        };
        await io.saveCustomTheme(id, serializeThemeDocument(doc));
        await useThemesPageStore.getState().loadLibrary();
        useConfigStore.getState().updatePresetState({
          activeBundlePresetId: null,
          activeCustomThemeId: id,
          lastAppliedTarget: 'custom',
          lastAppliedSections: ALL_SECTIONS,
        });
        const text = `Saved generated theme "${candidate.name}" to your profile theme folder.`;
        useThemesPageStore.setState({ name: candidate.name, description: candidate.description, status: text });
        set({ status: text });
        io.track('theme_preset_saved', { surface: 'settings-window', themeId: id });
      } catch (error) {
        set({ status: errorMessage(error, 'Could not save the generated theme.') });
      }
    },
  };
});

/** Tests: back to a fresh section with no timers. */
export function resetDesignerStore(): void {
  clearPreviewTimers();
  if (discoveryTimer) clearTimeout(discoveryTimer);
  discoveryTimer = null;
  previewed = null;
  deps = {};
  useDesignerStore.setState(initialState());
}
