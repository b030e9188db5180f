// The Themes page's "Vibe Code Themes" section: a thin view over the designer store.

import { Badge, Button, Card, Checkbox, Chip, Group, NativeSelect, Slider, Stack, Text, TextInput, Textarea } from '@mantine/core';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useConfigStore } from '../../stores/configStore';
import { SCOPE_SWITCHES } from './brief';
import { designerProvider } from './generate';
import { gradientLabelKey, gradientSliderLabel, swatchesOf } from './cards';
import type { ThemeCandidate } from './candidate';
import { useDesignerStore } from './designerStore';

function CandidateCard({ candidate, index }: { candidate: ThemeCandidate; index: number }) {
  const { t } = useTranslation();
  const { tryCandidate, applyCandidate, saveCandidate } = useDesignerStore.getState();
  return (
    <Card withBorder padding="sm" data-testid="designer-candidate" data-candidate-index={index} data-candidate-id={candidate.id}>
      <Group justify="space-between">
        <Text fw={600} data-testid="designer-candidate-name">
          {candidate.name}
        </Text>
        <Badge variant="light">{candidate.mood}</Badge>
      </Group>
      <Text size="sm">{candidate.description}</Text>
      <Group gap={6}>
        <Badge variant="outline">{candidate.repaired ? t('themeDesigner.card.repaired') : t('themeDesigner.card.clean')}</Badge>
        <Badge variant="outline">{t(`themeDesigner.card.${gradientLabelKey(candidate.config.theme.terminal)}`)}</Badge>
      </Group>
      <Group gap={4} mt={4}>
        {swatchesOf(candidate.config).map((background, i) => (
          <span key={i} className="hm-designer-swatch" style={{ background }} />
        ))}
      </Group>
      {candidate.metrics.map((m) => (
        <Text size="xs" key={m.label} data-testid="designer-metric">
          {t('themeDesigner.card.metric', { label: m.label, value: m.value.toFixed(2), minimum: m.minimum.toFixed(2) })}
        </Text>
      ))}
      {candidate.issues.slice(0, 3).map((issue) => (
        <Text size="xs" c="dimmed" key={issue}>
          {issue}
        </Text>
      ))}
      <Group gap="xs" mt={4}>
        <Button size="xs" data-action="designer-try" title={t('themeDesigner.card.tryTitle')} onClick={() => tryCandidate(candidate)}>
          {t('themeDesigner.card.try')}
        </Button>
        <Button size="xs" data-action="designer-apply" title={t('themeDesigner.card.applyTitle')} onClick={() => applyCandidate(candidate)}>
          {t('themeDesigner.card.apply')}
        </Button>
        <Button size="xs" data-action="designer-save" onClick={() => void saveCandidate(candidate)}>
          {t('themeDesigner.card.save')}
        </Button>
      </Group>
    </Card>
  );
}

export function VibeThemesSection() {
  const { t } = useTranslation();
  const state = useDesignerStore();
  const assistant = useConfigStore((s) => s.config.assistant);
  const designer = assistant.themeDesigner;
  const provider = designerProvider({ assistant });
  const fileInput = useRef<HTMLInputElement | null>(null);
  const providerKey = `${provider?.providerId}\n${provider?.endpoint}\n${provider?.apiKey}`;

  // Model discovery while the page is shown, again when the provider, endpoint or key change.
  useEffect(() => {
    useDesignerStore.getState().scheduleModelDiscovery();
    return () => useDesignerStore.getState().cancelModelDiscovery();
  }, [providerKey]);

  const onFile = (input: HTMLInputElement) => {
    const file = input.files?.[0];
    input.value = '';
    if (file) void state.addReferenceFile(file);
  };
  const image = state.brief.referenceImage;
  const sliderNumber = (key: 'contrast' | 'colorfulness' | 'wildness') => (
    <Stack gap={2} key={key}>
      <Text size="sm">{t(`themeDesigner.sliders.${key}`, { n: state.brief[key] })}</Text>
      <Slider data-testid={`designer-${key}`} min={0} max={100} value={state.brief[key]} onChange={(v) => state.setSlider(key, v)} />
    </Stack>
  );

  return (
    <Stack gap={4} data-testid="vibe-themes">
      <Button variant="subtle" justify="space-between" data-testid="vibe-themes-toggle" onClick={state.toggle} rightSection={state.expanded ? '-' : '+'}>
        {t('themeDesigner.heading')}
      </Button>
      <Text size="sm" c="dimmed">
        {t('themeDesigner.tucked')}
      </Text>
      {state.expanded ? (
        <Stack gap="sm">
          <Text size="sm">{t('themeDesigner.intro')}</Text>
          <Textarea
            data-testid="designer-brief"
            label={t('themeDesigner.briefLabel')}
            placeholder={t('themeDesigner.briefPlaceholder')}
            value={state.brief.prompt}
            onChange={(e) => state.setPrompt(e.currentTarget.value)}
            autosize
            minRows={2}
          />
          <Group gap="xs">
            <Button size="xs" data-testid="designer-image-add" onClick={() => fileInput.current?.click()}>
              {image ? t('themeDesigner.image.replace') : t('themeDesigner.image.add')}
            </Button>
            {image ? (
              <Button size="xs" variant="default" data-testid="designer-image-remove" onClick={state.removeReferenceImage}>
                {t('themeDesigner.image.remove')}
              </Button>
            ) : null}
            <input
              ref={fileInput}
              data-testid="designer-image-file"
              type="file"
              accept="image/*"
              className="hm-visually-hidden"
              tabIndex={-1}
              onChange={(e) => onFile(e.currentTarget)}
            />
          </Group>
          {image ? (
            <Group gap="xs">
              <img src={image.dataUrl} alt={image.name} className="hm-designer-preview" />
              <Text size="xs">
                {image.name} ({image.mimeType})
              </Text>
            </Group>
          ) : (
            <Text size="xs" c="dimmed">
              {t('themeDesigner.image.none')}
            </Text>
          )}

          <Text fw={600} size="sm">
            {t('themeDesigner.scope.heading')}
          </Text>
          <Text size="xs" c="dimmed">
            {t('themeDesigner.scope.note')}
          </Text>
          <Group gap={6}>
            {SCOPE_SWITCHES.map(({ key }) => (
              <Chip
                key={key}
                size="xs"
                data-testid={`designer-scope-${key}`}
                checked={state.brief.scope[key] !== false}
                onChange={(on) => state.setScope(key, on)}
              >
                {t(`themeDesigner.scope.${key}`)}
              </Chip>
            ))}
          </Group>

          <NativeSelect
            data-testid="designer-provider"
            label={t('themeDesigner.provider')}
            value={provider?.providerId ?? designer.providerId}
            data={assistant.namedProviders.map((p) => ({ value: p.id, label: p.name || p.id }))}
            onChange={(e) => state.chooseProvider(e.currentTarget.value)}
          />
          <TextInput
            data-testid="designer-model"
            label={t('themeDesigner.model')}
            placeholder={assistant.namedProviders.find((p) => p.id === provider?.providerId)?.model || t('themeDesigner.modelPlaceholder')}
            value={designer.model}
            list="hm-designer-models"
            onChange={(e) => state.setDesigner({ model: e.currentTarget.value })}
          />
          <datalist id="hm-designer-models">
            {state.models.map((m) => (
              <option key={m} value={m} />
            ))}
          </datalist>
          <NativeSelect
            data-testid="designer-detected"
            label={t('themeDesigner.detected')}
            value=""
            data={[
              { value: '', label: state.models.length ? t('themeDesigner.detectedChoose') : t('themeDesigner.detectedNone') },
              ...state.models.map((m) => ({ value: m, label: m })),
            ]}
            onChange={(e) => e.currentTarget.value && state.setDesigner({ model: e.currentTarget.value })}
          />
          <TextInput
            data-testid="designer-temperature"
            label={t('themeDesigner.temperature')}
            type="number"
            min={0}
            max={2}
            step={0.1}
            value={typeof designer.temperature === 'number' && Number.isFinite(designer.temperature) ? String(designer.temperature) : ''}
            onChange={(e) => {
              const text = e.currentTarget.value.trim();
              const number = Number(text);
              state.setDesigner({ temperature: text === '' ? null : Number.isFinite(number) ? number : 0 });
            }}
          />
          <Text size="xs" c="dimmed">
            {t('themeDesigner.resolved', { model: provider?.model || t('themeDesigner.resolvedNone') })}
          </Text>

          {sliderNumber('contrast')}
          {sliderNumber('colorfulness')}
          {sliderNumber('wildness')}
          <Stack gap={2}>
            <Text size="sm">{t('themeDesigner.sliders.gradient', { label: gradientSliderLabel(state.brief.gradientIntensity, t) })}</Text>
            <Slider
              data-testid="designer-gradientIntensity"
              min={0}
              max={100}
              value={state.brief.gradientIntensity}
              onChange={(v) => state.setSlider('gradientIntensity', v)}
            />
          </Stack>

          <Checkbox
            data-testid="designer-vision"
            label={t('themeDesigner.vision')}
            description={t('themeDesigner.visionNote')}
            checked={designer.supportsVision === true}
            onChange={(e) => state.setDesigner({ supportsVision: e.currentTarget.checked })}
          />
          <Checkbox
            data-testid="designer-self-correction"
            label={t('themeDesigner.selfCorrection')}
            description={t('themeDesigner.selfCorrectionNote')}
            checked={designer.selfCorrectionEnabled === true}
            onChange={(e) => state.setDesigner({ selfCorrectionEnabled: e.currentTarget.checked })}
          />
          <Text size="xs" c="dimmed">
            {t('themeDesigner.gradientNote')}
          </Text>

          <Group gap="xs">
            <Button size="xs" data-testid="designer-refresh-models" disabled={state.loadingModels} onClick={() => void state.refreshModels()}>
              {state.loadingModels ? t('themeDesigner.loadingModels') : t('themeDesigner.refreshModels')}
            </Button>
            <Button size="xs" data-testid="designer-generate" disabled={state.generating} onClick={() => void state.generate()}>
              {state.generating ? t('themeDesigner.generating') : t('themeDesigner.generate')}
            </Button>
            {state.preview ? (
              <>
                <Button size="xs" data-testid="designer-keep" onClick={state.keepPreview}>
                  {t('themeDesigner.keep')}
                </Button>
                <Button size="xs" variant="default" data-testid="designer-revert" onClick={state.revertPreview}>
                  {t('themeDesigner.revert')}
                </Button>
              </>
            ) : null}
          </Group>
          <Text size="sm" data-testid="designer-model-status">
            {state.modelStatus}
          </Text>
          <Text size="sm" data-testid="designer-status" role="status">
            {state.status}
          </Text>
          {state.preview ? (
            <Text size="sm" data-testid="designer-preview-status">
              {t('themeDesigner.previewActive', { n: state.remainingSeconds })}
            </Text>
          ) : null}
          <Text size="xs" c="dimmed">
            {t('themeDesigner.previewNote')}
          </Text>
          <div className="hm-theme-cards" data-testid="designer-candidates">
            {state.candidates.map((c, i) => (
              <CandidateCard key={`${i}-${c.id}`} candidate={c} index={i} />
            ))}
          </div>
        </Stack>
      ) : null}
    </Stack>
  );
}
