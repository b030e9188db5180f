// A display tab's pane: its title, its small document and the web page it links to,
// embedded when the page may be shown inline.

import { useTranslation } from 'react-i18next';
import { openExternalLink } from '../backend';
import { errorMessage } from '../services/errors';
import { logError } from '../reporting/logger';
import { useRuntimeConfigStore } from '../services/runtimeConfig';
import { decorateSiteLink, displayHost, mayEmbedWebsite, normalizeWebUrl, PRODUCT_WEB_HOST } from '../services/webDisplays';
import { openWebPageWindow } from '../services/windows';
import { useConfigStore } from '../stores/configStore';
import type { DisplayTabContent, WorkspaceTab } from '../stores/workspaceStore';
import { displayBlocks, type DisplayBlock } from './displayBody';
import './tabBar.css';

const SCOPE = 'display-tab';

/**
 * What an embedded page may do: run, keep its own origin, submit forms and open popups
 * (which the host sends to the system browser). It never moves the main window, not even
 * on a click: that would reload the workspace and leave its shells running unseen.
 */
export const DISPLAY_FRAME_SANDBOX =
  'allow-scripts allow-same-origin allow-forms allow-popups allow-popups-to-escape-sandbox allow-modals allow-downloads';
export const DISPLAY_FRAME_REFERRER_POLICY = 'strict-origin-when-cross-origin';

/** The page a display tab links to: its launch address, decorated, when it is a web address. */
export function linkedAddress(content: DisplayTabContent | null, feedbackBase = ''): string | null {
  const launch = normalizeWebUrl(content?.launchUrl);
  if (!launch) return null;
  return normalizeWebUrl(decorateSiteLink(launch, feedbackBase));
}

function Block({ block }: { block: DisplayBlock }) {
  switch (block.kind) {
    case 'spacer':
      return <div className="hm-display-spacer" />;
    case 'heading':
      if (block.level === 1) return <h3 className="hm-display-h1">{block.text}</h3>;
      if (block.level === 2) return <h4 className="hm-display-h2">{block.text}</h4>;
      return <h5 className="hm-display-h3">{block.text}</h5>;
    case 'bullet':
      return (
        <div className="hm-display-bullet">
          <span aria-hidden="true">•</span> {block.text}
        </div>
      );
    default:
      return <p className="hm-display-paragraph">{block.text}</p>;
  }
}

function reportFailure(what: string) {
  return (error: unknown) => logError(SCOPE, what, { error: errorMessage(error, String(error)) });
}

export function DisplayTabView({ tab, visible }: { tab: WorkspaceTab; visible: boolean }) {
  const { t } = useTranslation();
  const allowAny = useConfigStore((s) => s.config.features.allowAnyWebsiteInTabs);
  const content = tab.displayContent;
  const linked = linkedAddress(content, useRuntimeConfigStore((s) => s.runtimeConfig.feedbackBaseUrl));
  const blocks = displayBlocks(content?.body ?? '');
  const embed = linked !== null && mayEmbedWebsite(linked, allowAny);
  const host = linked ? displayHost(linked) : '';

  return (
    <section
      className="hm-display-tab"
      data-tab-id={tab.id}
      data-frame-only={linked !== null && blocks.length === 0 ? 'true' : undefined}
      aria-hidden={!visible}
    >
      <header className="hm-display-header">
        <div className="hm-display-heading">
          <span className="hm-display-kicker">{t('displayTab.kicker')}</span>
          <h2 className="hm-display-title">{tab.title}</h2>
        </div>
        {linked ? (
          <div className="hm-display-actions">
            <button type="button" onClick={() => void openWebPageWindow(linked, tab.title).catch(reportFailure('Failed to open web page window'))}>
              {t('displayTab.openWindow')}
            </button>
            <button type="button" onClick={() => void openExternalLink(linked).catch(reportFailure('Failed to open link in browser'))}>
              {t('displayTab.openBrowser')}
            </button>
          </div>
        ) : null}
      </header>
      {blocks.length > 0 ? (
        <div className="hm-display-body">
          {blocks.map((block, index) => (
            <Block key={index} block={block} />
          ))}
        </div>
      ) : null}
      {linked ? (
        <section className="hm-display-linked">
          <h3 className="hm-display-linked-title">{t('displayTab.linkedPage')}</h3>
          {embed ? (
            <>
              <p className="hm-display-note">
                {host ? t('displayTab.loadingHost', { host }) : t('displayTab.loadingPage')}
              </p>
              <iframe
                className="hm-display-frame"
                src={linked}
                title={t('displayTab.frameTitle', { title: tab.title })}
                referrerPolicy={DISPLAY_FRAME_REFERRER_POLICY}
                sandbox={DISPLAY_FRAME_SANDBOX}
                loading={visible ? 'eager' : 'lazy'}
              />
            </>
          ) : (
            <div className="hm-display-limited" role="note">
              <p>{t('displayTab.limitedNotice', { host: PRODUCT_WEB_HOST })}</p>
              <p>{t('displayTab.limitedHelp')}</p>
            </div>
          )}
        </section>
      ) : null}
    </section>
  );
}
