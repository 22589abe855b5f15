// What the views share: the module's machine, and the one way to say that it changed.
import type { Machine } from './module';

export const REG_R0 = 0;
export const REG_SP = 4;
export const REG_PC = 5;
export const REG_PS = 6;

export interface Session {
  machine(): Machine;
  // Redraws every view; follow scrolls the disassembly to PC.
  changed(follow?: boolean): void;
  // Shows a line in the status bar.
  status(text: string): void;
  running(): boolean;
}

export function hex(value: number, digits: number): string {
  return value.toString(16).toUpperCase().padStart(digits, '0');
}

// An address or value typed by the user: a name of the program is its value; a name the program lacks
// gives the message refusing it; any other text is read by parseHex (null when it is no number).
export function readTyped(m: Machine, text: string, max: number): number | string | null {
  const named = m.nameValue(text);
  if (named >= 0) return named <= max ? named : null;
  return m.nameError(text) || parseHex(text, max);
}

// A hexadecimal number typed by the user, with or without 0x; null when it is not one or above max.
export function parseHex(text: string, max: number): number | null {
  const t = text.trim().replace(/^0x/i, '');
  if (!/^[0-9a-f]{1,4}$/i.test(t)) return null;
  const value = parseInt(t, 16);
  return value <= max ? value : null;
}
