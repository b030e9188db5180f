import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { zoomTerminal, zoomedFontSize } from './zoom';

afterEach(() => resetConfigStore());

describe('terminal zoom', () => {
  it.each([
    ['in', 14, 15],
    ['in', 40, 40],
    ['out', 14, 13],
    ['out', 8, 8],
    ['reset', 20, 14],
    ['reset', 14, 14],
  ] as const)('%s from %d gives %d', (operation, from, to) => {
    expect(zoomedFontSize(operation, from)).toBe(to);
  });

  it('changes the configured size only when the result differs', () => {
    const update = vi.spyOn(useConfigStore.getState(), 'updateTerminalFontSettings');
    useConfigStore.setState({ config: { ...useConfigStore.getState().config, theme: { ...useConfigStore.getState().config.theme, terminal: { ...useConfigStore.getState().config.theme.terminal, fontSize: 40 } } } });
    expect(zoomTerminal('in')).toBe(40);
    expect(update).not.toHaveBeenCalled();
    expect(zoomTerminal('out')).toBe(39);
    expect(update).toHaveBeenCalledWith({ fontSize: 39 });
    expect(useConfigStore.getState().config.theme.terminal.fontSize).toBe(39);
  });
});
