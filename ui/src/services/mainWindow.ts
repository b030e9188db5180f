// What only the main window does with the logger and uncaught errors: every log entry
// goes to the native debug log, debug output is always on, and uncaught errors are
// logged at error level.

import { debugLogToBackend } from '../backend';
import { useConfigStore } from '../stores/configStore';
import { logDebug, logError, setDebugLogging, setLogForwarder } from '../reporting/logger';

type DebugLogSink = (level: string, scope: string, message: string, payload: string | null) => Promise<unknown>;

/** Forwards the page's log to the native debug log; answers the function that undoes it. */
export function installMainWindowLogging(sink: DebugLogSink = debugLogToBackend): () => void {
  setLogForwarder((level, scope, message, details) => sink(level, scope, message, details ?? null).then(() => undefined));
  setDebugLogging(true);
  let last = useConfigStore.getState().config.features.debugLogging;
  const unsubscribe = useConfigStore.subscribe((state) => {
    const configuredValue = state.config.features.debugLogging;
    if (configuredValue === last) return;
    last = configuredValue;
    // The setting is recorded only: the main window keeps debug output on.
    setDebugLogging(true);
    logDebug('app', 'Debug logging forced on', { configuredValue });
  });
  return () => {
    unsubscribe();
    setLogForwarder(null);
  };
}

/** Logs uncaught errors and unhandled rejections of the main window. */
export function installMainWindowErrorLogging(target: Window = window): () => void {
  const onError = (event: ErrorEvent) => {
    logError('app', 'Unhandled window error', {
      message: event.message,
      source: event.filename,
      line: event.lineno,
      column: event.colno,
    });
  };
  const onRejection = (event: PromiseRejectionEvent) => {
    const reason = event.reason;
    logError('app', 'Unhandled promise rejection', {
      reason: reason instanceof Error ? reason.message || String(reason) : String(reason),
    });
  };
  target.addEventListener('error', onError);
  target.addEventListener('unhandledrejection', onRejection);
  return () => {
    target.removeEventListener('error', onError);
    target.removeEventListener('unhandledrejection', onRejection);
  };
}
