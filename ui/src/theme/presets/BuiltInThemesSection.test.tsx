import { MantineProvider } from '@mantine/core';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../../config/defaults';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../../stores/configStore';
import { resetThemesPageStore, setThemesPageIO } from '../themesPageStore';
import { BuiltInThemesSection } from './BuiltInThemesSection';

const events: string[] = [];

beforeEach(() => {
  events.length = 0;
  resetConfigStore();
  setConfigStoreIO({ saveConfig: async () => undefined, listWindows: async () => [], emitTo: async () => undefined, windowLabel: () => null } as never);
  useConfigStore.setState({ config: freshDefaultConfig() });
  setThemesPageIO({ track: (event) => void events.push(event) });
  render(
    <MantineProvider>
      <BuiltInThemesSection />
    </MantineProvider>,
  );
});

afterEach(() => {
  cleanup();
  resetThemesPageStore();
  resetConfigStore();
});

const text = (id: string) => screen.getByTestId(id).textContent;
const cards = (group: string) => within(screen.getByTestId(`preset-group-${group}`)).queryAllByTestId('preset-card');
const search = (value: string) => fireEvent.change(screen.getByTestId('preset-search'), { target: { value } });

describe('the Built-In Themes section', () => {
  it('starts with the Gogh group folded and unfolds it from its header', () => {
    expect(text('preset-count')).toBe('428 themes shown');
    expect(text('preset-selected')).toBe('Select a theme to preview its group and apply it.');
    expect([cards('core').length, cards('v2').length, cards('v3').length, cards('v4').length]).toEqual([51, 8, 5, 0]);
    const toggle = screen.getByTestId('preset-group-toggle-v4');
    expect(toggle.textContent).toBe('v4 Gogh imports364MIT-licensed Gogh terminal themes converted into Harrowmint presets.+');
    fireEvent.click(toggle);
    expect(cards('v4')).toHaveLength(364);
    expect(screen.getByTestId('preset-group-toggle-v4').textContent?.endsWith('-')).toBe(true);
  });

  it('filters, opens the groups it shows, and says when nothing matches', () => {
    search('  WOMBAT ');
    expect(text('preset-count')).toBe('1 themes shown');
    expect(screen.queryByTestId('preset-group-core')).toBeNull();
    expect(cards('v4').map((card) => card.dataset.presetId)).toEqual(['v4-wombat']);
    search('zzzz');
    expect(text('preset-count')).toBe('0 themes shown');
    expect(text('preset-no-match')).toBe('No themes match that filter.');
  });

  it('selects a card by a click on it; its Apply button applies', () => {
    const card = cards('core').find((c) => c.dataset.presetId === 'amber-relay')!;
    fireEvent.click(card);
    expect(text('preset-selected')).toBe('Selected: Amber Relay');
    expect(card.dataset.selected).toBe('true');
    expect(events).toEqual([]);
    fireEvent.click(within(cards('core').find((c) => c.dataset.presetId === 'ice-station')!).getByTestId('preset-apply'));
    expect(text('preset-selected')).toBe('Selected: Ice Station');
    expect(useConfigStore.getState().config.theme.presetState.activeBundlePresetId).toBe('ice-station');
    expect(events).toEqual(['theme_preset_applied']);
  });
});
