// A button that opens a small menu under it. Escape, a press outside and choosing an
// item close it; the arrow keys, Home and End move between the enabled items.
//
// The trigger's tooltip is drawn by the page, not the platform: a native tooltip is a window
// of its own that can open over the menu's first item and take the click meant for it. This
// one shows only while the menu is closed, goes at the first press or key, and lets the
// pointer through.

import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type ReactNode } from 'react';

export type MenuEntry =
  | { type: 'item'; key: string; label: string; onSelect(): void; disabled?: boolean; danger?: boolean }
  | { type: 'heading'; key: string; label: string }
  | { type: 'divider'; key: string };

export interface MenuButtonProps {
  /** The trigger's accessible name. */
  label: string;
  /** The trigger's tooltip; the accessible name when absent. */
  tooltip?: string;
  className?: string;
  disabled?: boolean;
  active?: boolean;
  entries: readonly MenuEntry[];
  onOpen?(): void;
  /** Its items place the keyboard focus themselves (new tabs, dialogs, windows): no return to the terminal. */
  keepsFocus?: boolean;
  children: ReactNode;
}

const ITEM_SELECTOR = '[role="menuitem"]:not(:disabled)';
/** How long the pointer rests on a trigger before its tooltip shows. */
export const TOOLTIP_DELAY_MS = 500;

export function MenuButton({ label, tooltip, className, disabled, active, entries, onOpen, keepsFocus, children }: MenuButtonProps) {
  const [open, setOpen] = useState(false);
  const [position, setPosition] = useState<{ left: number; top: number } | null>(null);
  const trigger = useRef<HTMLButtonElement | null>(null);
  const menu = useRef<HTMLDivElement | null>(null);
  const menuId = useId();
  const tip = useTriggerTooltip(trigger, open);

  const close = useCallback((refocus: boolean) => {
    setOpen(false);
    if (refocus) trigger.current?.focus();
  }, []);

  useLayoutEffect(() => {
    if (!open || !trigger.current) return;
    const box = trigger.current.getBoundingClientRect();
    const width = menu.current?.offsetWidth ?? 0;
    const left = Math.max(4, Math.min(box.left, window.innerWidth - width - 4));
    setPosition({ left, top: box.bottom + 2 });
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: Event) => {
      const target = event.target;
      if (!(target instanceof Node)) return;
      if (menu.current?.contains(target) || trigger.current?.contains(target)) return;
      close(false);
    };
    // Escape closes the menu also while the keys are elsewhere (its own keys stop it there
    // first), and leaves the focus where it is.
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close(false);
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey);
    };
  }, [open, close]);

  // The first item takes the keys once the menu is placed (an element still hidden cannot).
  const placed = open && position !== null;
  useEffect(() => {
    if (placed) menu.current?.querySelector<HTMLButtonElement>(ITEM_SELECTOR)?.focus();
  }, [placed]);

  useEffect(() => {
    if (disabled && open) setOpen(false);
  }, [disabled, open]);

  const onMenuKey = (event: React.KeyboardEvent) => {
    if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      event.stopPropagation();
      close(event.key === 'Escape');
      return;
    }
    const items = [...(menu.current?.querySelectorAll<HTMLButtonElement>(ITEM_SELECTOR) ?? [])];
    if (items.length === 0) return;
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    let next = -1;
    if (event.key === 'ArrowDown') next = (at + 1) % items.length;
    else if (event.key === 'ArrowUp') next = at <= 0 ? items.length - 1 : at - 1;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = items.length - 1;
    if (next < 0) return;
    event.preventDefault();
    items[next]!.focus();
  };

  return (
    <>
      <button
        ref={trigger}
        type="button"
        className={className}
        aria-label={label}
        aria-describedby={tip.shown ? tip.id : undefined}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        data-active={active ? 'true' : undefined}
        data-keeps-focus={keepsFocus ? 'true' : undefined}
        disabled={disabled}
        {...tip.triggerEvents}
        onClick={() => {
          if (open) {
            close(false);
            return;
          }
          onOpen?.();
          setOpen(true);
        }}
      >
        {children}
      </button>
      {tip.shown && !open ? (
        <div ref={tip.element} id={tip.id} className="hm-tooltip" role="tooltip" style={tip.style}>
          {tooltip ?? label}
        </div>
      ) : null}
      {open ? (
        <div
          ref={menu}
          id={menuId}
          className="hm-menu"
          role="menu"
          aria-label={label}
          data-keeps-focus={keepsFocus ? 'true' : undefined}
          style={position ? { left: position.left, top: position.top } : { visibility: 'hidden' }}
          onKeyDown={onMenuKey}
        >
          {entries.map((entry) => {
            if (entry.type === 'divider') return <div key={entry.key} className="hm-menu-divider" role="separator" />;
            if (entry.type === 'heading')
              return (
                <div key={entry.key} className="hm-menu-heading" role="presentation">
                  {entry.label}
                </div>
              );
            return (
              <button
                key={entry.key}
                type="button"
                role="menuitem"
                className={entry.danger ? 'hm-menu-item hm-menu-danger' : 'hm-menu-item'}
                data-menu-key={entry.key}
                disabled={entry.disabled}
                onClick={() => {
                  close(true);
                  entry.onSelect();
                }}
              >
                {entry.label}
              </button>
            );
          })}
        </div>
      ) : null}
    </>
  );
}

/** The trigger's tooltip: after a rest of the pointer, under the trigger, never while the menu is open. */
function useTriggerTooltip(trigger: React.RefObject<HTMLButtonElement | null>, open: boolean) {
  const [shown, setShown] = useState(false);
  const [position, setPosition] = useState<{ left: number; top: number } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const element = useRef<HTMLDivElement | null>(null);
  const id = useId();

  const hide = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    setShown(false);
    setPosition(null);
  }, []);

  useEffect(() => {
    if (open) hide();
  }, [open, hide]);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  useLayoutEffect(() => {
    if (!shown || !trigger.current) return;
    const box = trigger.current.getBoundingClientRect();
    const width = element.current?.offsetWidth ?? 0;
    const left = Math.max(4, Math.min(box.left + box.width / 2 - width / 2, window.innerWidth - width - 4));
    setPosition({ left, top: box.bottom + 6 });
  }, [shown, trigger]);

  const triggerEvents = {
    onPointerEnter: () => {
      if (open || timer.current !== null) return;
      timer.current = setTimeout(() => {
        timer.current = null;
        setShown(true);
      }, TOOLTIP_DELAY_MS);
    },
    onPointerLeave: hide,
    onPointerDown: hide,
    onKeyDown: hide,
  };
  const style: React.CSSProperties = position ? { left: position.left, top: position.top } : { visibility: 'hidden' };
  return { shown, id, element, style, triggerEvents };
}
