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

function fromJson(value: JsonContainer, source: string, trimmed: string): ParsedReply {
  const member = isObject(value) ? value.answer : undefined;
  const answer = typeof member === 'string' && member.trim() ? member.trim() : trimmed;
  const actions = parseActions(source);
  return { answer, commands: actions.length > 0 ? actions : recoverCommands(answer, source) };
}

export function parseAssistantReply(text: string): ParsedReply {
  const trimmed = text.trim();
  const split = splitReply(text);
  if (split) {
    const actions = split.commands ? parseActions(split.commands) : [];
    const answer = split.answer || trimmed;
    if (actions.length > 0) return { answer, commands: actions };
    if (split.commands === '' || split.commands === '[]' || split.commands === 'null') return { answer, commands: [] };
    return { answer, commands: recoverCommands(split.answer, split.commands) };
  }
  const whole = parseJsonValue(text);
  if (whole) return fromJson(whole, text, trimmed);
  const candidate = extractJsonCandidate(text);
  const fromCandidate = parseJsonValue(candidate);
  if (fromCandidate) return fromJson(fromCandidate, candidate, trimmed);
  const jsonish = extractJsonishAnswer(candidate);
  if (jsonish) return { answer: jsonish, commands: recoverCommands(jsonish, candidate) };
  return { answer: trimmed, commands: recoverCommands(trimmed, text) };
}

/** The answer part of a reply that may still be arriving. */
export function extractAnswerText(text: string): string {
  const split = splitReply(text);
  if (split) return split.answer;
  const open = /<answer>/i.exec(text);
  if (open) {
    let rest = text.slice(open.index + open[0].length);
    const close = rest.search(/<\/answer>/i);
    if (close >= 0) rest = rest.slice(0, close);
    const commands = rest.search(/<commands>/i);
    if (commands >= 0) rest = rest.slice(0, commands);
    // A closing tag that has only partly arrived is not shown either.
    return rest.replace(/<\/?[a-z]*$/i, '').trim();
  }
  const jsonish = extractJsonishAnswer(text);
  if (jsonish) return jsonish;
  let plain = text.split('<<ANSWER>>').join('');
  const cut = plain.indexOf('<<COMMANDS>>');
  if (cut >= 0) plain = plain.slice(0, cut);
  return plain.trim();
}
