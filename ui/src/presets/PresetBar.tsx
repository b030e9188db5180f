// One preset bar view for the three places presets show: the top bar, the left dock and
// the bottom panels. Each item is a button that types the preset and an actions menu.

import { useCallback, useRef, useState, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import type { PresetItem } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { runPreset, savePresetList } from './presetActions';
import { PresetDialog } from './PresetDialog';
import {
  draftFromPreset,
  emptyDraft,
  presetListKey,
  presetTooltip,
  withPresetSaved,
  withoutPreset,
  type PresetDraft,
  type PresetVariant,
} from './presetLogic';
import { useDismiss } from './useDismiss';
import './presets.css';

export interface PresetBarProps {
  variant: PresetVariant;
  title?: string;
  /** Shown as a header toggle; with `onCollapsedChange` the caller owns the state. */
  collapsible?: boolean;
  collapsed?: boolean;
  onCollapsedChange?(collapsed: boolean): void;
}

type DialogState = { mode: 'add'; index: null; initial: PresetDraft } | { mode: 'edit'; index: number; initial: PresetDraft };

export function PresetBar({ variant, title, collapsible = false, collapsed: collapsedProp, onCollapsedChange }: PresetBarProps) {
  const { t } = useTranslation();
  const presets = useConfigStore((s) => s.config[presetListKey(variant)]);
  const [dialog, setDialog] = useState<DialogState | null>(null);
  const [menuIndex, setMenuIndex] = useState<number | null>(null);
  const openItemRef = useRef<HTMLDivElement | null>(null);
  const closeMenu = useCallback(() => setMenuIndex(null), []);
  const [ownCollapsed, setOwnCollapsed] = useState(false);
  const collapsed = collapsedProp ?? ownCollapsed;
  const setCollapsed = (next: boolean) => (onCollapsedChange ? onCollapsedChange(next) : setOwnCollapsed(next));
  const closeDialog = useCallback(() => setDialog(null), []);

  const save = (list: PresetItem[]) => void savePresetList(variant, list);
  const edit = (index: number) => setDialog({ mode: 'edit', index, initial: draftFromPreset(presets[index]) });
  const showHeader = variant !== 'top' && (Boolean(title) || collapsible);

  return (
    <div className={`hm-preset-bar hm-preset-bar-${variant}`} data-variant={variant} data-collapsed={collapsed || undefined}>
      {showHeader ? (
        <div className="hm-preset-bar-header">
          {title ? <span className="hm-preset-bar-title">{title}</span> : null}
          {collapsible ? (
            <button
              type="button"
              className="hm-preset-bar-toggle"
              aria-label={collapsed ? t('presetBar.panel.show') : t('presetBar.panel.hide')}
              title={collapsed ? t('presetBar.panel.show') : t('presetBar.panel.hide')}
              onClick={() => setCollapsed(!collapsed)}
            >
              {collapsed ? '▸' : '▾'}
            </button>
          ) : null}
        </div>
      ) : null}
      {collapsed ? null : (
        <div className="hm-preset-items" role="toolbar">
          {presets.map((preset, index) => (
            <div className="hm-preset-item" key={`${index}:${preset.label}`} ref={menuIndex === index ? openItemRef : undefined}>
              <button type="button" className="hm-preset-run" title={presetTooltip(preset)} onClick={() => runPreset(variant, preset)}>
                {preset.label}
              </button>
              <button
                type="button"
                className="hm-preset-actions"
                aria-label={t('presetBar.actions.open', { label: preset.label })}
                aria-haspopup="menu"
                aria-expanded={menuIndex === index}
                onClick={() => setMenuIndex(menuIndex === index ? null : index)}
              >
                ⋮
              </button>
              {menuIndex === index ? (
                <PresetActionsMenu
                  itemRef={openItemRef}
                  onClose={closeMenu}
                  onRun={() => runPreset(variant, preset)}
                  onEdit={() => edit(index)}
                  onDelete={() => save(withoutPreset(presets, index))}
                />
              ) : null}
            </div>
          ))}
          <button
            type="button"
            className="hm-preset-add"
            aria-label={t('presetBar.add')}
            title={t('presetBar.add')}
            onClick={() => setDialog({ mode: 'add', index: null, initial: emptyDraft() })}
          >
            +
          </button>
        </div>
      )}
      {dialog ? (
        <PresetDialog
          mode={dialog.mode}
          initial={dialog.initial}
          onCancel={closeDialog}
          onSave={(preset) => {
            // The list as stored now: another bar may have changed it while the dialog was open.
            const current = useConfigStore.getState().config[presetListKey(variant)];
            save(withPresetSaved(current, dialog.index, preset));
            setDialog(null);
          }}
        />
      ) : null}
    </div>
  );
}

interface PresetActionsMenuProps {
  itemRef: RefObject<HTMLDivElement | null>;
  onClose(): void;
  onRun(): void;
  onEdit(): void;
  onDelete(): void;
}

function PresetActionsMenu({ itemRef, onClose, onRun, onEdit, onDelete }: PresetActionsMenuProps) {
  const { t } = useTranslation();

  // A press on the item's own actions button toggles the menu there, so only presses outside the item close it.
  useDismiss(itemRef, onClose);

  const item = (label: string, action: () => void, className?: string) => (
    <button
      type="button"
      role="menuitem"
      className={className}
      onClick={() => {
        onClose();
        action();
      }}
    >
      {label}
    </button>
  );

  return (
    <div className="hm-preset-menu" role="menu">
      {item(t('presetBar.actions.run'), onRun)}
      {item(t('presetBar.actions.edit'), onEdit)}
      <hr role="separator" />
      {item(t('presetBar.actions.delete'), onDelete, 'hm-danger')}
    </div>
  );
}
