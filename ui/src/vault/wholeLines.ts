// The note of a set-up or unlock form gives up room to the fields and the button below it when
// the section is short; it then shows whole lines only (never a line cut through), the rest
// scrolling within it.

/** The height of the whole lines that fit in `available` px, at least `minLines` of them. */
export function wholeLinesHeight(available: number, lineHeight: number, minLines = 2): number {
  if (!(lineHeight > 0)) return Math.max(0, available);
  // Half a pixel of slack: layout rounds the available height.
  return Math.max(minLines, Math.floor((available + 0.5) / lineHeight)) * lineHeight;
}

/** Keeps `note`, a child of the column `form`, at whole lines while the form's size changes. */
export function keepWholeLines(form: HTMLElement, note: HTMLElement): () => void {
  const fit = () => {
    const children = [...form.children] as HTMLElement[];
    const gap = parseFloat(getComputedStyle(form).rowGap) || 0;
    const others = children.filter((child) => child !== note).reduce((sum, child) => sum + child.offsetHeight, 0);
    const available = form.clientHeight - others - gap * (children.length - 1);
    const lineHeight = parseFloat(getComputedStyle(note).lineHeight);
    const wanted = note.scrollHeight <= available + 0.5 ? '' : `${wholeLinesHeight(available, lineHeight)}px`;
    if (note.style.maxHeight !== wanted) note.style.maxHeight = wanted;
  };
  fit();
  if (typeof ResizeObserver === 'undefined') return () => undefined;
  const observer = new ResizeObserver(fit);
  observer.observe(form);
  return () => observer.disconnect();
}
