// The clipboard as the terminal views use it: the system clipboard when the page may
// use it, and always the last text read or written here, so copy and paste between
// our own views keep working where the system clipboard is missing or refuses access.

export interface SystemClipboard {
  readText?: () => Promise<string>;
  writeText?: (text: string) => Promise<void>;
}

function pageClipboard(): SystemClipboard | undefined {
  return typeof navigator === 'undefined' ? undefined : (navigator.clipboard as SystemClipboard | undefined);
}

export class ClipboardHelper {
  private remembered = '';

  constructor(private readonly system: () => SystemClipboard | undefined = pageClipboard) {}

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
    this.remembered = text;
    const clipboard = this.system();
    if (!clipboard || typeof clipboard.writeText !== 'function') return;
    try {
      await clipboard.writeText(text);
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

  /** The last text read or written (tests, the status bar's copy feedback). */
  lastText(): string {
    return this.remembered;
  }
}

export const clipboard = new ClipboardHelper();
