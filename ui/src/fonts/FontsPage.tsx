// The settings window's Fonts page: whole-app fonts, the six interface zones, web
// fonts and the terminal font. Every control writes the configuration at once.

import { Button, Checkbox, NativeSelect, NumberInput, Stack, Text, TextInput, Title } from '@mantine/core';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useConfigStore } from '../stores/configStore';
import { FONT_WEIGHT_CANDIDATES, fontFileWeights, nearestFontWeight } from '../config/fonts/catalogue';
import {
  INITIAL_DETECTED_WEIGHTS,
  copyZoneFontAcross,
  readFontSize,
  readFontWeight,
  snapTerminalWeight,
  terminalFontChoice,
  terminalFontNotes,
  terminalFontOptions,
  terminalWeightChoices,
  zoneFontChoice,
  zoneFontOptions,
} from './fontsPage';
import { detectDistinctWeights } from './loading';
import { UI_TYPOGRAPHY_ZONES, mapConfigToBuiltInFonts, resolveCatalogueName, type UiTypographyZone } from '../config/fonts/mapping';

function ZoneEditor({ zone }: { zone: UiTypographyZone }) {
  const { t } = useTranslation();
  const record = useConfigStore((s) => s.config.theme.typography[zone]);
  const webFonts = useConfigStore((s) => s.config.features.googleFontsEnabled === true);
  const update = (patch: object) => useConfigStore.getState().updateTypography({ [zone]: patch });
  const options = useMemo(() => zoneFontOptions(webFonts, t), [webFonts, t]);
  return (
    <Stack gap={4} data-zone={zone}>
      <Title order={5}>{t(`settings.fonts.zones.${zone}`)}</Title>
      <NativeSelect
        data-testid={`font-zone-${zone}`}
        data={options}
        value={resolveCatalogueName(record.googleFont, record.fontFamily)}
        onChange={(event) => update(zoneFontChoice(event.currentTarget.value))}
      />
      <TextInput
        label={t('settings.fonts.customStack')}
        value={record.fontFamily}
        onChange={(event) => update({ fontFamily: event.currentTarget.value })}
      />
      <NumberInput
        label={t('settings.fonts.size')}
        min={8}
        max={32}
        value={record.fontSize}
        onChange={(value) => update({ fontSize: readFontSize(value) })}
      />
      <NumberInput
        label={t('settings.fonts.weight')}
        min={100}
        max={900}
        step={100}
        value={record.fontWeight}
        onChange={(value) => update({ fontWeight: readFontWeight(value) })}
      />
    </Stack>
  );
}

function TerminalFont() {
  const { t } = useTranslation();
  const terminal = useConfigStore((s) => s.config.theme.terminal);
  const typographyTerminal = useConfigStore((s) => s.config.theme.typography.terminal);
  const webFonts = useConfigStore((s) => s.config.features.googleFontsEnabled === true);
  const [detected, setDetected] = useState<number[] | null>([...INITIAL_DETECTED_WEIGHTS]);
  const name = resolveCatalogueName(typographyTerminal.googleFont, typographyTerminal.fontFamily);
  const store = () => useConfigStore.getState();

  // While the page is shown: file weights are the detected list and the weight snaps to them;
  // otherwise the stack is measured.
  useEffect(() => {
    const weights = fontFileWeights(name);
    if (weights.length > 0) {
      setDetected(weights);
      const snapped = nearestFontWeight(terminal.fontWeight, weights);
      if (snapped !== terminal.fontWeight) store().updateTerminalFontSettings({ fontWeight: snapped });
      return undefined;
    }
    let active = true;
    setDetected(null);
    void detectDistinctWeights(terminal.fontFamily, FONT_WEIGHT_CANDIDATES).then((found) => {
      if (active) setDetected((previous) => (found.length > 0 ? found : previous ?? [...INITIAL_DETECTED_WEIGHTS]));
    });
    return () => {
      active = false;
    };
  }, [name, terminal.fontFamily, terminal.fontWeight]);

  const weightOptions = terminalWeightChoices(name, detected ?? [], t);
  return (
    <Stack gap={4}>
      <Title order={4}>{t('settings.fonts.terminal.heading')}</Title>
      <NativeSelect
        data-testid="font-terminal"
        data={terminalFontOptions(webFonts, t)}
        value={name}
        onChange={(event) => store().updateTerminalFontSettings(terminalFontChoice(event.currentTarget.value, terminal.fontWeight))}
      />
      <TextInput
        label={t('settings.fonts.fontStack')}
        value={typographyTerminal.fontFamily}
        onChange={(event) => store().updateTerminalFontSettings({ fontFamily: event.currentTarget.value })}
      />
      <NumberInput
        label={t('settings.fonts.size')}
        min={8}
        max={32}
        value={terminal.fontSize}
        onChange={(value) => store().updateTerminalFontSettings({ fontSize: readFontSize(value) })}
      />
      <NativeSelect
        label={t('settings.fonts.weight')}
        data-testid="font-terminal-weight"
        data={weightOptions}
        value={String(terminal.fontWeight)}
        onChange={(event) =>
          store().updateTerminalFontSettings({ fontWeight: snapTerminalWeight(name, event.currentTarget.value, 400) })
        }
      />
      <NativeSelect
        label={t('settings.fonts.boldWeight')}
        data={weightOptions}
        value={String(terminal.fontWeightBold)}
        onChange={(event) =>
          store().updateTerminalTheme({ fontWeightBold: snapTerminalWeight(name, event.currentTarget.value, 700) })
        }
      />
      <Checkbox
        label={t('settings.fonts.terminal.brightBold')}
        checked={terminal.drawBoldTextInBrightColors}
        onChange={(event) => store().updateTerminalTheme({ drawBoldTextInBrightColors: event.currentTarget.checked })}
      />
      {terminalFontNotes(name, detected, t).map((note) => (
        <Text key={note} size="sm" c="dimmed">
          {note}
        </Text>
      ))}
    </Stack>
  );
}

/** Switching web fonts off also moves the whole theme onto built-in fonts. */
export function setWebFontsEnabled(enabled: boolean): void {
  const store = useConfigStore.getState();
  store.updateConfig({ features: { googleFontsEnabled: enabled } });
  if (enabled) return;
  const mapped = mapConfigToBuiltInFonts(useConfigStore.getState().config);
  store.updateTypography(mapped.theme.typography);
  const { fontFamily, googleFont, fontWeight } = mapped.theme.terminal;
  store.updateTerminalFontSettings({ fontFamily, googleFont, fontWeight });
}

export function FontsPage() {
  const { t } = useTranslation();
  const webFonts = useConfigStore((s) => s.config.features.googleFontsEnabled === true);
  const copyFrom = (zone: UiTypographyZone) => {
    const store = useConfigStore.getState();
    store.updateTypography(copyZoneFontAcross(store.config.theme.typography, zone));
  };
  return (
    <Stack gap="md" className="hm-fonts-page" data-testid="fonts-page">
      <Stack gap={4}>
        <Title order={4}>{t('settings.fonts.wholeApp.heading')}</Title>
        <Button onClick={() => copyFrom('shell')}>{t('settings.fonts.wholeApp.useShell')}</Button>
        <Button onClick={() => copyFrom('assistant')}>{t('settings.fonts.wholeApp.useAssistant')}</Button>
        <Text size="sm" c="dimmed">
          {t('settings.fonts.wholeApp.note')}
        </Text>
      </Stack>
      {UI_TYPOGRAPHY_ZONES.map((zone) => (
        <ZoneEditor key={zone} zone={zone} />
      ))}
      <Stack gap={4}>
        <Title order={4}>{t('settings.fonts.google.heading')}</Title>
        <Checkbox
          data-testid="google-fonts-enabled"
          label={t('settings.fonts.google.enable')}
          checked={webFonts}
          onChange={(event) => setWebFontsEnabled(event.currentTarget.checked)}
        />
        <Text size="sm" c="dimmed">
          {t('settings.fonts.google.note')}
        </Text>
      </Stack>
      <TerminalFont />
    </Stack>
  );
}
