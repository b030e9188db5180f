// The Themes page's "Built-In Themes" section: search, the four groups and the preset
// cards. Its texts are fixed English; state lives in the Themes page store.

import { Button, Stack, Text, TextInput, Title } from '@mantine/core';
import { memo, type KeyboardEvent } from 'react';
import { useThemesPageStore } from '../themesPageStore';
import { findBuiltInPreset, groupedPresets, type PresetGroupView } from './catalogue';
import type { BuiltInThemePreset } from './types';
import './presets.css';

export const BUILT_IN_THEMES_TEXT = {
  heading: 'Built-In Themes',
  searchLabel: 'Search Themes',
  searchPlaceholder: 'Filter by name, id, mood, or author',
  shown: (count: number) => `${count} themes shown`,
  selected: (name: string) => `Selected: ${name}`,
  noSelection: 'Select a theme to preview its group and apply it.',
  noMatch: 'No themes match that filter.',
  apply: 'Apply',
} as const;

const PresetCard = memo(function PresetCard({ preset, selected }: { preset: BuiltInThemePreset; selected: boolean }) {
  const select = () => useThemesPageStore.getState().selectPreset(preset.id);
  const onKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      select();
    }
  };
  return (
    <div
      className="hm-preset-card"
      data-testid="preset-card"
      data-preset-id={preset.id}
      data-selected={selected ? 'true' : 'false'}
      role="button"
      tabIndex={0}
      aria-pressed={selected}
      onClick={select}
      onKeyDown={onKey}
    >
      <div className="hm-preset-card-title">{preset.name}</div>
      <div className="hm-preset-card-meta">
        <span className="hm-preset-mood">{preset.mood}</span>
        {preset.author ? <span className="hm-preset-author">{preset.author}</span> : null}
      </div>
      <div className="hm-preset-card-description">{preset.description}</div>
      <Button
        size="xs"
        data-testid="preset-apply"
        onClick={(event) => {
          event.stopPropagation();
          useThemesPageStore.getState().applyPreset(preset.id);
        }}
      >
        {BUILT_IN_THEMES_TEXT.apply}
      </Button>
    </div>
  );
});

function GroupSection({ view, searching, selectedId }: { view: PresetGroupView; searching: boolean; selectedId: string | null }) {
  const { group, presets, expanded } = view;
  return (
    <section className="hm-preset-group" data-testid={`preset-group-${group.id}`} data-expanded={expanded ? 'true' : 'false'}>
      <button
        type="button"
        className="hm-preset-group-header"
        data-testid={`preset-group-toggle-${group.id}`}
        aria-expanded={expanded}
        disabled={searching}
        onClick={() => useThemesPageStore.getState().togglePresetGroup(group.id)}
      >
        <span className="hm-preset-group-label">{group.label}</span>
        <span className="hm-preset-group-count">{presets.length}</span>
        <span className="hm-preset-group-description">{group.description}</span>
        <span className="hm-preset-group-sign" aria-hidden="true">
          {expanded ? '-' : '+'}
        </span>
      </button>
      {expanded ? (
        <div className="hm-preset-cards">
          {presets.map((preset) => (
            <PresetCard key={preset.id} preset={preset} selected={preset.id === selectedId} />
          ))}
        </div>
      ) : null}
    </section>
  );
}

export function BuiltInThemesSection() {
  const search = useThemesPageStore((s) => s.presetSearch);
  const expandedGroups = useThemesPageStore((s) => s.expandedPresetGroups);
  const selectedId = useThemesPageStore((s) => s.selectedPresetId);
  const views = groupedPresets(search, expandedGroups);
  const count = views.reduce((sum, view) => sum + view.presets.length, 0);
  const searching = search.trim() !== '';
  const selected = selectedId ? findBuiltInPreset(selectedId) : undefined;
  return (
    <Stack gap={4} data-testid="builtin-themes">
      <Title order={4}>{BUILT_IN_THEMES_TEXT.heading}</Title>
      <TextInput
        data-testid="preset-search"
        label={BUILT_IN_THEMES_TEXT.searchLabel}
        placeholder={BUILT_IN_THEMES_TEXT.searchPlaceholder}
        value={search}
        onChange={(event) => useThemesPageStore.getState().setPresetSearch(event.currentTarget.value)}
      />
      <Text size="sm" data-testid="preset-count">
        {BUILT_IN_THEMES_TEXT.shown(count)}
      </Text>
      <Text size="sm" data-testid="preset-selected">
        {selected ? BUILT_IN_THEMES_TEXT.selected(selected.name) : BUILT_IN_THEMES_TEXT.noSelection}
      </Text>
      {views.length === 0 ? (
        <Text size="sm" data-testid="preset-no-match">
          {BUILT_IN_THEMES_TEXT.noMatch}
        </Text>
      ) : (
        views.map((view) => <GroupSection key={view.group.id} view={view} searching={searching} selectedId={selectedId} />)
      )}
    </Stack>
  );
}
