// The trace: the machine's ring of its last entries, oldest first, kept scrolled to the newest.
import type { Session } from './session';

export class TraceView {
  readonly element: HTMLElement;
  private shown = '';

  constructor(private readonly session: Session) {
    this.element = document.createElement('pre');
    this.element.className = 'trace';
    this.element.id = 'trace';
  }

  update(): void {
    const m = this.session.machine();
    // The count of entries so far and the newest one tell a changed ring, also after a load or going back.
    const key = `${m.traceTotal()} ${m.traceEntry(0)}`;
    if (key === this.shown) return;
    this.shown = key;
    const lines: string[] = [];
    for (let k = m.traceCount() - 1; k >= 0; --k) lines.push(m.traceEntry(k));
    this.element.textContent = lines.join('\n');
    this.element.scrollTop = this.element.scrollHeight;
  }
}
