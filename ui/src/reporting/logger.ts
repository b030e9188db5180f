// The page's logger. Every line goes to the console as "[harrowmint:<scope>] message";
// the main window additionally hands each entry to a forwarder (the native debug log).

export type LogLevel = 'debug' | 'warn' | 'error';

export type LogForwarder = (
  level: LogLevel,
  scope: string,
  message: string,
  details: string | undefined,
) => void | Promise<void>;

let forwarder: LogForwarder | null = null;

declare global {
  // eslint-disable-next-line no-var
  var __HARROWMINT_DEBUG__: unknown;
}

export function setLogForwarder(next: LogForwarder | null): void {
  forwarder = next;
}

export function setDebugLogging(enabled: boolean): void {
  globalThis.__HARROWMINT_DEBUG__ = enabled;
}

export function isDebugLogging(): boolean {
  return globalThis.__HARROWMINT_DEBUG__ === true;
}

function detailsText(details: unknown): string | undefined {
  if (details === undefined) return undefined;
  try {
    const text = JSON.stringify(details);
    return text === undefined ? String(details) : text;
  } catch {
    return String(details);
  }
}

function write(level: LogLevel, scope: string, message: string, details?: unknown): void {
  const line = `[harrowmint:${scope}] ${message}`;
  const debugOn = isDebugLogging();
  const shown = details === undefined ? '' : details;
  if (level === 'error') console.error(line, shown);
  else if (level === 'warn') console.warn(line, shown);
  else if (debugOn) console.debug(line, shown);

  if (forwarder && (level === 'error' || debugOn)) {
    try {
      const pending = forwarder(level, scope, message, detailsText(details));
      if (pending && typeof (pending as Promise<void>).catch === 'function') {
        (pending as Promise<void>).catch(() => {});
      }
    } catch {
      // A failing forwarder never stops the logging call.
    }
  }
}

export function logDebug(scope: string, message: string, details?: unknown): void {
  write('debug', scope, message, details);
}

export function logWarn(scope: string, message: string, details?: unknown): void {
  write('warn', scope, message, details);
}

export function logError(scope: string, message: string, details?: unknown): void {
  write('error', scope, message, details);
}
