// What a candidate card shows besides its texts: the gradient label, the swatches
// and the intensity slider's label.

import type { AppConfig, TerminalTheme } from '../../config/types';
import { distinctValid, validColour } from './normalize';

export type GradientLabel = 'flat' | 'subtle' | 'noticeable' | 'wild';

function stopsOf(terminal: Partial<TerminalTheme>): string[] {
  return distinctValid([
    ...(Array.isArray(terminal.gradientColors) ? terminal.gradientColors : []),
    terminal.gradientStart,
    terminal.gradientColorC,
    terminal.gradientColorD,
    terminal.gradientEnd,
  ]);
}

export function gradientLabelKey(terminal: Partial<TerminalTheme>): GradientLabel {
  const stops = stopsOf(terminal).length;
  const speed = typeof terminal.gradientSpeed === 'number' ? terminal.gradientSpeed : 0;
  if (terminal.useGradient !== true || stops < 2) return 'flat';
  if (stops >= 4 || terminal.gradientAnimation === true || speed >= 18) return 'wild';
  if (stops >= 3 || speed >= 8) return 'noticeable';
  return 'subtle';
}

/** Background (or its gradient), foreground, red, green, blue and the shell accent. */
export function swatchesOf(config: Pick<AppConfig, 'theme'>): string[] {
  const { terminal, app } = config.theme;
  const stops = stopsOf(terminal);
  const background =
    terminal.useGradient && stops.length >= 2
      ? `linear-gradient(${typeof terminal.gradientAngle === 'number' ? terminal.gradientAngle : 90}deg, ${stops.join(', ')})`
      : (validColour(terminal.background) ?? '#000000');
  const colour = (value: unknown) => validColour(value) ?? '#000000';
  return [
    background,
    colour(terminal.foreground),
    colour(terminal.ansiColors.red),
    colour(terminal.ansiColors.green),
    colour(terminal.ansiColors.blue),
    colour(app.shell.accent),
  ];
}

export function gradientSliderLabel(n: number, t: (key: string, values?: Record<string, unknown>) => string): string {
  if (n <= 0) return t('themeDesigner.sliders.gradientOff');
  if (n <= 25) return t('themeDesigner.sliders.gradientSubtle', { n });
  if (n <= 65) return t('themeDesigner.sliders.gradientNoticeable', { n });
  return t('themeDesigner.sliders.gradientWild', { n });
}
