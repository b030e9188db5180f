// What the main window does with the product site: it fetches the runtime configuration
// once, configures usage events from it and the active profile, forwards control API
// telemetry as usage events (each delivery of many with one update of the queue), checks for
// updates, and fills the start-up notice and the feedback dialog hooks. Installed as one
// main-window handler.

import { createElement } from 'react';
import { listen } from '../bridge';
import { registerFeedbackDialogView, type FeedbackDialogViewProps } from '../statusbar/feedbackDialog';
import { setFeedbackBaseSource } from '../statusbar/siteAddresses';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { setStartupDisplayLoader } from './startupDisplay';
import { FeedbackDialog } from '../services/FeedbackDialog';
import { logDebug } from '../reporting/logger';
import { useRuntimeConfigStore, type RuntimeConfig } from '../services/runtimeConfig';
import { loadStartupDisplay } from '../services/startupNotice';
import { runUpdateCheck } from '../services/updates';
import { configureAnalytics, flushAnalytics, persistAnalytics, readTelemetryDelivery, track, trackMany, type UsageProps } from '../reporting/usage';

export const CONTROL_TELEMETRY_EVENT = 'harrowmint:control-telemetry';

function themeId(): string {
  const state = useConfigStore.getState().config.theme.presetState;
  return state.activeCustomThemeId || state.activeBundlePresetId || 'custom-edited';
}

function appProps(): UsageProps {
  return { surface: 'main', themeId: themeId() };
}

/** Resolves once the configuration of the active profile has been loaded (or its load ended). */
function configLoaded(): Promise<void> {
  return new Promise((resolve) => {
    const ready = () => useConfigStore.getState().internal.profile !== null;
    if (ready()) return resolve();
    let sawLoading = useConfigStore.getState().isLoading;
    const unsubscribe = useConfigStore.subscribe((state) => {
      if (state.isLoading) sawLoading = true;
      if (ready() || (sawLoading && !state.isLoading)) {
        unsubscribe();
        resolve();
      }
    });
  });
}

function FeedbackDialogView({ baseUrl, surface, onClose }: FeedbackDialogViewProps) {
  return createElement(FeedbackDialog, { isOpen: true, onClose, feedbackBaseUrl: baseUrl, surface });
}

function logResolved(config: RuntimeConfig): void {
  logDebug('runtime-config', 'Resolved runtime config', {
    source: config.source,
    runtimeConfigUrl: config.runtimeConfigUrl,
    analyticsBaseUrl: config.analyticsBaseUrl,
    feedbackBaseUrl: config.feedbackBaseUrl,
    analyticsEnabled: config.analyticsEnabled,
    usedLocalTestServer: config.useLocalInsightsForTesting,
    error: config.lastError,
  });
}

export function installSiteServices(): () => void {
  const undo: Array<() => void> = [];
  let stopped = false;
  setStartupDisplayLoader(() => loadStartupDisplay());
  setFeedbackBaseSource(() => useRuntimeConfigStore.getState().runtimeConfig.feedbackBaseUrl);
  registerFeedbackDialogView(FeedbackDialogView);

  // Usage events start only once the site's answer and the profile are known, so a site
  // that switched events off never receives app_opened.
  let opened = false;
  let lastKey = '';
  const configure = () => {
    const runtime = useRuntimeConfigStore.getState().runtimeConfig;
    const profile = useProfileStore.getState().activeProfile;
    const key = JSON.stringify([runtime.analyticsEnabled, runtime.analyticsBaseUrl, profile]);
    if (key === lastKey) return;
    lastKey = key;
    const result = configureAnalytics({ enabled: runtime.analyticsEnabled, endpointBaseUrl: runtime.analyticsBaseUrl, profile });
    if (result.firstRun) track('app_installed', appProps(), { immediate: true });
    if (!opened && runtime.analyticsEnabled) {
      opened = true;
      track('app_opened', appProps(), { immediate: true });
    }
  };

  let lastUpdateUrl: string | null | undefined;
  const checkUpdates = () => {
    const url = useRuntimeConfigStore.getState().runtimeConfig.desktopUpdateInfoUrl;
    if (url === lastUpdateUrl) return;
    lastUpdateUrl = url;
    void runUpdateCheck(url);
  };
  checkUpdates();

  void Promise.all([useRuntimeConfigStore.getState().refreshRuntimeConfig(false), configLoaded()]).then(([config]) => {
    if (stopped) return;
    logResolved(config);
    configure();
    checkUpdates();
    undo.push(useRuntimeConfigStore.subscribe(() => { configure(); checkUpdates(); }));
    undo.push(useProfileStore.subscribe(configure));
  });

  const onPageHide = () => {
    // The closing event is written at once with what was queued before it; a queue change
    // still waiting for its second is written here only when that event was not recorded.
    track('app_closed', appProps(), { immediate: true });
    persistAnalytics();
    void flushAnalytics();
  };
  window.addEventListener('pagehide', onPageHide);
  undo.push(() => window.removeEventListener('pagehide', onPageHide));

  void listen<unknown>(CONTROL_TELEMETRY_EVENT, (payload) => {
    const delivery = readTelemetryDelivery(payload);
    if (delivery) trackMany(delivery.entries, { dropped: delivery.dropped });
  }).then(
    (unlisten) => (stopped ? unlisten() : undo.push(unlisten)),
    () => undefined,
  );

  return () => {
    stopped = true;
    for (const fn of undo.reverse()) fn();
    setStartupDisplayLoader(null);
    registerFeedbackDialogView(null);
  };
}
