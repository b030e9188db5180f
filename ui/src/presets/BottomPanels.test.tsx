import { act, cleanup, render, screen } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { Group, Panel } from 'react-resizable-panels';
import { afterEach, describe, expect, it, vi } from 'vitest';

const syncs = vi.hoisted(() => [] as string[]);
vi.mock('../terminal/layoutSync', () => ({ sendLayoutSync: (reason: string) => syncs.push(reason) }));

import type { BottomPanel } from '../config/types';
import { createAppI18n } from '../i18n/instance';
import { installWorkspaceDomStubs } from '../workspace/testDom';
import { BottomPanels, terminalPanelShare } from './BottomPanels';

installWorkspaceDomStubs();
afterEach(cleanup);

const panel = (id: string, patch: Partial<BottomPanel> = {}): BottomPanel => ({ id, type: 'presets', title: id, size: 30, visible: true, ...patch });

function view(panels: BottomPanel[]) {
  return (
    <I18nextProvider i18n={createAppI18n()}>
      <Group orientation="vertical">
        <Panel id="terminal-panel" defaultSize={`${terminalPanelShare(panels)}%`}>
          terminals
        </Panel>
        <BottomPanels panels={panels} />
      </Group>
    </I18nextProvider>
  );
}

describe('bottom panels', () => {
  it('shows visible entries only: a presets entry as a titled preset bar, other types empty', () => {
    const { container } = render(view([panel('Build'), panel('Logs', { type: 'notes' }), panel('Hidden', { visible: false })]));
    expect(screen.getByText('Build')).toBeTruthy();
    expect(screen.queryByText('Hidden')).toBeNull();
    expect([...container.querySelectorAll('.hm-bottom-panel')].map((e) => [e.getAttribute('data-panel-type'), e.textContent !== ''])).toEqual([
      ['presets', true],
      ['notes', false],
    ]);
  });

  it('starts the terminal area at 82 percent beside panels, else 100, and refits when the count changes', () => {
    expect(terminalPanelShare([panel('a', { size: 5 })])).toBe(82);
    expect(terminalPanelShare([panel('a', { visible: false })])).toBe(100);
    expect(terminalPanelShare(undefined)).toBe(100);
    const { rerender } = render(view([panel('a')]));
    expect(syncs).toEqual([]);
    act(() => rerender(view([panel('a'), panel('b')])));
    act(() => rerender(view([panel('a', { title: 'renamed' }), panel('b')])));
    expect(syncs).toEqual(['bottom panel visibility changed']);
  });
});
