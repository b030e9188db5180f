import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(async () => undefined), writeToPty: vi.fn() }));
vi.mock('../backend', async (original) => ({ ...(await original<typeof import('../backend')>()), ...backend }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { installGuideDisplay } from '../services/displayTabs';
import { setLogForwarder } from '../reporting/logger';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { resetProfileStore, useProfileStore } from '../stores/profileStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { resetStartupDisplay, setStartupDisplayLoader, showStartupDisplay, watchProfileForStartupDisplay } from './startupDisplay';

const ws = () => useWorkspaceStore.getState();
let nextPty = 0;
let errors: string[] = [];

function enable(on: boolean) {
  const config = useConfigStore.getState().config;
  useConfigStore.setState({ config: { ...config, features: { ...config.features, startupDisplayEnabled: on } } });
}

beforeEach(() => {
  nextPty = 0;
  errors = [];
  backend.createPtyId.mockImplementation(async () => nextPty++);
  setLogForwarder(async (level, _scope, message) => {
    if (level === 'error') errors.push(message);
  });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
});

afterEach(() => {
  ws().resetTabs();
  resetStartupDisplay();
  setStartupDisplayLoader(null);
  resetConfigStore();
  resetProfileStore();
  setLogForwarder(null);
});

describe('start-up display', () => {
  it('opens once per profile without focus, and again for the next profile', async () => {
    const loader = vi.fn(async () => ({ ...installGuideDisplay(), key: 'notice', focusOnOpen: true }));
    setStartupDisplayLoader(loader);
    enable(true);
    const first = await ws().addTab();
    await showStartupDisplay();
    await showStartupDisplay();
    expect(loader).toHaveBeenCalledTimes(1);
    expect(ws().tabs.map((t) => t.id)).toEqual([first, 'display:notice']);
    expect(ws().activeTabId).toBe(first);

    const stop = watchProfileForStartupDisplay();
    useProfileStore.setState({ isSwitching: true, activeProfile: 'work' });
    expect(loader).toHaveBeenCalledTimes(1); // not during the switch
    useProfileStore.setState({ isSwitching: false });
    await vi.waitFor(() => expect(loader).toHaveBeenCalledTimes(2));
    stop();
  });

  it('shows nothing when switched off or without tabs, and logs a failing load', async () => {
    const loader = vi.fn(async () => {
      throw new Error('offline');
    });
    setStartupDisplayLoader(loader);
    enable(false);
    await ws().addTab();
    await showStartupDisplay();
    expect(loader).not.toHaveBeenCalled();
    enable(true);
    await showStartupDisplay();
    expect(loader).toHaveBeenCalledTimes(1);
    expect(errors).toEqual(['Failed to load startup display']);
    expect(ws().tabs).toHaveLength(1);
  });
});
