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
  appendOutput(tabId: string, text: string): void;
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

export const useTerminalSessionStore = create<TerminalSessionState>()((set, get) => {
  const update = (tabId: string, change: (record: TerminalSessionRecord, now: number) => Partial<TerminalSessionRecord>) => {
    set((state) => {
      const now = Date.now();
      const record = state.sessions[tabId] ?? freshRecord(now);
      return { sessions: { ...state.sessions, [tabId]: { ...record, ...change(record, now), lastUpdatedAt: now } } };
    });
  };

  return {
    sessions: {},

    appendOutput(tabId, text) {
      update(tabId, (record, now) => ({
        plainTextTail: keepTail(record.plainTextTail + text, OUTPUT_TAIL_LIMIT),
        lastOutputAt: now,
        outputTotalChars: (record.outputTotalChars ?? 0) + text.length,
      }));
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
      const total = record.outputTotalChars ?? record.plainTextTail.length;
      if (!(sinceChars < total)) return '';
      const tailStart = total - record.plainTextTail.length;
      const from = Math.max(0, Math.floor(sinceChars) - tailStart);
      return cleanTerminalOutput(record.plainTextTail.slice(from));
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
