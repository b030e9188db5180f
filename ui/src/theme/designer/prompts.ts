// The four texts the theme designer sends: the system prompt, the user prompt built
// from the brief, the repair prompt for an unreadable reply and the critique prompt
// for a batch that missed the brief.

import { CHROME_SWITCHES, SCOPE_SWITCHES, scopeOn, type ThemeBrief } from './brief';
import { briefFamily } from './palettes';

export const REPAIR_INPUT_LIMIT = 24_000;

const SYSTEM_LINES = [
  'You generate terminal-safe theme candidates for Harrowmint.',
  'Return JSON only. No markdown, no prose, no fences.',
  'Return exactly one object with this shape: { "themes": [ ...5 items... ] }.',
  'Keep the JSON compact. Omit surfaces, typography zones, controls, layout blocks, and effects you are not intentionally changing.',
  'Do not restate defaults just to fill space.',
  'Each theme must be meaningfully different from the others.',
  'This is a terminal emulator theme, not a landing-page palette.',
  'ANSI colors must remain distinct from the terminal background.',
  'Light themes need extra care for white, yellow, and cyan.',
  'Prefer practical readable colors over fragile novelty choices.',
  'If the brief is short or vague, expand it into several distinct but faithful interpretations instead of making 5 tiny variants.',
  'For example, a brief like christmas should fan out into different directions such as candlelit warmth, evergreen noir, frosted midnight, playful candy tones, or gilded cathedral light.',
  'Do not make all 5 candidates the same palette with only tiny tweaks.',
  'Do not collapse most briefs into one hue plus nearby shades unless the user explicitly asks for monochrome, duotone, or near-grayscale.',
  'Prioritize getting terminal colors, shell chrome, and overall vibe right. Omitted secondary app surfaces or typography can be harmonized locally.',
  'Across the batch, vary brightness family, accent strategy, and gradient treatment when the brief allows.',
  'Gradients may use between 2 and 20 colors.',
  'Valid gradient types are linear, radial, conic, repeating-linear, repeating-radial, repeating-conic.',
  'Prefer short gradient color arrays unless the brief truly needs a richer blend.',
  'Use numeric gradientAngle values in degrees when you specify angular gradients.',
  'ANSI slot names are structural compatibility slots, closer to slot-1 through slot-16 than literal hue requirements. red may be blue, green may be amber, and blue may be pink if the palette stays readable and semantically distinct.',
  'When AI Help window surfaces are enabled, it is acceptable for them to feel like a sibling mood to the shell instead of a perfect match, as long as the whole app still feels coherent.',
  'You may leave typography or effects sparse if you are not confident, but terminal and shell colors must be deliberate.',
  'Allowed moods: practical, stylized, novelty, chaotic.',
  'Use 6-digit hex colors for terminal and shell colors.',
];

export const THEME_SYSTEM_PROMPT = SYSTEM_LINES.join(' ');

function scopeLines(brief: ThemeBrief): string[] {
  const on = SCOPE_SWITCHES.filter(({ key }) => scopeOn(brief.scope, key)).map(({ word }) => word);
  const off = SCOPE_SWITCHES.filter(({ key }) => !scopeOn(brief.scope, key)).map(({ word }) => word);
  const lines = [`Only modify these surfaces: ${on.length > 0 ? on.join(', ') : 'none'}.`];
  lines.push(
    off.length > 0
      ? `Leave these surfaces close to the current config: ${off.join(', ')}. Omit them from the JSON if you are not changing them.`
      : 'All major surfaces may be modified.',
  );
  if (scopeOn(brief.scope, 'assistant'))
    lines.push(
      'AI Help window surfaces may either match the main shell closely or act like a companion panel with a slightly different accent, header treatment, or atmosphere while still belonging to the same overall world.',
    );
  if (CHROME_SWITCHES.some((key) => scopeOn(brief.scope, key)))
    lines.push(
      'When app chrome is enabled, you may also adjust controls and layout values such as button radius, button padding, input border/background, focus ring, shell padding, panel density, and gap scale if they help the vibe while staying readable.',
    );
  return lines;
}

function gradientLines(intensity: number): string[] {
  const lines =
    intensity === 0
      ? [
          'Gradient intensity is off.',
          'Prefer flat backgrounds or gradients so subtle they read almost flat.',
          'Set theme.terminal.useGradient to false unless a nearly invisible gradient genuinely helps depth.',
        ]
      : intensity <= 30
        ? [
            'Gradient intensity is low.',
            'If you use gradients, keep them subtle, slow, and close to the base terminal background.',
          ]
        : intensity <= 70
          ? [
              'Gradient intensity is medium.',
              'Use gradients on some candidates, but keep the terminal readable and avoid muddy midtones.',
              'At least two candidates should have clearly visible but controlled gradients.',
            ]
          : [
              'Gradient intensity is high.',
              'Go bold with dramatic gradients where they fit the brief.',
              'At least three candidates should show obvious gradient personality without sacrificing ANSI readability.',
            ];
  return [
    ...lines,
    'theme.terminal.gradientType may be linear, radial, conic, repeating-linear, repeating-radial, repeating-conic.',
    'theme.terminal.gradientAngle should be a numeric degree value, usually between 0 and 360.',
    'theme.terminal.gradientColors may contain between 2 and 20 hex colors when the brief calls for richer blends.',
  ];
}

function familyLines(prompt: string): string[] {
  switch (briefFamily(prompt)) {
    case 'christmas':
      return [
        '',
        'Holiday batch rules:',
        '- across the 5 themes, include at least two candidates where both red and green appear visibly somewhere between shell accents and the ANSI ramp',
        '- include one colder snow or frost interpretation with bright icy highlights',
        '- include one warmer candle, brass, or gilded interpretation',
        '- keep them distinct; do not make five near-identical red and green variants',
      ];
    case 'rainbow':
      return [
        '',
        'Spectrum batch rules:',
        '- across the 5 themes, include at least two candidates with obvious multi-hue gradients or ANSI ramps',
        '- do not collapse rainbow or spectrum into one accent color plus neutrals',
        '- include one darker prismatic take, one lighter or paper-like take, and one more playful or loud take',
      ];
    default:
      return [];
  }
}

export function buildThemeUserPrompt(brief: ThemeBrief): string {
  const image = brief.referenceImage
    ? [
        'A reference image is attached.',
        `Use ${brief.referenceImage.name.trim() || 'reference image'} for palette, atmosphere, and surface cues.`,
        'Do not copy unreadable details literally; translate the image into a terminal-safe theme.',
      ]
    : [];
  return [
    'Generate 5 theme candidates for this brief:',
    brief.prompt.trim(),
    '',
    `Contrast bias: ${brief.contrast}/100 where 0 means softer contrast and 100 means very strong readable contrast.`,
    `Colorfulness: ${brief.colorfulness}/100 where 0 means mostly grayscale and 100 means vivid saturated color.`,
    `Wildness: ${brief.wildness}/100 where 0 means restrained and 100 means surprising and experimental.`,
    `Gradient intensity: ${brief.gradientIntensity}/100 where 0 means flat or barely-there gradients and 100 means bold dramatic gradients.`,
    '',
    'Candidate quality bar:',
    '- all 5 candidates should feel intentionally different, not minor shade swaps',
    '- simple one-word briefs still need clear interpretation variety',
    '- avoid collapsing the batch into one hue family unless the brief explicitly asks for monochrome, duotone, or near-grayscale',
    '- when colorfulness or wildness is high, increase hue spread across ANSI colors, app chrome, or gradients instead of only making more shades of one color',
    '- every candidate should feel shippable inside a real terminal emulator',
    '- focus on strong terminal, shell, and mood decisions first; missing secondary app surfaces can be harmonized locally',
    '- if AI Help surfaces are enabled, at least one candidate may give AI Help a companion vibe instead of making it identical to the shell',
    '- keep the JSON compact: omit surfaces or typography zones you are not intentionally changing',
    '- keep metadata descriptions short and do not pad the output with repeated defaults',
    ...scopeLines(brief),
    ...gradientLines(brief.gradientIntensity),
    ...image,
    ...familyLines(brief.prompt),
    '',
    'For each theme include:',
    '- metadata.id',
    '- metadata.name',
    '- metadata.description',
    '- metadata.mood',
    '- theme.mode',
    '- theme.app with shell, tabs, presetDock, settings, assistant, statusBar, controls, and layout surfaces when useful',
    '- theme.terminal with background, foreground, cursor, selectionBackground, explicit gradient fields, and all 16 ansiColors',
    '- theme.typography with shell, tabs, presetDock, settings, assistant, statusBar, and terminal zones when useful',
    '- effects only if it strengthens the mood without harming readability',
  ].join('\n');
}

export function buildThemeRepairPrompt(userPrompt: string, error: string, previousReply: string): string {
  return [
    userPrompt,
    '',
    'Your previous response was malformed for Harrowmint theme import.',
    'Repair it into one valid JSON object only. No markdown fences, no prose, no commentary.',
    'Return exactly one object with this shape: { "themes": [ ...up to 5 items... ] }.',
    'Keep the original theme intent, but fix syntax errors, missing braces, invalid JSON, missing required fields, and malformed values.',
    'Every returned theme must include metadata.name, metadata.description, metadata.mood, theme.mode, and theme.terminal with all 16 ansiColors.',
    `Parser error: ${error}`,
    'Malformed previous response to repair:',
    previousReply.trim().slice(0, REPAIR_INPUT_LIMIT),
  ].join('\n');
}

export function buildThemeCritiquePrompt(userPrompt: string, issues: readonly string[], batchJson: string): string {
  return [
    userPrompt,
    '',
    'Your previous batch did not meet the brief. Regenerate the full batch from scratch.',
    'Do not just rename the same themes.',
    'Fix these issues:',
    ...issues.map((issue) => `- ${issue}`),
    '',
    'Previous batch JSON for critique:',
    batchJson,
  ].join('\n');
}
