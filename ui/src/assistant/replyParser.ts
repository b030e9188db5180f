// Turns a model's reply into an answer text and actions. Models do not always keep to the
// requested form: tagged replies, marker lines, bare or fenced JSON and commands written only
// in prose are all read; at most two commands are recovered from prose.

import { CONTROL_NAMES, normalizeCommandText, type AssistantAction } from './actions';

export interface ParsedReply {
  answer: string;
  commands: AssistantAction[];
}

const RECOVERED_LIMIT = 220;
const STOP_WORDS = new Set([
  'a', 'an', 'and', 'as', 'credentials', 'credential', 'for', 'helper', 'if', 'it', 'password',
  'remembering', 'the', 'then', 'this', 'token', 'username', 'when', 'your',
]);
const FENCE_LANGUAGES = '(?:bash|sh|zsh|shell|powershell|pwsh|cmd)';

interface SplitResult {
  answer: string;
  commands: string;
}

function splitReply(text: string): SplitResult | null {
  const trimmed = text.trim();
  const answerMatch = /<answer>([\s\S]*?)<\/answer>/i.exec(trimmed);
  const commandsMatch = /<commands>([\s\S]*?)<\/commands>/i.exec(trimmed);
  if (answerMatch || commandsMatch) {
    return { answer: answerMatch ? answerMatch[1]!.trim() : '', commands: commandsMatch ? commandsMatch[1]!.trim() : '' };
  }
  const answerAt = trimmed.indexOf('<<ANSWER>>');
  const commandsAt = trimmed.indexOf('<<COMMANDS>>');
  if (answerAt < 0 && commandsAt < 0) return null;
  const answerPart = answerAt >= 0 ? trimmed.slice(answerAt + '<<ANSWER>>'.length).replace(/^\s+/, '') : trimmed;
  const inAnswer = answerPart.indexOf('<<COMMANDS>>');
  if (inAnswer >= 0) {
    return { answer: answerPart.slice(0, inAnswer).trim(), commands: answerPart.slice(inAnswer + 12).trim() };
  }
  if (commandsAt >= 0 && answerAt < 0) {
    return { answer: trimmed.slice(0, commandsAt).trim(), commands: trimmed.slice(commandsAt + 12).trim() };
  }
  return { answer: answerPart.trim(), commands: '' };
}

const JSON_NOISE = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/g;

type JsonContainer = Record<string, unknown> | unknown[];

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function parseJsonValue(text: string): JsonContainer | null {
  const cleaned = text.replace(/^\ufeff/, '').replace(JSON_NOISE, '').trim();
  if (!cleaned) return null;
  let value: unknown;
  try {
    value = JSON.parse(cleaned);
  } catch {
    return null;
  }
  if (typeof value === 'string') return parseJsonValue(value);
  return typeof value === 'object' && value !== null ? (value as JsonContainer) : null;
}

export function extractJsonCandidate(text: string): string {
  const trimmed = text.trim();
  if (trimmed.startsWith('{') || trimmed.startsWith('[')) return trimmed;
  const fence = /```(?:json)?([\s\S]*?)```/i.exec(trimmed);
  if (fence) return fence[1]!.trim();
  const object = trimmed.indexOf('{');
  const list = trimmed.indexOf('[');
  const spans: { start: number; end: number }[] = [];
  if (object >= 0) {
    const end = trimmed.lastIndexOf('}');
    if (end > object) spans.push({ start: object, end });
  }
  if (list >= 0) {
    const end = trimmed.lastIndexOf(']');
    if (end > list) spans.push({ start: list, end });
  }
  if (spans.length > 0) {
    spans.sort((a, b) => a.start - b.start);
    return trimmed.slice(spans[0]!.start, spans[0]!.end + 1);
  }
  return trimmed;
}

export function extractJsonishAnswer(text: string): string | null {
  const match = /"answer"\s*:\s*"([\s\S]*?)"(?=\s*(?:,\s*"commands"|\}))/i.exec(text);
  if (!match) return null;
  const value = match[1]!.trim();
  return value || null;
}

function rawItems(value: unknown): unknown[] {
  if (isObject(value)) {
    const commands = value.commands;
    if (Array.isArray(commands)) return commands;
    if (isObject(commands)) return [commands];
    if (isObject(value.action)) return [value.action];
    if (typeof value.command === 'string' || typeof value.control === 'string') return [value];
    return [];
  }
  return Array.isArray(value) ? value : [];
}

function plainItems(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (isObject(value) && (typeof value.command === 'string' || typeof value.control === 'string')) return [value];
  return [];
}

function trimmedText(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const t = value.trim();
  return t || undefined;
}

function toAction(item: unknown): AssistantAction | null {
  if (!isObject(item)) return null;
  const label = trimmedText(item.label);
  if (!label) return null;
  const description = trimmedText(item.description) ?? trimmedText(item.reason);
  const kind = typeof item.kind === 'string' ? item.kind.trim().toLowerCase() : 'command';
  if (kind === 'control') {
    const control = typeof item.control === 'string' ? item.control.trim().toLowerCase() : '';
    if (!(CONTROL_NAMES as readonly string[]).includes(control)) return null;
    return { label, kind: 'control', control: control as AssistantAction['control'], description };
  }
  if (typeof item.command !== 'string') return null;
  const command = normalizeCommandText(item.command);
  if (!command) return null;
  return { label, kind: 'command', command, description, sendEnter: Boolean(item.sendEnter) };
}

export function parseActions(text: string): AssistantAction[] {
  const candidate = extractJsonCandidate(text);
  let items = rawItems(parseJsonValue(candidate));
  if (items.length === 0) {
    let plain: unknown = null;
    try {
      plain = JSON.parse(candidate);
    } catch {
      plain = null;
    }
    items = plainItems(plain);
  }
  const actions: AssistantAction[] = [];
  for (const item of items) {
    const action = toAction(item);
    if (action) actions.push(action);
  }
  return actions;
}

const OPERATORS = /[|&;<>(){}[\]=]/;
const WORD = /^[A-Za-z0-9._-]+$/;

function looksLikePath(text: string): boolean {
  if (/^(?:~[/\\]|[/\\]|[A-Za-z]:[/\\])/.test(text)) return true;
  return !/\s/.test(text) && !OPERATORS.test(text) && /[/\\]/.test(text) && !/^(?:\.\.?[/\\])/.test(text);
}

function acceptable(text: string): boolean {
  if (!text || text.length > RECOVERED_LIMIT) return false;
  if (text.startsWith('{') || text.startsWith('[')) return false;
  if (looksLikePath(text)) return false;
  const first = text.split(/\s+/)[0]!;
  if (STOP_WORDS.has(first.toLowerCase())) return false;
  if (!/\s/.test(text) && !OPERATORS.test(text)) {
    if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(text)) return false;
    if (/^[A-Z]/.test(text)) return false;
    if (STOP_WORDS.has(text)) return false;
  }
  if (!/^(?:\.\.?[/\\])/.test(text)) {
    const [a, b, ...rest] = first.split(':');
    const ok = rest.length === 0 && WORD.test(a!) && (b === undefined || WORD.test(b));
    if (!ok) return false;
  }
  return true;
}

export function recoverCommands(answer: string, other: string): AssistantAction[] {
  const search = [other, answer].filter((t) => t !== '').join('\n\n');
  const seen: string[] = [];
  const consider = (raw: string) => {
    const command = normalizeCommandText(raw);
    if (acceptable(command) && !seen.includes(command)) seen.push(command);
  };
  const fences = new RegExp('```' + `(?:${FENCE_LANGUAGES})?` + '[^\\S\\n]*\\n([\\s\\S]*?)```', 'gi');
  for (const match of search.matchAll(fences)) {
    for (const paragraph of match[1]!.trim().split(/\n\s*\n/)) consider(paragraph.trim());
  }
  for (const match of search.matchAll(/`([^`\n]+)`/g)) consider(match[1]!);
  return seen.slice(0, 2).map((command, index) => ({
    label: index === 0 ? `Run ${command.split(/\s+/)[0]}` : 'Suggested command 2',
    kind: 'command' as const,
    command,
    description: 'Recovered from the assistant reply text.',
    sendEnter: false,
  }));
}

function fromJson(value: JsonContainer, source: string, fallback: string): ParsedReply {
  const member = isObject(value) ? value.answer : undefined;
  const answer = typeof member === 'string' && member.trim() ? member.trim() : fallback;
  const actions = parseActions(source);
  return { answer, commands: actions.length > 0 ? actions : recoverCommands(answer, source) };
}

// A reply cut off inside its answer element ("<answer>Run …", perhaps followed by a commands
// element): its answer without the opening tag, up to the commands. Null for any other reply.
function unclosedAnswer(trimmed: string): string | null {
  const open = /^<answer>/i.exec(trimmed);
  if (!open || /<\/answer>/i.test(trimmed)) return null;
  const rest = trimmed.slice(open[0].length);
  const commands = rest.search(/<commands>/i);
  return (commands >= 0 ? rest.slice(0, commands) : rest).trim();
}

export function parseAssistantReply(text: string): ParsedReply {
  const trimmed = text.trim();
  const shown = unclosedAnswer(trimmed) ?? trimmed;
  const split = splitReply(text);
  if (split) {
    const actions = split.commands ? parseActions(split.commands) : [];
    const answer = split.answer || shown;
    if (actions.length > 0) return { answer, commands: actions };
    if (split.commands === '' || split.commands === '[]' || split.commands === 'null') return { answer, commands: [] };
    return { answer, commands: recoverCommands(split.answer, split.commands) };
  }
  const whole = parseJsonValue(text);
  if (whole) return fromJson(whole, text, trimmed);
  const candidate = extractJsonCandidate(text);
  const fromCandidate = parseJsonValue(candidate);
  if (fromCandidate) return fromJson(fromCandidate, candidate, shown);
  const jsonish = extractJsonishAnswer(candidate);
  if (jsonish) return { answer: jsonish, commands: recoverCommands(jsonish, candidate) };
  return { answer: shown, commands: recoverCommands(trimmed, text) };
}

/** The answer part of a reply that may still be arriving. */
export function extractAnswerText(text: string): string {
  const answer = new StreamingAnswer();
  answer.push(text);
  return answer.text();
}

// A literal that a reply's pieces may split: its first position at or after `from`, found in
// each piece with the end of the text before it. Case-insensitive (tags) or exact (markers).
class Finder {
  at = -1;
  from = 0;
  private readonly pattern: RegExp;

  constructor(
    readonly literal: string,
    ignoreCase: boolean,
  ) {
    this.pattern = new RegExp(literal, ignoreCase ? 'gi' : 'g');
  }

  /** Looks in `window`, which starts at `windowStart` of the whole text. */
  scan(window: string, windowStart: number): boolean {
    if (this.at >= 0) return false;
    this.pattern.lastIndex = Math.max(0, this.from - windowStart);
    const match = this.pattern.exec(window);
    if (!match) return false;
    this.at = windowStart + match.index;
    return true;
  }
}

const WHITE = /\s/;
const LETTER = /[a-z]/i;
const OPENINGS = /[<"]/;
// Characters kept from the end of the text: one fewer than the longest literal looked for.
const TAIL = 11;
const COMMANDS_KEY = 'commands"';

// The JSON-like answer member ("answer": "…" followed by , "commands" or }), read character by
// character, so that a reply that grows costs only its new characters.
class JsonishAnswerScanner {
  /** The member's value as written, once its end has arrived ('' for an empty value). */
  value: string | null = null;
  private readonly key = new Finder('"answer"', true);
  // The key, then the colon and the value's opening quote after it, then the value from valueStart.
  private phase: 'key' | 'colon' | 'quote' | 'value' = 'key';
  private valueStart = -1;
  // In the value: a quote (quoteAt) may end it when a comma and "commands", or a "}", follow.
  private state: 'content' | 'afterQuote' | 'afterComma' | 'commandsKey' = 'content';
  private quoteAt = -1;
  private keyQuoteAt = -1;
  private keyIndex = 0;

  /** Scans the characters of `piece` (starting at `pieceStart`); `window` holds it with the text before. */
  push(piece: string, pieceStart: number, window: string, windowStart: number, whole: () => string): void {
    let i = 0;
    while (this.value === null && i < piece.length) {
      if (this.phase === 'key') {
        if (!this.key.scan(window, windowStart)) return;
        this.phase = 'colon';
        i = Math.max(i, this.key.at + this.key.literal.length - pieceStart);
        continue;
      }
      const c = piece[i]!;
      const at = pieceStart + i;
      i += 1;
      if (this.phase === 'colon' || this.phase === 'quote') {
        if (WHITE.test(c)) continue;
        if (this.phase === 'colon' && c === ':') this.phase = 'quote';
        else if (this.phase === 'quote' && c === '"') {
          this.phase = 'value';
          this.valueStart = at + 1;
        } else {
          // Not this key: the next one, from the character after its opening quote.
          this.key.from = this.key.at + 1;
          this.key.at = -1;
          this.phase = 'key';
          i = Math.max(0, this.key.from - pieceStart);
        }
        continue;
      }
      this.step(c, at, whole);
    }
  }

  private step(c: string, at: number, whole: () => string): void {
    switch (this.state) {
      case 'content':
        if (c === '"') this.quote(at);
        return;
      case 'afterQuote':
        if (WHITE.test(c)) return;
        if (c === '}') return this.end(whole);
        if (c === ',') this.state = 'afterComma';
        else if (c === '"') this.quote(at);
        else this.state = 'content';
        return;
      case 'afterComma':
        if (WHITE.test(c)) return;
        if (c === '"') {
          this.state = 'commandsKey';
          this.keyIndex = 0;
          this.keyQuoteAt = at;
        } else this.state = 'content';
        return;
      case 'commandsKey':
        if (c.toLowerCase() === COMMANDS_KEY[this.keyIndex]) {
          this.keyIndex += 1;
          if (this.keyIndex === COMMANDS_KEY.length) this.end(whole);
          return;
        }
        // The quote that opened the key is a closing quote to try too; its next character decides.
        if (this.keyIndex === 0) {
          this.quoteAt = this.keyQuoteAt;
          this.state = 'afterQuote';
          this.step(c, at, whole);
          return;
        }
        this.state = 'content';
        if (c === '"') this.quote(at);
    }
  }

  /** True while only a quote can move it on (looking for the key, or inside the value). */
  waitsForQuote(): boolean {
    return this.value !== null || this.phase === 'key' || (this.phase === 'value' && this.state === 'content');
  }

  private quote(at: number): void {
    this.quoteAt = at;
    this.state = 'afterQuote';
  }

  private end(whole: () => string): void {
    this.value = whole().slice(this.valueStart, this.quoteAt).trim();
  }
}

// A text that grows piece by piece, kept as copies of about 64 KiB: a piece read from a batch of
// events may share that batch's memory, which holding the piece itself would keep alive.
class GrowingText {
  length = 0;
  private readonly sealed: string[] = [];
  private open: string[] = [];
  private openLength = 0;
  private whole: string | null = '';

  push(piece: string): void {
    this.open.push(piece);
    this.openLength += piece.length;
    this.length += piece.length;
    this.whole = null;
    if (this.openLength >= 65536) {
      this.sealed.push(this.open.join(''));
      this.open = [];
      this.openLength = 0;
    }
  }

  text(): string {
    if (this.whole === null) this.whole = this.sealed.join('') + this.open.join('');
    return this.whole;
  }
}

/**
 * The answer of a reply that is still arriving, kept piece by piece: a piece costs time in its own
 * length, never in the whole reply's, and `text()` (what `extractAnswerText` gives for all the
 * pieces so far) only cuts the text.
 */
export class StreamingAnswer {
  private readonly all = new GrowingText();
  // The last characters pushed, long enough for any literal split across two pieces.
  private tail = '';
  private readonly answerOpen = new Finder('<answer>', true);
  private readonly answerClose = new Finder('</answer>', true);
  private readonly commandsOpen = new Finder('<commands>', true);
  private readonly commandsClose = new Finder('</commands>', true);
  private readonly commandsInAnswer = new Finder('<commands>', true);
  private readonly answerMarker = new Finder('<<ANSWER>>', false);
  private readonly commandsMarker = new Finder('<<COMMANDS>>', false);
  private readonly commandsMarkerInAnswer = new Finder('<<COMMANDS>>', false);
  private readonly jsonish = new JsonishAnswerScanner();
  // Where a trailing "<", "</" or "</ans" (a tag still arriving) starts; -1 when the text does not end in one.
  private partialTag = -1;
  private closedAnswer = '';
  private answerBeforeCommands: string | null = null;

  /** Everything pushed so far. */
  raw(): string {
    return this.all.text();
  }

  push(piece: string): void {
    if (!piece) return;
    // The whole text is only read once a literal is found, so a piece costs its own length.
    const pieceStart = this.all.length;
    this.all.push(piece);
    // Every literal starts with "<" or '"': a piece without either, after a tail without either,
    // cannot complete one (the common piece of a long reply: no strings built, nothing searched).
    const opens = OPENINGS.test(piece);
    if (!opens && !OPENINGS.test(this.tail) && this.jsonish.waitsForQuote()) {
      this.tail = piece.length >= TAIL ? piece.slice(-TAIL) : (this.tail + piece).slice(-TAIL);
      if (this.partialTag >= 0) this.trackPartialTag(piece, pieceStart);
      return;
    }
    const window = this.tail + piece;
    const windowStart = pieceStart - this.tail.length;
    this.tail = window.slice(-TAIL);

    if (this.answerOpen.scan(window, windowStart)) {
      this.answerClose.from = this.commandsInAnswer.from = this.answerOpen.at + 8;
    }
    if (this.answerOpen.at >= 0) {
      if (this.answerClose.scan(window, windowStart)) {
        this.closedAnswer = this.raw().slice(this.answerClose.from, this.answerClose.at).trim();
      }
      if (this.commandsInAnswer.scan(window, windowStart)) {
        this.answerBeforeCommands = this.raw()
          .slice(this.commandsInAnswer.from, this.commandsInAnswer.at)
          .replace(/<\/?[a-z]*$/i, '')
          .trim();
      }
    }
    if (this.commandsOpen.scan(window, windowStart)) this.commandsClose.from = this.commandsOpen.at + 10;
    if (this.commandsOpen.at >= 0) this.commandsClose.scan(window, windowStart);
    if (this.answerMarker.scan(window, windowStart)) this.commandsMarkerInAnswer.from = this.answerMarker.at + 10;
    this.commandsMarker.scan(window, windowStart);
    if (this.answerMarker.at >= 0) this.commandsMarkerInAnswer.scan(window, windowStart);
    if (this.answerOpen.at < 0) this.jsonish.push(piece, pieceStart, window, windowStart, () => this.raw());
    if (opens || this.partialTag >= 0) this.trackPartialTag(piece, pieceStart);
  }

  private trackPartialTag(piece: string, pieceStart: number): void {
    for (let i = 0; i < piece.length; i += 1) {
      const c = piece[i]!;
      if (c === '<') this.partialTag = pieceStart + i;
      else if (this.partialTag >= 0 && !(LETTER.test(c) || (c === '/' && pieceStart + i === this.partialTag + 1))) this.partialTag = -1;
    }
  }

  text(): string {
    // A closed answer element, or a closed commands element without one.
    if (this.answerClose.at >= 0) return this.closedAnswer;
    if (this.commandsClose.at >= 0) return '';
    // Marker lines.
    if (this.answerMarker.at >= 0) {
      const end = this.commandsMarkerInAnswer.at;
      return this.raw().slice(this.answerMarker.at + 10, end >= 0 ? end : undefined).trim();
    }
    if (this.commandsMarker.at >= 0) return this.raw().slice(0, this.commandsMarker.at).trim();
    // An answer element still arriving: up to a commands element, without a tag still arriving.
    if (this.answerOpen.at >= 0) {
      if (this.answerBeforeCommands !== null) return this.answerBeforeCommands;
      return this.raw().slice(this.answerOpen.at + 8, this.partialTag >= 0 ? this.partialTag : undefined).trim();
    }
    if (this.jsonish.value) return this.jsonish.value;
    return this.raw().trim();
  }
}
