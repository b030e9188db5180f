// What the terminal panes know about each tab's session: the recent raw output, the
// last input and a serialised screen snapshot. It outlives the panes, so a pane that
// mounts again can restore its screen.

import { create } from 'zustand';
import { cleanTerminalOutput } from './cleanOutput';

export const OUTPUT_TAIL_LIMIT = 100_000;

export interface TerminalSessionRecord {
  /** Always empty; kept for the record's shape. */
  outputChunks: string[];
  plainTextTail: string;
  serializedSnapshot: string;
  lastInput: string;
  lastInputAt: number;
  lastOutputAt: number;
  lastUpdatedAt: number;
  /** How many characters of output were ever appended (the tail keeps only the newest). */
  outputTotalChars: number;
}

export interface TerminalSessionState {
  sessions: Record<string, TerminalSessionRecord>;
  /** `skipped`: output left out before `text` (counted in `outputTotalChars`, never kept). */
  appendOutput(tabId: string, text: string, skipped?: number): void;
  appendInput(tabId: string, text: string): void;
  setSerializedSnapshot(tabId: string, text: string): void;
  resetSessions(): void;
  getRecentText(tabId: string, maxChars?: number): string;
  getRecentTextByLines(tabId: string, maxLines?: number): string;
  /** The cleaned output appended after the first `sinceChars` characters (what the tail still holds of it). */
  getOutputSince(tabId: string, sinceChars: number): string;
}

function freshRecord(now: number): TerminalSessionRecord {
  return {
    outputChunks: [],
    plainTextTail: '',
    serializedSnapshot: '',
    lastInput: '',
    lastInputAt: 0,
    lastOutputAt: 0,
    lastUpdatedAt: now,
    outputTotalChars: 0,
  };
}

/** The last `limit` UTF-16 units, never starting on the second half of a surrogate pair. */
function keepTail(text: string, limit: number): string {
  if (text.length <= limit) return text;
  let start = text.length - limit;
  const code = text.charCodeAt(start);
  if (code >= 0xdc00 && code <= 0xdfff) start += 1;
  return text.slice(start);
}

/**
 * A tab's output tail as the chunks it came in, joined and cut only when it is read: a chunk
 * costs the page no copy of the whole tail (a 64 KiB chunk used to build a new 100,000-unit
 * string). Whole chunks that lie beyond the limit give way at once, so it holds at most the
 * limit and one chunk.
 */
class OutputTail {
  private chunks: string[];
  private length: number;
  private joined: string | null;

  constructor(text: string) {
    this.chunks = text ? [text] : [];
    this.length = text.length;
    this.joined = text;
  }

  append(text: string): void {
    if (!text) return;
    this.chunks.push(text);
    this.length += text.length;
    this.joined = null;
    let drop = 0;
    while (drop < this.chunks.length - 1 && this.length - this.chunks[drop].length >= OUTPUT_TAIL_LIMIT) {
      this.length -= this.chunks[drop].length;
      drop += 1;
    }
    if (drop > 0) this.chunks.splice(0, drop);
  }

  text(): string {
    if (this.joined === null) {
      this.joined = keepTail(this.chunks.length === 1 ? this.chunks[0] : this.chunks.join(''), OUTPUT_TAIL_LIMIT);
      this.chunks = this.joined ? [this.joined] : [];
      this.length = this.joined.length;
    }
    return this.joined;
  }
}

/** The tails behind the records appendOutput made (a record from elsewhere has a plain text). */
const tails = new WeakMap<TerminalSessionRecord, OutputTail>();

/**
 * A record with `fields` changed. Its `plainTextTail` stays the tail's until someone reads it,
 * so the record can be replaced for every chunk at little cost.
 */
function nextRecord(record: TerminalSessionRecord, fields: Partial<TerminalSessionRecord>, tail?: OutputTail): TerminalSessionRecord {
  const kept = tail ?? tails.get(record);
  const next = {
    outputChunks: record.outputChunks,
    serializedSnapshot: record.serializedSnapshot,
    lastInput: record.lastInput,
    lastInputAt: record.lastInputAt,
    lastOutputAt: record.lastOutputAt,
    lastUpdatedAt: record.lastUpdatedAt,
    outputTotalChars: record.outputTotalChars,
    ...fields,
  } as TerminalSessionRecord;
  if (!kept) {
    next.plainTextTail = fields.plainTextTail ?? record.plainTextTail;
    return next;
  }
  Object.defineProperty(next, 'plainTextTail', { get: () => kept.text(), enumerable: true, configurable: true });
  tails.set(next, kept);
  return next;
}

export const useTerminalSessionStore = create<TerminalSessionState>()((set, get) => {
  const update = (tabId: string, change: (record: TerminalSessionRecord, now: number) => Partial<TerminalSessionRecord>, tail?: (record: TerminalSessionRecord) => OutputTail) => {
    set((state) => {
      const now = Date.now();
      const record = state.sessions[tabId] ?? freshRecord(now);
      const next = nextRecord(record, { ...change(record, now), lastUpdatedAt: now }, tail?.(record));
      return { sessions: { ...state.sessions, [tabId]: next } };
    });
  };

  return {
    sessions: {},

    appendOutput(tabId, text, skipped = 0) {
      const added = Math.max(0, skipped) + text.length;
      update(
        tabId,
        (record, now) => ({ lastOutputAt: now, outputTotalChars: (record.outputTotalChars ?? 0) + added }),
        (record) => {
          let tail = tails.get(record);
          if (!tail) tail = new OutputTail(skipped > 0 ? '' : record.plainTextTail);
          else if (skipped > 0) tail = new OutputTail('');
          tail.append(text);
          return tail;
        },
      );
    },

    appendInput(tabId, text) {
      update(tabId, (_record, now) => ({ lastInput: text, lastInputAt: now }));
    },

    setSerializedSnapshot(tabId, text) {
      update(tabId, () => ({ serializedSnapshot: text }));
    },

    resetSessions() {
      set({ sessions: {} });
    },

    getRecentText(tabId, maxChars = 10_000) {
      const record = get().sessions[tabId];
      if (!record || !record.plainTextTail || !(maxChars > 0)) return '';
      const cleaned = cleanTerminalOutput(record.plainTextTail);
      return cleaned.length <= maxChars ? cleaned : cleaned.slice(cleaned.length - Math.floor(maxChars));
    },

    getOutputSince(tabId, sinceChars) {
      const record = get().sessions[tabId];
      if (!record) return '';
      const tail = record.plainTextTail;
      const total = record.outputTotalChars ?? tail.length;
      if (!(sinceChars < total)) return '';
      const tailStart = total - tail.length;
      const from = Math.max(0, Math.floor(sinceChars) - tailStart);
      return cleanTerminalOutput(tail.slice(from));
    },

    getRecentTextByLines(tabId, maxLines = 120) {
      const record = get().sessions[tabId];
      if (!record || !record.plainTextTail || !(maxLines > 0)) return '';
      const cleaned = cleanTerminalOutput(record.plainTextTail);
      const lines = cleaned.split('\n');
      if (lines.length <= maxLines) return cleaned;
      return lines.slice(lines.length - Math.floor(maxLines)).join('\n');
    },
  };
});
