// Registers and flags, each editable: a register takes a hexadecimal value on Enter, a flag a click.
import { REG_PS, parseHex, readTyped, type Session } from './session';

// Display order, as the desktop's registers view: PC, SP, PS, R0-R3.
const kRows = [5, 4, 6, 0, 1, 2, 3];
// PS bit 7 .. 0.
const kFlagLetters = ['U', 'D', 'C', 'X', 'V', 'Z', 'N', 'I'];

export class RegistersView {
  readonly element: HTMLElement;
  private readonly inputs = new Map<number, HTMLInputElement>();
  private readonly flags: HTMLInputElement[] = [];

  constructor(private readonly session: Session) {
    this.element = document.createElement('div');
    this.element.className = 'registers';
    const m = session.machine();
    for (const index of kRows) {
      const label = document.createElement('label');
      label.className = 'register';
      const name = document.createElement('span');
      name.textContent = m.registerName(index);
      const input = document.createElement('input');
      input.id = `reg-${m.registerName(index)}`;
      input.spellcheck = false;
      input.maxLength = index === REG_PS ? 2 : 4;
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') this.commit(index, input);
        if (event.key === 'Escape') this.update();
      });
      input.addEventListener('blur', () => this.update());
      label.append(name, input);
      this.element.appendChild(label);
      this.inputs.set(index, input);
    }
    const flags = document.createElement('div');
    flags.className = 'flags';
    kFlagLetters.forEach((letter, k) => {
      const bit = 7 - k;
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = `flag-${letter}`;
      box.addEventListener('change', () => {
        this.session.machine().setFlag(bit, box.checked);
        this.session.changed();
      });
      label.append(box, letter);
      flags.appendChild(label);
      this.flags.push(box);
    });
    this.element.appendChild(flags);
  }

  update(): void {
    const m = this.session.machine();
    for (const [index, input] of this.inputs) {
      if (document.activeElement !== input) input.value = m.registerText(index);
      input.disabled = this.session.running();
    }
    const ps = m.register(REG_PS);
    this.flags.forEach((box, k) => {
      box.checked = ((ps >> (7 - k)) & 1) === 1;
      box.disabled = this.session.running();
    });
  }

  private commit(index: number, input: HTMLInputElement): void {
    // The status register takes no names, as in the desktop program.
    const value = index === REG_PS ? parseHex(input.value, 0xff) : readTyped(this.session.machine(), input.value, 0xffff);
    if (typeof value === 'string') {
      this.session.status(value);
      return;
    }
    if (value === null) {
      this.session.status(`Not a hexadecimal value: ${input.value}`);
      return;
    }
    this.session.machine().setRegister(index, value);
    input.blur();
    this.session.changed();
  }
}
