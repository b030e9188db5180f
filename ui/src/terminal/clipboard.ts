// The clipboards as the terminal views use them. In the app the system side is the host's X
// selections: CLIPBOARD for copy and paste, PRIMARY for the selected text that the middle
// button pastes (the web view's own clipboard interface answers nothing for other programs'
// text). In a plain browser CLIPBOARD is the page's clipboard and PRIMARY has no system side.
// Each helper always keeps the last text read or written here, so copy and paste between our
// own views keep working where the system side is missing or refuses access.

import { isNativeHost } from '../bridge';
import { readClipboardText, writeClipboardText, type ClipboardSelection } from '../backend';

export interface SystemClipboard {
  readText?: () => Promise<string>;
  writeText?: (text: string) => Promise<void>;
}

function systemSelection(selection: ClipboardSelection): SystemClipboard | undefined {
  if (isNativeHost()) {
    return { readText: () => readClipboardText(selection), writeText: (text) => writeClipboardText(selection, text) };
  }
  if (selection === 'primary' || typeof navigator === 'undefined') return undefined;
  return navigator.clipboard as SystemClipboard | undefined;
}

export class ClipboardHelper {
  private remembered = '';
  private offered: string | null = null;
  private offering = false;

  constructor(private readonly system: () => SystemClipboard | undefined = () => systemSelection('clipboard')) {}

  async readText(): Promise<string> {
    const clipboard = this.system();
    if (!clipboard || typeof clipboard.readText !== 'function') return this.remembered;
    try {
      const text = await clipboard.readText();
      this.remembered = text;
      return text;
    } catch {
      return this.remembered;
    }
  }

  async writeText(text: string): Promise<void> {
    try {
      await this.writeSystemText(text);
    } catch {
      // The remembered copy is enough inside the program.
    }
  }

  /**
   * Writes to the system clipboard and fails when it is missing or refuses, for callers that
   * tell the user the text is ready to paste in other programs; the copy is remembered either way.
   */
  async writeSystemText(text: string): Promise<void> {
    this.remembered = text;
    const clipboard = this.system();
    if (!clipboard || typeof clipboard.writeText !== 'function') throw new Error('The system clipboard is not available.');
    await clipboard.writeText(text);
  }

  /**
   * For a text that keeps changing (a selection growing under the pointer): remembered at once,
   * written with one system write at a time, and a text that a newer one replaced before its
   * turn is never written.
   */
  offer(text: string): void {
    this.remembered = text;
    this.offered = text;
    if (!this.offering) void this.writeOffered();
  }

  private async writeOffered(): Promise<void> {
    this.offering = true;
    while (this.offered !== null) {
      const text = this.offered;
      this.offered = null;
      const clipboard = this.system();
      if (!clipboard || typeof clipboard.writeText !== 'function') break;
      try {
        await clipboard.writeText(text);
      } catch {
        // Kept in memory for our own views.
      }
    }
    this.offered = null;
    this.offering = false;
  }

  /** The last text read or written (tests, the status bar's copy feedback). */
  lastText(): string {
    return this.remembered;
  }
}

/** CLIPBOARD: copy, the paste keys and the menus' Paste. */
export const clipboard = new ClipboardHelper();
/** PRIMARY: the terminal's selection, pasted with the middle button and Shift+Insert. */
export const primarySelection = new ClipboardHelper(() => systemSelection('primary'));
