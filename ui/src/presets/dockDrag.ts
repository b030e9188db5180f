// A pointer drag of one of the dock's handles: every move reports the pointer's travel since
// the press, the release ends it. While it lasts the page shows the drag's cursor and no text
// can be selected.

export interface DragCallbacks {
  onMove(dx: number, dy: number): void;
  onEnd(): void;
}

export function startDockDrag(
  start: { clientX: number; clientY: number },
  cursor: 'col-resize' | 'row-resize',
  callbacks: DragCallbacks,
  target: Window = window,
): () => void {
  const body = target.document.body;
  const previous = { cursor: body.style.cursor, userSelect: body.style.userSelect };
  body.style.cursor = cursor;
  body.style.userSelect = 'none';
  let ended = false;

  const move = (event: PointerEvent | MouseEvent) => callbacks.onMove(event.clientX - start.clientX, event.clientY - start.clientY);
  const finish = () => {
    if (ended) return;
    ended = true;
    target.removeEventListener('pointermove', move);
    target.removeEventListener('pointerup', end);
    target.removeEventListener('pointercancel', end);
    body.style.cursor = previous.cursor;
    body.style.userSelect = previous.userSelect;
  };
  const end = () => {
    if (ended) return;
    finish();
    callbacks.onEnd();
  };
  target.addEventListener('pointermove', move);
  target.addEventListener('pointerup', end);
  target.addEventListener('pointercancel', end);
  return finish;
}
