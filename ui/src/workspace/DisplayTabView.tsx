// A display tab's content: its title, its text and the page behind it.

import type { WorkspaceTab } from '../stores/workspaceStore';

export function DisplayTabView({ tab, visible }: { tab: WorkspaceTab; visible: boolean }) {
  const content = tab.displayContent;
  return (
    <section className="hm-display-tab" data-tab-id={tab.id} aria-hidden={!visible}>
      <h2>{tab.title}</h2>
      {content?.body ? <pre className="hm-display-body">{content.body}</pre> : null}
      {content?.launchUrl ? (
        <a href={content.launchUrl} target="_blank" rel="noreferrer">
          {content.launchUrl}
        </a>
      ) : null}
    </section>
  );
}
