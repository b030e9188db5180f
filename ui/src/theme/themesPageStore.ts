// The Themes page's own state: the theme library of the active profile, the name
// and description fields, the status line, the apply-scope switches and the built-in
// preset library's search, selection and open groups. Window state only; the documents
// live in the profile's themes folder and the configuration records the last one applied.

import { create } from 'zustand';
import { getCustomThemesPathDisplay, listCustomThemes, openExternalLink, saveCustomTheme } from '../backend';
import type { ThemeApplySection } from '../config/types';
import { randomBundledFonts } from '../fonts/loading';
import { appI18n } from '../i18n/instance';
import { errorMessage } from '../services/errors';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import {
  applyThemeWithScope,
  fullThemeApplyScope,
  scopeFromLastApplied,
  type ThemeApplyActions,
  type ThemeApplyScope,
} from './applyScope';
import { buildThemeDocument, normalizeThemeDocument, readThemeDocument, serializeThemeDocument, type CustomThemeFile } from '../config/themes/documents';
import { HOUSE_THEMES, HOUSE_THEME_IDS } from '../config/themes/houseThemes';
import { applyBuiltInPreset } from './presets/apply';
import { initialExpandedGroups, presetGroupOf, type PresetGroupId } from './presets/catalogue';
import { checkedUpdateEffects } from '../shaders/shaderLabEditor';

export const LOADING_FOLDER_TEXT = 'Loading...';
export const THEME_FILE_TYPE = 'application/json';

/** What the page does outside itself; injectable for tests. */
export interface ThemesPageIO {
  listCustomThemes: () => Promise<string[]>;
  saveCustomTheme: (name: string, content: string) => Promise<unknown>;
  getCustomThemesPathDisplay: () => Promise<string>;
  openFolder: (path: string) => Promise<void>;
  download: (fileName: string, type: string, text: string) => void;
  track: (event: string, props: Record<string, unknown>) => void;
  random: () => number;
}

/** Offers a text as a download through the page's own download mechanism. */
export function downloadText(fileName: string, type: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = fileName;
  anchor.style.display = 'none';
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

const nativeIO: ThemesPageIO = {
  listCustomThemes,
  saveCustomTheme,
  getCustomThemesPathDisplay,
  openFolder: openExternalLink,
  download: downloadText,
  track: (event, props) => track(event, props),
  random: Math.random,
};

let io: ThemesPageIO = nativeIO;

/** The page's outside access as it stands (the theme designer saves through it too). */
export function themesPageIO(): ThemesPageIO {
  return io;
}

/** Replaces some of the page's outside access (null: all back to the native one). */
export function setThemesPageIO(next: Partial<ThemesPageIO> | null): void {
  io = next ? { ...io, ...next } : nativeIO;
}

const t = (key: string, options?: Record<string, unknown>) => appI18n().t(key, options) as string;
const collator = new Intl.Collator();

/** Valid documents of the listed texts, newest first. */
export function libraryFromTexts(texts: readonly string[]): CustomThemeFile[] {
  return texts
    .map((text) => readThemeDocument(text))
    .filter((doc): doc is CustomThemeFile => doc !== null)
    .sort((a, b) => collator.compare(String(b.metadata.updatedAt ?? ''), String(a.metadata.updatedAt ?? '')));
}

/** The house cards: every house theme, replaced by the profile's document of the same id. */
export function houseCards(library: readonly CustomThemeFile[]): CustomThemeFile[] {
  const byId = new Map(library.map((doc) => [doc.metadata.id, doc]));
  return HOUSE_THEMES.map((doc) => byId.get(doc.metadata.id) ?? doc);
}

/** The library documents that are not house themes. */
export function customCards(library: readonly CustomThemeFile[]): CustomThemeFile[] {
  return library.filter((doc) => !HOUSE_THEME_IDS.has(doc.metadata.id));
}

export interface ThemesPageState {
  library: CustomThemeFile[];
  loading: boolean;
  folderText: string;
  status: string;
  name: string;
  description: string;
  scope: ThemeApplyScope;
  selectedPresetId: string | null;
  presetSearch: string;
  expandedPresetGroups: Record<PresetGroupId, boolean>;

  open(): Promise<void>;
  loadLibrary(): Promise<void>;
  setName(name: string): void;
  setDescription(description: string): void;
  setScopeSection(section: ThemeApplySection, on: boolean): void;
  /** Selects a built-in preset (null: none) and opens its group. */
  selectPreset(id: string | null): void;
  setPresetSearch(text: string): void;
  togglePresetGroup(group: PresetGroupId): void;
  /** Applies a built-in preset with the scope; answers whether anything changed. */
  applyPreset(id: string): boolean;
  saveCurrentTheme(): Promise<void>;
  exportCurrentTheme(): void;
  importThemeText(text: string): Promise<void>;
  applyDocument(doc: CustomThemeFile): boolean;
  exportDocument(doc: CustomThemeFile): void;
  openFolder(): Promise<void>;
  randomizeBundledFonts(): void;
}

function initialState() {
  return {
    library: [] as CustomThemeFile[],
    loading: false,
    folderText: LOADING_FOLDER_TEXT,
    status: '',
    name: '',
    description: '',
    scope: fullThemeApplyScope(),
    selectedPresetId: null as string | null,
    presetSearch: '',
    expandedPresetGroups: initialExpandedGroups(),
  };
}

/** The configuration store's actions, for an apply with scope. */
export function configApplyActions(): ThemeApplyActions {
  const store = useConfigStore.getState();
  return {
    updateTheme: (patch) => store.updateTheme(patch),
    updateTerminalTheme: (patch) => store.updateTerminalTheme(patch),
    updateTerminalFontSettings: (patch) => store.updateTerminalFontSettings(patch),
    // A shader in the theme goes live only once it compiles.
    updateEffects: (patch) => void checkedUpdateEffects(patch),
    updatePresetState: (patch) => store.updatePresetState(patch),
  };
}

function existingByName(library: readonly CustomThemeFile[], name: string): CustomThemeFile | null {
  return library.find((doc) => doc.metadata.name === name) ?? null;
}

export const useThemesPageStore = create<ThemesPageState>()((set, get) => ({
  ...initialState(),

  async open() {
    const { lastAppliedSections, activeBundlePresetId } = useConfigStore.getState().config.theme.presetState;
    set({ scope: scopeFromLastApplied(lastAppliedSections), selectedPresetId: activeBundlePresetId ?? null });
    await get().loadLibrary();
  },

  async loadLibrary() {
    set({ loading: true });
    try {
      const [folderText, texts] = await Promise.all([io.getCustomThemesPathDisplay(), io.listCustomThemes()]);
      set({ folderText, library: libraryFromTexts(texts), loading: false });
    } catch (error) {
      set({ loading: false, status: errorMessage(error, t('settings.themes.status.loadFailed')) });
    }
  },

  setName: (name) => set({ name }),
  setDescription: (description) => set({ description }),
  setScopeSection: (section, on) => set((state) => ({ scope: { ...state.scope, [section]: on } })),
  selectPreset: (selectedPresetId) =>
    set((state) =>
      selectedPresetId === null
        ? { selectedPresetId }
        : { selectedPresetId, expandedPresetGroups: { ...state.expandedPresetGroups, [presetGroupOf(selectedPresetId)]: true } },
    ),
  setPresetSearch: (presetSearch) => set({ presetSearch }),
  togglePresetGroup: (group) =>
    set((state) => ({ expandedPresetGroups: { ...state.expandedPresetGroups, [group]: !state.expandedPresetGroups[group] } })),

  applyPreset(id) {
    const store = useConfigStore.getState();
    const applied = applyBuiltInPreset(id, get().scope, configApplyActions(), store.config.features.googleFontsEnabled === true);
    if (!applied) return false;
    get().selectPreset(id);
    io.track('theme_preset_applied', { surface: 'settings-window', themeId: id });
    return true;
  },

  async saveCurrentTheme() {
    const name = get().name.trim();
    if (!name) {
      set({ status: t('settings.themes.status.nameMissing') });
      return;
    }
    try {
      const doc = buildThemeDocument(name, get().description, useConfigStore.getState().config, existingByName(get().library, name));
      await io.saveCustomTheme(doc.metadata.id, serializeThemeDocument(doc));
      await get().loadLibrary();
      set({ status: t('settings.themes.status.saved', { name }) });
      io.track('theme_preset_saved', { surface: 'settings-window', themeId: doc.metadata.id });
    } catch (error) {
      set({ status: errorMessage(error, t('settings.themes.status.saveFailed')) });
    }
  },

  exportCurrentTheme() {
    const name = get().name.trim() || 'current-theme';
    const doc = buildThemeDocument(name, get().description, useConfigStore.getState().config, existingByName(get().library, name));
    io.download(`${doc.metadata.id}.json`, THEME_FILE_TYPE, serializeThemeDocument(doc));
    set({ status: t('settings.themes.status.exported', { name }) });
  },

  async importThemeText(text) {
    const doc = readThemeDocument(text);
    if (!doc) {
      set({ status: t('settings.themes.status.importInvalid') });
      return;
    }
    try {
      await io.saveCustomTheme(doc.metadata.id, serializeThemeDocument(doc));
      await get().loadLibrary();
      get().applyDocument(doc);
      set({ status: t('settings.themes.status.imported', { name: doc.metadata.name }) });
    } catch (error) {
      set({ status: errorMessage(error, t('settings.themes.status.importFailed')) });
    }
  },

  applyDocument(raw) {
    const doc = normalizeThemeDocument(raw);
    const store = useConfigStore.getState();
    const applied = applyThemeWithScope(
      {
        mode: doc.theme.mode,
        app: doc.theme.app,
        terminal: doc.theme.terminal,
        typography: doc.theme.typography,
        effects: doc.effects,
        activeBundlePresetId: null,
        activeCustomThemeId: doc.metadata.id,
      },
      get().scope,
      configApplyActions(),
      store.config.features.googleFontsEnabled === true,
    );
    if (!applied) return false;
    set({
      selectedPresetId: null,
      name: doc.metadata.name,
      description: doc.metadata.description ?? '',
      status: t('settings.themes.status.applied', { name: doc.metadata.name }),
    });
    io.track('theme_preset_applied', { surface: 'settings-window', themeId: doc.metadata.id });
    return true;
  },

  exportDocument(doc) {
    io.download(`${doc.metadata.id}.json`, THEME_FILE_TYPE, serializeThemeDocument(doc));
    set({ status: t('settings.themes.status.exported', { name: doc.metadata.name }) });
  },

  async openFolder() {
    const folder = get().folderText;
    if (folder === LOADING_FOLDER_TEXT) return;
    try {
      await io.openFolder(folder);
    } catch (error) {
      set({ status: errorMessage(error, t('settings.themes.status.openFailed')) });
    }
  },

  randomizeBundledFonts() {
    const store = useConfigStore.getState();
    const picks = randomBundledFonts(store.config.theme.typography, io.random);
    store.updateTypography(picks.typography);
    store.updateTerminalFontSettings(picks.terminal);
  },
}));

/** Tests: back to a fresh page. */
export function resetThemesPageStore(): void {
  useThemesPageStore.setState(initialState());
  io = nativeIO;
}
