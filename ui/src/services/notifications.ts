// Notifications a window shows over its view (a failed save, a window that did not
// open). Each has an id: showing an id again replaces the earlier one.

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
}

export interface NotificationState {
  notifications: AppNotification[];
  show(notification: Omit<AppNotification, 'id'> & { id?: string }): string;
  hide(id: string): void;
  clear(): void;
}

let counter = 0;

export const useNotificationStore = create<NotificationState>()((set) => ({
  notifications: [],
  show(notification) {
    const id = notification.id ?? `notification-${++counter}`;
    const entry: AppNotification = { ...notification, id };
    set((state) => ({ notifications: [...state.notifications.filter((n) => n.id !== id), entry] }));
    return id;
  },
  hide(id) {
    set((state) => ({ notifications: state.notifications.filter((n) => n.id !== id) }));
  },
  clear() {
    set({ notifications: [] });
  },
}));

export function showNotification(notification: Omit<AppNotification, 'id'> & { id?: string }): string {
  return useNotificationStore.getState().show(notification);
}

export function hideNotification(id: string): void {
  useNotificationStore.getState().hide(id);
}
