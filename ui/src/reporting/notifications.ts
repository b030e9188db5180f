// Notifications a window shows over its view (a failed save, a window that did not
// open). Each has an id: showing an id again replaces the earlier one and starts its time
// again. Each closes by itself after a few seconds, unless it is shown with autoClose
// false (the update notices) or carries an action the user has not taken yet; while the
// pointer rests on one, its time stands still.

import { create } from 'zustand';

export type NotificationColor = 'red' | 'yellow' | 'blue' | 'green' | 'teal' | 'gray';

export interface AppNotification {
  id: string;
  color: NotificationColor;
  title?: string;
  message: string;
  /** Shows a busy indicator beside the text. */
  loading?: boolean;
  /** A compact button below the text. */
  action?: { label: string; onClick(): void };
  /** How long it stays, in ms; false: until the user closes it. Default: by the length of its text. */
  autoClose?: number | false;
}

export type NotificationInput = Omit<AppNotification, 'id'> & { id?: string };

export interface NotificationState {
  notifications: AppNotification[];
  show(notification: NotificationInput): string;
  hide(id: string): void;
  /** The pointer is over it: its time stands still until `release`. */
  hold(id: string): void;
  release(id: string): void;
  /** Its action was taken: from now on it closes like any other. */
  actionTaken(id: string): void;
  clear(): void;
}

/** How long a notification stays without an explicit time: 4 to 10 s, longer texts longer. */
export function autoCloseDelay(notification: Pick<AppNotification, 'title' | 'message'>): number {
  const length = (notification.title ?? '').length + notification.message.length;
  return Math.min(10000, Math.max(4000, 2000 + 40 * length));
}

function closesAfter(notification: AppNotification, actionTaken: boolean): number | null {
  if (notification.autoClose === false) return null;
  if (notification.action && !actionTaken) return null;
  return notification.autoClose ?? autoCloseDelay(notification);
}

let counter = 0;
const timers = new Map<string, ReturnType<typeof setTimeout>>();
const held = new Set<string>();
const actedOn = new Set<string>();

function stopTimer(id: string): void {
  const timer = timers.get(id);
  if (timer !== undefined) clearTimeout(timer);
  timers.delete(id);
}

export const useNotificationStore = create<NotificationState>()((set, get) => {
  const startTimer = (id: string) => {
    stopTimer(id);
    const notification = get().notifications.find((n) => n.id === id);
    if (!notification || held.has(id)) return;
    const delay = closesAfter(notification, actedOn.has(id));
    if (delay !== null) timers.set(id, setTimeout(() => get().hide(id), delay));
  };

  return {
    notifications: [],
    show(notification) {
      const id = notification.id ?? `notification-${++counter}`;
      const entry: AppNotification = { ...notification, id };
      actedOn.delete(id);
      set((state) => ({ notifications: [...state.notifications.filter((n) => n.id !== id), entry] }));
      startTimer(id);
      return id;
    },
    hide(id) {
      stopTimer(id);
      held.delete(id);
      actedOn.delete(id);
      set((state) => ({ notifications: state.notifications.filter((n) => n.id !== id) }));
    },
    hold(id) {
      held.add(id);
      stopTimer(id);
    },
    release(id) {
      held.delete(id);
      startTimer(id);
    },
    actionTaken(id) {
      actedOn.add(id);
      startTimer(id);
    },
    clear() {
      for (const id of [...timers.keys()]) stopTimer(id);
      held.clear();
      actedOn.clear();
      set({ notifications: [] });
    },
  };
});

export function showNotification(notification: NotificationInput): string {
  return useNotificationStore.getState().show(notification);
}

export function hideNotification(id: string): void {
  useNotificationStore.getState().hide(id);
}
