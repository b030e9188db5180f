// The page's start: find out which window this is and mount that window's root view
// (each in a module of its own, loaded only where it is needed).

import type { ComponentType } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { isNativeHost } from '../bridge';
import { currentWindowLabel } from '../services/windows';
import { beginMainWindowSettingsLoad } from '../workspace/settingsLoad';
import { installTestHook } from './testHook';
import { WindowFrame, type ThemeProviderComponent } from './WindowFrame';
import './bootstrap.css';

export const PRODUCT_NAME = 'Harrowmint';
export const MISSING_ROOT_MESSAGE = 'Could not find the app root element.';

export type RootKind = 'main' | 'settings' | 'assistant';
/** A window's root view, and what it starts before its first render (optional). */
type RootModule = { default: ComponentType; start?: () => unknown };
export type RootLoaders = Record<RootKind, () => Promise<RootModule>>;

export const ROOT_LOADERS: RootLoaders = {
  main: () => import('../workspace/App'),
  settings: () => import('../settings/DetachedSettingsWindow'),
  assistant: () => import('../assistant/DetachedAssistantWindow'),
};

/** "assistant" and "settings" have their own views; every other label (and none) is the main window. */
export function rootKindForLabel(label: string | null): RootKind {
  return label === 'assistant' || label === 'settings' ? label : 'main';
}

export interface BootstrapOptions {
  document?: Document;
  window?: Window;
  windowLabel?: () => string | null;
  loaders?: Partial<RootLoaders>;
  ThemeProvider?: ThemeProviderComponent;
}

let globalHandlersInstalled = false;

function installGlobalHandlers(target: Window): void {
  if (globalHandlersInstalled) return;
  globalHandlersInstalled = true;
  target.addEventListener('error', (event) => {
    console.error('Global error:', event.error ?? event.message);
  });
  target.addEventListener('unhandledrejection', (event) => {
    console.error('Unhandled rejection:', event.reason);
  });
}

/** Mounts the window's root view; answers the React root, or null when start-up failed. */
export async function bootstrap(options: BootstrapOptions = {}): Promise<Root | null> {
  const doc = options.document ?? document;
  const win = options.window ?? window;
  try {
    installGlobalHandlers(win);
    doc.title = PRODUCT_NAME;
    let label: string | null;
    try {
      label = (options.windowLabel ?? currentWindowLabel)();
    } catch {
      label = null;
    }
    const kind = rootKindForLabel(label);
    const element = doc.getElementById('root');
    if (!element) throw new Error(MISSING_ROOT_MESSAGE);
    // Something to see while the window's own module loads; React replaces it.
    if (!element.hasChildNodes()) {
      const placeholder = doc.createElement('h1');
      placeholder.textContent = PRODUCT_NAME;
      element.appendChild(placeholder);
    }
    // The main window's settings load while its module still loads (the host answers meanwhile).
    if (kind === 'main' && isNativeHost()) beginMainWindowSettingsLoad();
    const rootModule = await { ...ROOT_LOADERS, ...options.loaders }[kind]();
    const View = rootModule.default;
    doc.documentElement.dataset.host = isNativeHost() ? 'native' : 'browser';
    installTestHook(label, win);
    void rootModule.start?.();
    const reactRoot = createRoot(element);
    reactRoot.render(
      <WindowFrame label={label ?? 'main'} ThemeProvider={options.ThemeProvider}>
        <View />
      </WindowFrame>,
    );
    return reactRoot;
  } catch (error) {
    console.error('Failed to bootstrap Harrowmint', error);
    return null;
  }
}
