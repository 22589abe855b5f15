// Breakpoints, watchpoints and conditional breakpoints: the list, with a form to add one and a button
// to remove each; the break-on-access boxes of the two invalid regions.
import { toArray } from './module';
import { readTyped, type Session } from './session';

export class StopsView {
  readonly element: HTMLElement;
  private readonly list: HTMLElement;
  private readonly kind: HTMLSelectElement;
  private readonly address: HTMLInputElement;
  private readonly detail: HTMLInputElement;
  private readonly access: HTMLInputElement[] = [];
  private shown = '';

  constructor(private readonly session: Session) {
    this.element = document.createElement('div');
    this.element.className = 'stops';
    const form = document.createElement('form');
    this.kind = document.createElement('select');
    this.kind.id = 'stop-kind';
    for (const [value, text] of [
      ['break', 'Breakpoint'],
      ['w', 'Watch writes'],
      ['r', 'Watch reads'],
      ['rw', 'Watch reads and writes'],
      ['if', 'Condition'],
    ]) {
      this.kind.add(new Option(text, value));
    }
    this.address = Object.assign(document.createElement('input'), { id: 'stop-address', placeholder: 'A000 or A000-A00F' });
    this.detail = Object.assign(document.createElement('input'), { id: 'stop-condition', placeholder: 'R0 == 0x10' });
    const add = Object.assign(document.createElement('button'), { type: 'submit', textContent: 'Add' });
    form.append(this.kind, ' ', this.address, ' ', this.detail, ' ', add);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.add();
    });
    this.list = document.createElement('ul');
    this.list.addEventListener('click', (event) => this.remove(event));
    const boxes = document.createElement('div');
    boxes.className = 'access';
    for (const [high, text] of [
      [false, 'Break on 9000-9FFF'],
      [true, 'Break on A100-FFFF'],
    ] as const) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.addEventListener('change', () => {
        this.session.machine().setBreakOnAccess(high, box.checked);
        this.session.changed();
      });
      label.append(box, text);
      boxes.appendChild(label);
      this.access.push(box);
    }
    this.element.append(form, this.list, boxes);
  }

  update(): void {
    const m = this.session.machine();
    this.access[0].checked = m.breakOnAccess(false);
    this.access[1].checked = m.breakOnAccess(true);
    const stops = toArray(m.stopTexts());
    const key = stops.join('|');
    if (key === this.shown) return;
    this.shown = key;
    this.list.replaceChildren();
    stops.forEach((text, i) => this.list.appendChild(this.item(text, i)));
  }

  private item(text: string, index: number): HTMLElement {
    const li = document.createElement('li');
    const remove = Object.assign(document.createElement('button'), { type: 'button', textContent: '✕', title: 'Remove' });
    remove.dataset.index = String(index);
    li.append(remove, ' ', text);
    return li;
  }

  private add(): void {
    const m = this.session.machine();
    const ends = this.address.value.split('-').map((part) => readTyped(m, part, 0xffff));
    const refusal = ends.find((end) => typeof end === 'string');
    if (typeof refusal === 'string') {
      this.session.status(refusal);
      return;
    }
    const [first, last] = ends;
    if (typeof first !== 'number' || (last !== undefined && typeof last !== 'number')) {
      this.session.status('Give the address in hexadecimal, or a range for a watchpoint: A000-A00F');
      return;
    }
    const kind = this.kind.value;
    if (kind === 'break') {
      if (!m.breakpoint(first)) m.toggleBreakpoint(first);
    } else if (kind === 'if') {
      const error = m.addCondition(first, this.detail.value, 0);
      if (error) {
        this.session.status(error);
        return;
      }
    } else {
      m.addWatchpoint(first, last ?? first, kind);
    }
    this.session.changed();
  }

  private remove(event: MouseEvent): void {
    const index = (event.target as HTMLElement).dataset.index;
    if (index === undefined) return;
    this.session.machine().removeStop(Number(index));
    this.session.changed();
  }
}
