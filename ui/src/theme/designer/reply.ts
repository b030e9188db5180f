// The model's answer: the JSON object is found in the text (whole, in a fence, or
// between the first and last brace) and validated against the reply schema.

import { z } from 'zod';
import type { ReplyTheme } from './normalize';

const looseRecord = z.record(z.string(), z.unknown());

export const themeReplySchema = z.object({
  themes: z
    .array(
      z.object({
        metadata: z.object({
          id: z.string().default(''),
          name: z.string().min(1),
          description: z.string().default(''),
          mood: z.enum(['practical', 'stylized', 'novelty', 'chaotic']).default('stylized'),
        }),
        theme: looseRecord.default({}),
        effects: looseRecord.nullable().default({}),
      }),
    )
    .min(1)
    .max(5),
});

/** The part of a reply that should hold the JSON object. */
export function extractJsonText(reply: string): string {
  const text = reply.trim();
  if (text === '') return '';
  if (text.startsWith('{')) return text;
  const fence = /```(?:json)?\s*([\s\S]*?)```/i.exec(text);
  if (fence) return fence[1]!.trim();
  const first = text.indexOf('{');
  const last = text.lastIndexOf('}');
  if (first !== -1 && last > first) return text.slice(first, last + 1);
  return text;
}

export type ReplyReading = { ok: true; themes: ReplyTheme[] } | { ok: false; error: string };

export function readThemeReply(reply: string): ReplyReading {
  let parsed: unknown;
  try {
    parsed = JSON.parse(extractJsonText(reply));
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  const result = themeReplySchema.safeParse(parsed);
  if (!result.success) return { ok: false, error: result.error.message };
  return { ok: true, themes: result.data.themes as ReplyTheme[] };
}
