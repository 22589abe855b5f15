// The disassembly: the machine's listing lines with their labels, the PC line marked, a click on a line
// toggles its breakpoint.
import { VirtualList } from './virtuallist';
import { REG_PC, type Session } from './session';

export class DisassemblyView {
  readonly list: VirtualList;

  constructor(private readonly session: Session) {
    this.list = new VirtualList('disassembly', (i, div) => this.row(i, div), (i) => this.toggle(i));
  }

  update(follow: boolean): void {
    const m = this.session.machine();
    this.list.setCount(m.listingCount());
    if (follow) {
      const line = m.lineAt(m.register(REG_PC));
      if (line >= 0) this.list.reveal(line);
    }
    this.list.render();
  }

  private row(i: number, div: HTMLElement): void {
    const m = this.session.machine();
    const address = m.listingAddress(i);
    div.textContent = m.listingText(i);
    div.classList.toggle('pc', address === m.register(REG_PC));
    div.classList.toggle('breakpoint', m.breakpoint(address));
  }

  private toggle(i: number): void {
    const m = this.session.machine();
    m.toggleBreakpoint(m.listingAddress(i));
    this.session.changed();
  }
}
