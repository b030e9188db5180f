// The settings window's Themes page: the house theme cards, the custom theme
// library, the apply scope, the built-in presets and the theme designer. State lives in the Themes page store.

import { Badge, Button, Card, Group, Stack, Switch, Text, TextInput, Title } from '@mantine/core';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { ThemeApplySection } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { ALL_THEME_APPLY_SECTIONS } from '../config/themes/applyDefaultTheme';
import type { CustomThemeFile } from '../config/themes/documents';
import { VibeThemesSection } from './designer/VibeThemesSection';
import { BuiltInThemesSection } from './presets/BuiltInThemesSection';
import { LOADING_FOLDER_TEXT, customCards, houseCards, useThemesPageStore } from './themesPageStore';

function ThemeCard({ doc, kind }: { doc: CustomThemeFile; kind: 'house' | 'library' }) {
  const { t } = useTranslation();
  const selected = useConfigStore((s) => s.config.theme.presetState.activeCustomThemeId === doc.metadata.id);
  const { applyDocument, exportDocument } = useThemesPageStore.getState();
  const fallback = kind === 'house' ? t('settings.themes.house.fallbackDescription') : t('settings.themes.library.fallbackDescription');
  return (
    <Card withBorder padding="sm" data-theme-id={doc.metadata.id} data-selected={selected ? 'true' : 'false'}>
      <Group justify="space-between">
        <Text fw={600}>{doc.metadata.name}</Text>
        <Badge variant="light">{kind === 'house' ? t('settings.themes.house.label') : t('settings.themes.library.label')}</Badge>
      </Group>
      <Text size="sm">{doc.metadata.description || fallback}</Text>
      <Text size="xs" c="dimmed">
        {String(doc.metadata.updatedAt ?? '').slice(0, 10)}
      </Text>
      <Group gap="xs" mt={4}>
        <Button size="xs" data-action="apply" onClick={() => applyDocument(doc)}>
          {t('settings.themes.card.apply')}
        </Button>
        <Button size="xs" data-action="export" onClick={() => exportDocument(doc)}>
          {t('settings.themes.card.export')}
        </Button>
      </Group>
    </Card>
  );
}

const SCOPE_LABEL_KEYS: Record<ThemeApplySection, string> = {
  app: 'settings.themes.scope.app',
  terminal: 'settings.themes.scope.terminal',
  fonts: 'settings.themes.scope.fonts',
  gradient: 'settings.themes.scope.gradient',
  effects: 'settings.themes.scope.effects',
};

export function ThemesPage() {
  const { t } = useTranslation();
  const state = useThemesPageStore();
  const fileInput = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    void useThemesPageStore.getState().open();
  }, []);

  const onFile = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared after every choice, so the same file can be chosen again.
    input.value = '';
    if (!file) return;
    try {
      await useThemesPageStore.getState().importThemeText(await file.text());
    } catch {
      useThemesPageStore.setState({ status: t('settings.themes.status.importFailed') });
    }
  };

  const custom = customCards(state.library);
  return (
    <Stack gap="md" className="hm-themes-page" data-testid="themes-page">
      <Stack gap={4}>
        <Title order={4}>{t('settings.themes.house.heading')}</Title>
        <Text size="sm" c="dimmed">
          {t('settings.themes.house.note')}
        </Text>
        <div className="hm-theme-cards" data-testid="house-theme-cards">
          {houseCards(state.library).map((doc) => (
            <ThemeCard key={doc.metadata.id} doc={doc} kind="house" />
          ))}
        </div>
      </Stack>

      <Stack gap={4}>
        <Title order={4}>{t('settings.themes.library.heading')}</Title>
        <Text size="sm" c="dimmed">
          {t('settings.themes.library.note')}
        </Text>
        <TextInput
          data-testid="theme-name"
          label={t('settings.themes.library.nameLabel')}
          placeholder={t('settings.themes.library.namePlaceholder')}
          value={state.name}
          onChange={(event) => state.setName(event.currentTarget.value)}
        />
        <TextInput
          data-testid="theme-description"
          label={t('settings.themes.library.descriptionLabel')}
          placeholder={t('settings.themes.library.descriptionPlaceholder')}
          value={state.description}
          onChange={(event) => state.setDescription(event.currentTarget.value)}
        />
        <Group gap="xs">
          <Button data-testid="theme-save" onClick={() => void state.saveCurrentTheme()}>
            {t('settings.themes.library.save')}
          </Button>
          <Button data-testid="theme-export" onClick={() => state.exportCurrentTheme()}>
            {t('settings.themes.library.export')}
          </Button>
          <Button data-testid="theme-import" onClick={() => fileInput.current?.click()}>
            {t('settings.themes.library.import')}
          </Button>
          <Button
            data-testid="theme-open-folder"
            disabled={state.folderText === LOADING_FOLDER_TEXT}
            onClick={() => void state.openFolder()}
          >
            {t('settings.themes.library.openFolder')}
          </Button>
          <input
            ref={fileInput}
            data-testid="theme-import-file"
            type="file"
            accept="application/json,.json"
            className="hm-visually-hidden"
            tabIndex={-1}
            onChange={(event) => void onFile(event.currentTarget)}
          />
        </Group>
        <Text size="sm">
          {t('settings.themes.library.folder')}
          {state.folderText}
        </Text>
        <Text size="sm" data-testid="theme-status" role="status">
          {state.status}
        </Text>
        {state.loading && state.library.length === 0 ? (
          <Text size="sm">{t('settings.themes.library.loading')}</Text>
        ) : custom.length === 0 ? (
          <Text size="sm">{t('settings.themes.library.empty')}</Text>
        ) : (
          <div className="hm-theme-cards" data-testid="custom-theme-cards">
            {custom.map((doc) => (
              <ThemeCard key={doc.metadata.id} doc={doc} kind="library" />
            ))}
          </div>
        )}
      </Stack>

      <Stack gap={4}>
        <Title order={4}>{t('settings.themes.scope.heading')}</Title>
        <Text size="sm" c="dimmed">
          {t('settings.themes.scope.note')}
        </Text>
        {ALL_THEME_APPLY_SECTIONS.map((section) => (
          <Switch
            key={section}
            data-testid={`theme-scope-${section}`}
            label={t(SCOPE_LABEL_KEYS[section])}
            checked={state.scope[section]}
            onChange={(event) => state.setScopeSection(section, event.currentTarget.checked)}
          />
        ))}
        <Button data-testid="theme-randomize-fonts" onClick={() => state.randomizeBundledFonts()}>
          {t('settings.themes.scope.randomize')}
        </Button>
      </Stack>

      <BuiltInThemesSection />

      <VibeThemesSection />
    </Stack>
  );
}
