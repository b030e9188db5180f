import { describe, expect, it, vi } from 'vitest';

vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { INSTALL_GUIDE_URL } from '../config/serviceHosts';
import { CLIPBOARD_EMPTY, SELECT_TEXT_FIRST, handleMenuEvent, type MenuActionDeps } from './menuActions';

function fakeDeps(overrides: Partial<MenuActionDeps> = {}) {
  const calls: string[] = [];
  const record =
    (name: string) =>
    (...args: unknown[]) => {
      calls.push(args.length ? `${name}:${args.map((a) => (typeof a === 'string' ? a : JSON.stringify(a))).join(',')}` : name);
    };
  let clipboardText = 'from clipboard';
  let selection = 'selected';
  const deps: MenuActionDeps = {
    activeTabId: () => 'tab-1',
    addTab: async () => record('addTab')(),
    toggleSplit: async () => record('toggleSplit')(),
    openDisplayTab: (options) => {
      calls.push(`openDisplayTab:${options.key}:${options.content.launchUrl}:${options.focusOnOpen}`);
      return `display:${options.key}`;
    },
    panes: {
      copySelection: (tabId) => {
        calls.push(`copySelection:${tabId}`);
        return selection;
      },
      pasteText: async (tabId, text) => record('pasteText')(tabId, text),
      selectAll: record('selectAll'),
      clear: record('clear'),
    },
    clipboard: {
      readText: async () => clipboardText,
      writeText: async (text) => record('clipboard.write')(text),
    },
    zoomIn: record('zoomIn'),
    zoomOut: record('zoomOut'),
    zoomReset: record('zoomReset'),
    openSettings: async (page?: string) => record('openSettings')(page ?? '(default)'),
    openLink: async (url) => record('openLink')(url),
    notify: (color, message) => record('notify')(color, message),
    ...overrides,
  };
  return {
    deps,
    calls,
    setClipboard: (text: string) => (clipboardText = text),
    setSelection: (text: string) => (selection = text),
  };
}

describe('menu events', () => {
  it.each([
    ['new-tab', ['addTab']],
    ['copy', ['copySelection:tab-1', 'clipboard.write:selected']],
    ['paste', ['pasteText:tab-1,from clipboard']],
    ['select-all', ['selectAll:tab-1']],
    ['clear', ['clear:tab-1']],
    ['reset', ['clear:tab-1']],
    ['split-toggle', ['toggleSplit']],
    ['zoom-in', ['zoomIn']],
    ['zoom-out', ['zoomOut']],
    ['zoom-reset', ['zoomReset']],
    ['settings', ['openSettings:(default)']],
    ['language-region', ['openSettings:advanced']],
    ['privacy-metrics', ['openSettings:advanced']],
    ['install-ai-coding-tools', [`openDisplayTab:harrowmint-direct-vibe-guide:${INSTALL_GUIDE_URL}:true`]],
    ['cool-stuff-ai-openrouter', ['openLink:https://openrouter.ai/']],
    ['cool-stuff-ai-openai-sharing', ['openLink:https://platform.openai.com/settings/organization/data-controls/sharing']],
    ['about', []],
    ['no-such-item', []],
  ])('%s acts as its table row says', async (itemId, expected) => {
    const { deps, calls } = fakeDeps();
    await handleMenuEvent(itemId, deps);
    expect(calls).toEqual(expected);
  });

  it('items that need an active tab do nothing without one; the others still act', async () => {
    for (const itemId of ['copy', 'paste', 'select-all', 'clear', 'reset']) {
      const { deps, calls } = fakeDeps({ activeTabId: () => null });
      await handleMenuEvent(itemId, deps);
      expect(calls, itemId).toEqual([]);
    }
    const { deps, calls } = fakeDeps({ activeTabId: () => null });
    await handleMenuEvent('new-tab', deps);
    expect(calls).toEqual(['addTab']);
  });

  it('copy without a selection and paste of an empty clipboard tell the user and type nothing', async () => {
    const copy = fakeDeps();
    copy.setSelection('');
    await handleMenuEvent('copy', copy.deps);
    expect(copy.calls).toEqual(['copySelection:tab-1', `notify:yellow,${SELECT_TEXT_FIRST}`]);

    const paste = fakeDeps();
    paste.setClipboard('');
    await handleMenuEvent('paste', paste.deps);
    expect(paste.calls).toEqual([`notify:gray,${CLIPBOARD_EMPTY}`]);
  });

  it('a provider page that cannot be opened gives the red notification with its label', async () => {
    const { deps, calls } = fakeDeps({
      openLink: async () => {
        throw new Error('no opener');
      },
    });
    await handleMenuEvent('cool-stuff-ai-nvidia-build', deps);
    expect(calls).toEqual(['notify:red,Could not open NVIDIA Build.']);
  });

  it('the active tab is read when the event arrives', async () => {
    let active = 'tab-1';
    const { deps, calls } = fakeDeps({ activeTabId: () => active });
    await handleMenuEvent('clear', deps);
    active = 'tab-2';
    await handleMenuEvent('clear', deps);
    expect(calls).toEqual(['clear:tab-1', 'clear:tab-2']);
  });
});
