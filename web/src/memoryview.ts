// The memory dump, sixteen bytes a line as the machine formats them, and a byte editor: a click on a
// line puts its address in the editor.
import { VirtualList } from './virtuallist';
import { hex, readTyped, type Session } from './session';

export class MemoryView {
  readonly element: HTMLElement;
  readonly list: VirtualList;
  private readonly address: HTMLInputElement;
  private readonly value: HTMLInputElement;

  constructor(private readonly session: Session) {
    this.element = document.createElement('div');
    this.element.className = 'memory';
    this.list = new VirtualList(
      'dump',
      (i, div) => (div.textContent = this.session.machine().dataLine(i * 16)),
      (i, event) => this.pick(i, event),
    );
    const form = document.createElement('form');
    form.className = 'poke';
    this.address = Object.assign(document.createElement('input'), { id: 'poke-address', placeholder: 'A000' });
    this.value = Object.assign(document.createElement('input'), { id: 'poke-value', placeholder: '00' });
    const go = Object.assign(document.createElement('input'), { id: 'goto-address', placeholder: 'go to' });
    const set = Object.assign(document.createElement('button'), { type: 'submit', textContent: 'Set byte' });
    form.append('Address ', this.address, ' value ', this.value, ' ', set, ' ', go);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.poke();
    });
    go.addEventListener('change', () => {
      const address = readTyped(this.session.machine(), go.value, 0xffff);
      if (typeof address === 'string') this.session.status(address);
      else if (address !== null) this.list.reveal(address >> 4);
      this.list.render();
    });
    this.element.append(form, this.list.element);
    this.list.setCount(0x10000 / 16);
  }

  update(): void {
    this.list.render();
  }

  private pick(i: number, event: MouseEvent): void {
    // A click on a byte's column picks that byte: "A000 :" then " XX" per byte.
    const div = event.target as HTMLElement;
    const ch = Math.floor((event.offsetX / div.clientWidth) * (div.textContent ?? '').length);
    const column = Math.min(15, Math.max(0, Math.floor((ch - 6) / 3)));
    const address = i * 16 + column;
    this.address.value = hex(address, 4);
    this.value.value = hex(this.session.machine().peekByte(address), 2);
    this.value.focus();
    this.value.select();
  }

  private poke(): void {
    const m = this.session.machine();
    const address = readTyped(m, this.address.value, 0xffff);
    const value = readTyped(m, this.value.value, 0xff);
    const refusal = [address, value].find((typed) => typeof typed === 'string');
    if (typeof refusal === 'string') {
      this.session.status(refusal);
      return;
    }
    if (typeof address !== 'number' || typeof value !== 'number') {
      this.session.status('Give the address (0000-FFFF) and the byte (00-FF) in hexadecimal');
      return;
    }
    this.session.machine().pokeByte(address, value);
    this.address.value = hex((address + 1) & 0xffff, 4);
    this.value.value = hex(this.session.machine().peekByte((address + 1) & 0xffff), 2);
    this.value.select();
    this.session.changed();
  }
}
