// An action card of a reply, the "Review AI action" dialog and the full-permissions dialog.

import { useTranslation } from 'react-i18next';
import { useConfigStore } from '../stores/configStore';
import { actionButtonCaption, actionPreviewText, assessActionRisk, type AssistantAction, type RiskLevel } from './actions';
import { acknowledgeFullPermissions, activateAction, cancelReview, confirmReview, useActionReviewStore, type ActionTarget } from './actionSender';

function RiskBadge({ level }: { level: RiskLevel }) {
  const { t } = useTranslation();
  return <span className={`assistant-command-risk assistant-command-risk-${level}`}>{t(`assistantOverlay.risk.${level}`)}</span>;
}

export function ActionCard({ action, target }: { action: AssistantAction; target: ActionTarget }) {
  const { t } = useTranslation();
  const fullPermissions = useConfigStore((s) => s.config.assistant.fullPermissionsMode);
  const risk = assessActionRisk(action);
  const caption = actionButtonCaption(action, fullPermissions);
  return (
    <div className="assistant-action-card" data-risk={risk.level}>
      <div className="assistant-action-head">
        <strong className="assistant-action-label">{action.label}</strong>
        <RiskBadge level={risk.level} />
      </div>
      {action.description ? <p className="assistant-action-description">{action.description}</p> : null}
      <code className="assistant-action-preview" dir="ltr">{actionPreviewText(action)}</code>
      <button type="button" className="assistant-action-button" data-caption={caption} onClick={() => void activateAction(action, target)}>
        {t(`assistantOverlay.action.${caption}`)}
      </button>
    </div>
  );
}

function Modal({ title, children, onClose, className }: { title: string; children: React.ReactNode; onClose(): void; className: string }) {
  return (
    <div className="assistant-modal-overlay" onPointerDown={(e) => e.target === e.currentTarget && onClose()}>
      <div
        className={`assistant-modal ${className}`}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onKeyDown={(e) => {
          if (e.key === 'Escape') onClose();
        }}
      >
        <h2>{title}</h2>
        {children}
      </div>
    </div>
  );
}

export function ReviewDialog() {
  const { t } = useTranslation();
  const reviewing = useActionReviewStore((s) => s.reviewing);
  if (!reviewing) return null;
  const { action } = reviewing;
  const risk = assessActionRisk(action);
  const isCommand = action.kind === 'command';
  // Enter on a risky action's review cancels it: the focus starts on Cancel, not on running it.
  const cancelFirst = risk.level !== 'safe';
  return (
    <Modal title={t('assistantOverlay.review.title')} onClose={cancelReview} className="assistant-review-dialog">
      <p className="assistant-review-risk">
        <RiskBadge level={risk.level} /> {risk.summary}
      </p>
      {action.description ? (
        <section>
          <h3>{t('assistantOverlay.review.reason')}</h3>
          <p>{action.description}</p>
        </section>
      ) : null}
      <section>
        <h3>{t('assistantOverlay.review.action')}</h3>
        <code className="assistant-action-preview" dir="ltr">{actionPreviewText(action)}</code>
      </section>
      <div className="assistant-modal-actions">
        <button type="button" autoFocus={cancelFirst} onClick={cancelReview}>
          {t('assistantOverlay.review.cancel')}
        </button>
        {isCommand ? (
          <button type="button" onClick={() => void confirmReview('type-only')}>
            {t('assistantOverlay.review.typeOnly')}
          </button>
        ) : null}
        <button type="button" className="assistant-primary" autoFocus={!cancelFirst} onClick={() => void confirmReview('run')}>
          {isCommand ? t('assistantOverlay.review.runNow') : t('assistantOverlay.review.sendControl')}
        </button>
      </div>
    </Modal>
  );
}

export function FullPermissionsDialog() {
  const { t } = useTranslation();
  const open = useActionReviewStore((s) => s.fullPermissionsDialogOpen);
  if (!open) return null;
  const close = () => useActionReviewStore.getState().setFullPermissionsDialogOpen(false);
  return (
    <Modal title={t('assistantOverlay.fullPermissions.title')} onClose={close} className="assistant-full-permissions-dialog">
      <p>
        <RiskBadge level="danger" /> {t('assistantOverlay.fullPermissions.warning')}
      </p>
      <h3>{t('assistantOverlay.fullPermissions.heading')}</h3>
      <p>{t('assistantOverlay.fullPermissions.text')}</p>
      <div className="assistant-modal-actions">
        <button type="button" autoFocus onClick={close}>
          {t('assistantOverlay.fullPermissions.keepAsking')}
        </button>
        <button type="button" className="assistant-danger" onClick={acknowledgeFullPermissions}>
          {t('assistantOverlay.fullPermissions.enable')}
        </button>
      </div>
    </Modal>
  );
}
