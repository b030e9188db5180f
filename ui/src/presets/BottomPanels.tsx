// The bottom panels under the terminal area: one resizable panel per visible entry of
// `layout.bottomPanels`; a "presets" entry shows a bottom preset bar with its title.

import { useEffect, useRef } from 'react';
import { Panel, Separator } from 'react-resizable-panels';
import type { BottomPanel } from '../config/types';
import { PresetBar } from './PresetBar';
import { sendLayoutSync } from '../terminal/layoutSync';
import { bottomPanelSize } from './presetLogic';

export const TERMINAL_SHARE_WITH_PANELS = 82;

export function visibleBottomPanels(panels: readonly BottomPanel[] | undefined): BottomPanel[] {
  return Array.isArray(panels) ? panels.filter((panel) => panel && panel.visible === true) : [];
}

/** The terminal area's first share of the height: 82 percent beside visible bottom panels, else all of it. */
export function terminalPanelShare(panels: readonly BottomPanel[] | undefined): number {
  return visibleBottomPanels(panels).length > 0 ? TERMINAL_SHARE_WITH_PANELS : 100;
}

/** Panels for the main window's vertical group, after its terminal panel. */
export function BottomPanels({ panels }: { panels: readonly BottomPanel[] | undefined }) {
  const visible = visibleBottomPanels(panels);
  // The terminals refit when a panel comes or goes.
  const shownCount = useRef(visible.length);
  useEffect(() => {
    if (shownCount.current === visible.length) return;
    shownCount.current = visible.length;
    sendLayoutSync('bottom panel visibility changed');
  }, [visible.length]);
  return (
    <>
      {visible.map((panel, index) => (
        <BottomPanelView key={panel.id || `bottom-${index}`} panel={panel} index={index} />
      ))}
    </>
  );
}

function BottomPanelView({ panel, index }: { panel: BottomPanel; index: number }) {
  const id = `bottom-panel-${panel.id || index}`;
  return (
    <>
      <Separator className="hm-bottom-panel-handle" />
      <Panel id={id} defaultSize={`${bottomPanelSize(panel.size)}%`} minSize="5%">
        <div className="hm-bottom-panel" data-panel-type={panel.type}>
          {panel.type === 'presets' ? <PresetBar variant="bottom" title={panel.title} collapsible /> : null}
        </div>
      </Panel>
    </>
  );
}
