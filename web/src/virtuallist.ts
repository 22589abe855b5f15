// A scrolling list of many fixed-height text rows that builds only the rows in sight: the listing has
// up to 32768 lines and the memory dump 4096.

export class VirtualList {
  readonly element: HTMLElement;
  private readonly spacer: HTMLElement;
  private readonly rows: HTMLElement;
  private count = 0;
  private rowHeight = 16;

  // row(i, div) fills div for row i; click(i, event) is called for a click on row i.
  constructor(
    className: string,
    private readonly row: (i: number, div: HTMLElement) => void,
    click?: (i: number, event: MouseEvent) => void,
  ) {
    this.element = document.createElement('div');
    this.element.className = `vlist ${className}`;
    this.spacer = document.createElement('div');
    this.spacer.className = 'vlist-spacer';
    this.rows = document.createElement('div');
    this.rows.className = 'vlist-rows';
    this.spacer.appendChild(this.rows);
    this.element.appendChild(this.spacer);
    this.element.addEventListener('scroll', () => this.render());
    if (click) {
      this.rows.addEventListener('click', (event) => {
        const target = (event.target as HTMLElement).closest('[data-row]') as HTMLElement | null;
        if (target) click(Number(target.dataset.row), event);
      });
    }
  }

  setCount(count: number): void {
    this.count = count;
    this.measure();
    this.spacer.style.height = `${count * this.rowHeight}px`;
  }

  // Scrolls row i into sight, a few rows from the top when it has to move.
  reveal(i: number): void {
    const top = i * this.rowHeight;
    const view = this.element;
    if (top < view.scrollTop || top + this.rowHeight > view.scrollTop + view.clientHeight) {
      view.scrollTop = Math.max(0, top - 3 * this.rowHeight);
    }
  }

  render(): void {
    const view = this.element;
    const first = Math.max(0, Math.floor(view.scrollTop / this.rowHeight) - 2);
    const last = Math.min(this.count, first + Math.ceil(view.clientHeight / this.rowHeight) + 5);
    this.rows.style.transform = `translateY(${first * this.rowHeight}px)`;
    while (this.rows.childElementCount > last - first) this.rows.lastElementChild!.remove();
    while (this.rows.childElementCount < last - first) this.rows.appendChild(document.createElement('div'));
    for (let i = first; i < last; ++i) {
      const div = this.rows.children[i - first] as HTMLElement;
      div.dataset.row = String(i);
      div.className = 'vlist-row';
      this.row(i, div);
    }
  }

  private measure(): void {
    const height = parseFloat(getComputedStyle(this.element).getPropertyValue('--row-height'));
    if (height > 0) this.rowHeight = height;
  }
}
