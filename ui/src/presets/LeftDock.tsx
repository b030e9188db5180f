// The left dock: the SSH presets with the product's vertical word-mark and, when the vault
// is on, the vault panel under them. Collapsed it is a thin strip and a rail button.

import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { PRODUCT_LOGO_ALT, VERTICAL_WORDMARK_URL } from '../brand';
import { clampDockWidth, clampSecretDockHeight } from '../config';
import { isFeatureAvailable } from '../services/features';
import { useConfigStore } from '../stores/configStore';
import { startDockDrag } from './dockDrag';
import { PresetBar } from './PresetBar';
import {
  autoHideDelay,
  draggedDockWidth,
  draggedSecretDockHeight,
  logoScale,
  logoZoomSteps,
  LOGO_ZOOM_MAX_STEPS,
  LOGO_ZOOM_MIN_STEPS,
  restingOpacity,
} from './presetLogic';
import { registeredVaultPanel } from './vaultPanel';

// The logo's zoom lasts as long as the window: kept outside the view so a remount keeps it.
let logoSteps = 0;

/** Shows or hides the dock and saves the choice. */
export function setLeftDockVisible(visible: boolean): void {
  const store = useConfigStore.getState();
  store.updateConfig({ layout: { leftPresetDockVisible: visible } });
  void store.saveConfig();
}

export function toggleLeftDock(): void {
  setLeftDockVisible(!useConfigStore.getState().config.layout.leftPresetDockVisible);
}

export function LeftDock() {
  const { t } = useTranslation();
  const layout = useConfigStore((s) => s.config.layout);
  const vaultEnabled = useConfigStore((s) => s.config.features.secretVaultEnabled);
  const colors = useConfigStore((s) => s.config.theme.app.presetDock);
  const [steps, setSteps] = useState(logoSteps);
  const [awake, setAwake] = useState(true);
  const sleepTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stopDrag = useRef<(() => void) | null>(null);

  const expanded = layout.leftPresetDockVisible;
  const autoHide = layout.leftPresetDockAutoHide && expanded;
  const delay = autoHideDelay(layout.leftPresetDockAutoHideMs);

  const cancelSleep = () => {
    if (sleepTimer.current !== null) clearTimeout(sleepTimer.current);
    sleepTimer.current = null;
  };
  // Switching auto-hide on (or expanding with it on) starts the dock awake.
  useEffect(() => {
    setAwake(true);
    return cancelSleep;
  }, [autoHide]);
  useEffect(() => () => stopDrag.current?.(), []);

  const zoomLogo = (change: 1 | -1) => {
    logoSteps = logoZoomSteps(steps, change);
    setSteps(logoSteps);
  };

  const drag = (event: ReactPointerEvent, kind: 'width' | 'height') => {
    event.preventDefault();
    stopDrag.current?.();
    const current = useConfigStore.getState().config.layout;
    const startWidth = current.leftPresetDockWidth;
    const startHeight = current.leftSecretDockHeight;
    stopDrag.current = startDockDrag(event, kind === 'width' ? 'col-resize' : 'row-resize', {
      onMove: (dx, dy) =>
        useConfigStore
          .getState()
          .updateConfig({
            layout: kind === 'width' ? { leftPresetDockWidth: draggedDockWidth(startWidth, dx) } : { leftSecretDockHeight: draggedSecretDockHeight(startHeight, dy) },
          }),
      onEnd: () => {
        stopDrag.current = null;
        void useConfigStore.getState().saveConfig();
      },
    });
  };

  if (!expanded) {
    return (
      <div className="hm-left-dock hm-left-dock-collapsed" data-testid="left-dock">
        <div className="hm-left-dock-peek" aria-hidden="true" onClick={() => setLeftDockVisible(true)} />
        <div className="hm-left-dock-rail">
          <button type="button" aria-label={t('presetBar.dock.show')} title={t('presetBar.dock.show')} onClick={() => setLeftDockVisible(true)}>
            »
          </button>
        </div>
      </div>
    );
  }

  const VaultPanel = registeredVaultPanel();
  const showVault = isFeatureAvailable('quickSecrets') && vaultEnabled;
  return (
    <div
      className="hm-left-dock"
      data-testid="left-dock"
      data-awake={autoHide ? String(awake) : undefined}
      style={{
        width: clampDockWidth(layout.leftPresetDockWidth),
        opacity: autoHide && !awake ? restingOpacity(layout.leftPresetDockOpacity) : 1,
        background: colors.background,
      }}
      onPointerEnter={() => {
        cancelSleep();
        setAwake(true);
      }}
      onPointerLeave={() => {
        if (!autoHide) return;
        cancelSleep();
        sleepTimer.current = setTimeout(() => {
          sleepTimer.current = null;
          setAwake(false);
        }, delay);
      }}
    >
      <div className="hm-left-dock-primary">
        <PresetBar variant="left" collapsible collapsed={false} onCollapsedChange={() => setLeftDockVisible(false)} />
        <div className="hm-left-dock-logo">
          <img src={VERTICAL_WORDMARK_URL} alt={PRODUCT_LOGO_ALT} style={{ transform: `scale(${logoScale(steps)})` }} draggable={false} />
          <div className="hm-left-dock-logo-zoom">
            <button type="button" aria-label="Zoom logo out" disabled={steps <= LOGO_ZOOM_MIN_STEPS} onClick={() => zoomLogo(-1)}>
              −
            </button>
            <button type="button" aria-label="Zoom logo in" disabled={steps >= LOGO_ZOOM_MAX_STEPS} onClick={() => zoomLogo(1)}>
              +
            </button>
          </div>
        </div>
      </div>
      {showVault ? (
        <>
          <div className="hm-left-dock-section-handle" role="separator" aria-orientation="horizontal" onPointerDown={(e) => drag(e, 'height')} />
          <div className="hm-left-dock-secondary" style={{ height: clampSecretDockHeight(layout.leftSecretDockHeight) }}>
            {VaultPanel ? <VaultPanel /> : null}
          </div>
        </>
      ) : null}
      <div className="hm-left-dock-edge" role="separator" aria-orientation="vertical" onPointerDown={(e) => drag(e, 'width')} />
    </div>
  );
}

/** Resets the window-long logo zoom (tests). */
export function resetLogoZoom(): void {
  logoSteps = 0;
}
