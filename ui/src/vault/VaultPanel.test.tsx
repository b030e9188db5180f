import { webcrypto } from 'node:crypto';
import { act, configure, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(), writeToPty: vi.fn() }));
const usage = vi.hoisted(() => ({ track: vi.fn() }));
vi.mock('../backend', async (importOriginal) => ({ ...(await importOriginal<object>()), ...backend }));
vi.mock('../reporting/usage', () => usage);

import { createAppI18n } from '../i18n/instance';
import { registeredVaultPanel } from '../presets/vaultPanel';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { resetSecretVaultStore, setSecretVaultEnvironment, useSecretVaultStore } from './secretVaultStore';
import { VaultPanel } from '.';

// Waits and find queries give up after this: a guard against a wait that never ends, not a
// speed bound (a loaded machine renders these pages many times slower).
configure({ asyncUtilTimeout: 30_000 });

const vault = () => useSecretVaultStore.getState();

function setMinutes(minutes: number) {
  act(() => useConfigStore.getState().updateConfig({ features: { secretVaultAutoLockMinutes: minutes } }, { persist: false, broadcast: false }));
}

function renderPanel() {
  return render(
    <I18nextProvider i18n={createAppI18n()}>
      <VaultPanel />
    </I18nextProvider>,
  );
}

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });

beforeEach(() => {
  localStorage.clear();
  setSecretVaultEnvironment({ crypto: () => webcrypto as unknown as Crypto });
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  usage.track.mockClear();
  backend.writeToPty.mockReset();
  backend.createPtyId.mockResolvedValue(7);
});

afterEach(() => {
  cleanup();
  resetSecretVaultStore();
  useWorkspaceStore.getState().resetTabs();
  resetConfigStore();
});

describe('the Quick Secrets panel', () => {
  it('is the dock\'s registered panel, and sets a vault up only with two equal codes of six characters', async () => {
    expect(registeredVaultPanel()).toBe(VaultPanel);
    renderPanel();
    expect(usage.track).toHaveBeenCalledWith('panel_opened', { surface: 'secret-vault', panelName: 'secret-vault' });
    type('Choose unlock code', 'abc12');
    type('Confirm unlock code', 'abc12');
    expect(button('Create vault').disabled).toBe(true);
    type('Choose unlock code', 'abc123');
    expect(button('Create vault').disabled).toBe(true);
    fireEvent.keyDown(field('Confirm unlock code'), { key: 'Enter' });
    expect(screen.getByRole('alert').textContent).toBe('Unlock codes do not match yet.');
    type('Confirm unlock code', 'abc123');
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(button('Create vault'));
    await waitFor(() => expect(vault().status).toBe('unlocked'));
    expect(screen.getByText(/^No secrets saved yet\./)).toBeTruthy();
    expect(screen.getByText('Auto-lock 15m.')).toBeTruthy();
  });

  it('adds with Ctrl+Enter, shows the hints, pastes into the active tab and deletes', async () => {
    await vault().createVault('abc123');
    renderPanel();
    // Shown again: locked again.
    expect(vault().status).toBe('locked');
    type('Unlock code', 'abc123');
    fireEvent.click(button('Unlock vault'));
    await waitFor(() => expect(vault().status).toBe('unlocked'));
    type('Label', 'prod');
    type('Secret text', ' pw');
    fireEvent.click(screen.getByLabelText('Press Enter after pasting'));
    fireEvent.keyDown(field('Secret text'), { key: 'Enter', ctrlKey: true });
    await waitFor(() => expect(vault().entries).toHaveLength(1));
    expect(screen.queryByLabelText('Label')).toBeNull();
    fireEvent.click(button('Add secret'));
    type('Label', 'view');
    type('Secret text', 'ro');
    fireEvent.click(screen.getAllByRole('button', { name: 'Add secret' }).at(-1)!);
    await waitFor(() => expect(vault().entries).toHaveLength(2));

    const prod = button('prod paste + enter');
    expect([prod.disabled, button('view paste only').disabled]).toEqual([true, true]);
    await act(async () => void (await useWorkspaceStore.getState().addTab()));
    fireEvent.click(prod);
    await waitFor(() => expect(backend.writeToPty).toHaveBeenCalledWith(7, ' pw\r', { recordInput: false }));
    backend.writeToPty.mockRejectedValueOnce('PTY not found');
    fireEvent.click(button('view paste only'));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('PTY not found'));

    fireEvent.click(button('Delete secret view'));
    await waitFor(() => expect(vault().entries.map((e) => e.label)).toEqual(['prod']));
    fireEvent.click(button('Lock secret vault'));
    expect(vault().status).toBe('locked');
    expect(usage.track).toHaveBeenLastCalledWith('panel_toggled', { surface: 'secret-vault', panelName: 'secret-vault', featureFlag: 'locked' });
  });

  it('ends the locked note with the auto-lock label, shows store errors until typing, and locks when hidden', async () => {
    await vault().createVault('abc123');
    setMinutes(0);
    const { unmount } = renderPanel();
    expect(screen.getByText('Unlock the vault to paste a saved secret into the active terminal. Manual lock only.')).toBeTruthy();
    setMinutes(-1);
    expect(screen.getByText('Unlock the vault to paste a saved secret into the active terminal.')).toBeTruthy();
    type('Unlock code', 'abc124');
    fireEvent.click(button('Unlock vault'));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('That PIN did not unlock the secret vault.'));
    type('Unlock code', 'a');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(vault().error).toBeNull();

    setMinutes(5);
    await act(() => vault().unlockVault('abc123'));
    const expiry = vault().autoLockExpiresAt!;
    await new Promise((r) => setTimeout(r, 5));
    setMinutes(6);
    expect(vault().autoLockExpiresAt).toBeGreaterThan(expiry);
    unmount();
    expect(vault().status).toBe('locked');
  });
});
