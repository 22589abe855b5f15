// The RAM lamps: a lamp for every bit of internal RAM, 0xA000-0xA0FF, four bytes a row, each byte's bit 0
// on the left of its group of eight.
import type { Session } from './session';

const kRamBase = 0xa000;
const kBytesPerRow = 4;
const kRows = 0x100 / kBytesPerRow;
const kLamp = 8;

export class LampsView {
  readonly element: HTMLCanvasElement;
  private drawn = new Uint8Array(0x100);
  private first = true;

  constructor(private readonly session: Session) {
    this.element = document.createElement('canvas');
    this.element.className = 'lamps';
    this.element.width = 8 * kBytesPerRow * kLamp;
    this.element.height = kRows * kLamp;
  }

  update(): void {
    const ram = this.session.machine().memory().subarray(kRamBase, kRamBase + 0x100);
    const g = this.element.getContext('2d')!;
    for (let offset = 0; offset < 0x100; ++offset) {
      const byte = ram[offset];
      if (!this.first && this.drawn[offset] === byte) continue;
      this.drawn[offset] = byte;
      const x0 = (offset % kBytesPerRow) * 8 * kLamp;
      const y = Math.floor(offset / kBytesPerRow) * kLamp;
      g.fillStyle = '#fff';
      g.fillRect(x0, y, 8 * kLamp, kLamp);
      for (let bit = 0; bit < 8; ++bit) {
        g.fillStyle = (byte >> bit) & 1 ? '#f00' : '#c0c0c0';
        g.beginPath();
        g.arc(x0 + bit * kLamp + kLamp / 2 - 0.5, y + kLamp / 2 - 0.5, kLamp / 2 - 1, 0, 2 * Math.PI);
        g.fill();
      }
    }
    this.first = false;
  }
}
