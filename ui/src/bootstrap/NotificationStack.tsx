// The window's notifications, newest last, each with a close button. The pointer resting
// on one holds its time; taking its action lets it close like the others.

import { useNotificationStore } from '../reporting/notifications';

const COLORS: Record<string, string> = { red: '#c0392b', yellow: '#b7950b', blue: '#2471a3', green: '#1e8449', teal: '#12a594', gray: '#7f8c8d' };

export function NotificationStack() {
  const notifications = useNotificationStore((s) => s.notifications);
  const { hide, hold, release, actionTaken } = useNotificationStore.getState();
  if (notifications.length === 0) return null;
  return (
    <div className="hm-notifications" aria-live="polite">
      {notifications.map((n) => (
        <div
          key={n.id}
          className="hm-notification"
          role="alert"
          data-notification-id={n.id}
          style={{ borderLeftColor: COLORS[n.color] ?? COLORS.blue }}
          onMouseEnter={() => hold(n.id)}
          onMouseLeave={() => release(n.id)}
        >
          {n.loading ? <span className="hm-notification-busy" role="progressbar" aria-label="Busy" /> : null}
          {n.title ? <strong>{n.title}</strong> : null}
          <span>{n.message}</span>
          {n.action ? (
            <button
              type="button"
              className="hm-notification-action"
              onClick={() => {
                actionTaken(n.id);
                n.action?.onClick();
              }}
            >
              {n.action.label}
            </button>
          ) : null}
          <button type="button" aria-label="Close" onClick={() => hide(n.id)}>
            ×
          </button>
        </div>
      ))}
    </div>
  );
}
