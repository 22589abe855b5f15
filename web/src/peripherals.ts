// The peripherals: the cycle count, timer block and input word as the machine formats them, the
// joystick (five positions) and the twelve switches (bits 4-15 of the input word).
import { toArray } from './module';
import type { Session } from './session';

// Position index as the machine numbers them; grid cell (column, row) of each button.
const kJoystick = [
  { name: 'centre', cell: [2, 2] },
  { name: 'up', cell: [2, 1] },
  { name: 'down', cell: [2, 3] },
  { name: 'left', cell: [1, 2] },
  { name: 'right', cell: [3, 2] },
];
const kSwitchMarks = ['■', '▲', '●', '✕', 'L1', 'L2', 'R1', 'R2', '', '', '', ''];

export class PeripheralsView {
  readonly element: HTMLElement;
  private readonly texts: HTMLElement;
  private readonly joystick: HTMLButtonElement[] = [];
  private readonly switches: HTMLInputElement[] = [];

  constructor(private readonly session: Session) {
    this.element = document.createElement('div');
    this.element.className = 'peripherals';
    this.texts = document.createElement('pre');
    const pad = document.createElement('div');
    pad.className = 'joystick';
    kJoystick.forEach((position, p) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.id = `joystick-${position.name}`;
      button.title = `joystick ${position.name}`;
      button.style.gridColumn = String(position.cell[0]);
      button.style.gridRow = String(position.cell[1]);
      button.addEventListener('click', () => {
        this.session.machine().selectJoystick(p);
        this.session.changed();
      });
      pad.appendChild(button);
      this.joystick.push(button);
    });
    const row = document.createElement('div');
    row.className = 'switches';
    for (let s = 0; s < 12; ++s) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = `switch-${s}`;
      box.addEventListener('change', () => {
        this.session.machine().toggleSwitch(s);
        this.session.changed();
      });
      const mark = document.createElement('span');
      mark.textContent = kSwitchMarks[s];
      label.append(mark, box, (s + 4).toString(16).toUpperCase());
      row.appendChild(label);
      this.switches.push(box);
    }
    this.element.append(this.texts, pad, row);
  }

  update(): void {
    const m = this.session.machine();
    this.texts.textContent = toArray(m.peripheralTexts()).join('\n');
    const selected = m.joystick();
    this.joystick.forEach((button, p) => button.classList.toggle('selected', p === selected));
    const input = m.input();
    this.switches.forEach((box, s) => (box.checked = ((input >> (s + 4)) & 1) === 1));
  }
}
