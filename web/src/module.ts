// The interface of the WebAssembly module (web/bindings/bindings.cpp).

export interface CppVector<T> {
  size(): number;
  get(i: number): T;
  delete(): void;
}

export interface AsmError {
  line: number;
  column: number;
  message: string;
  text: string;
}

export interface Machine {
  setLoadVectorBase(base: number): void;
  loadSource(text: string, name: string): CppVector<AsmError>;
  loadHex(text: string, name: string): CppVector<string>;
  setRecording(on: boolean, budgetSteps: number, maxBytes: number): void;
  reset(): void;
  step(): void;
  stepBack(n: number): boolean;
  stepsBack(): number;
  beginRun(): void;
  // count single steps, as the runner's step command makes them.
  beginSteps(count: number): void;
  beginStepOver(): boolean;
  beginStepOut(): boolean;
  beginRunTo(address: number): void;
  runSlice(maxSteps: number): number;
  endRun(): void;
  halt(): void;
  running(): boolean;
  // Halts the running goal for the runner's reason: 'step_limit' or 'interrupted'.
  setStopReason(word: string): void;
  desktopStopText(): string;
  runnerStopText(): string;
  register(index: number): number;
  registerName(index: number): string;
  registerText(index: number): string;
  setRegister(index: number, value: number): void;
  setFlag(bit: number, on: boolean): void;
  pokeByte(address: number, value: number): void;
  peekByte(address: number): number;
  memory(): Uint8Array;
  dataLine(address: number): string;
  listingCount(): number;
  listingText(line: number): string;
  listingAddress(line: number): number;
  lineAt(address: number): number;
  sourceLineOf(address: number): number;
  addressOfSourceLine(line: number): number;
  traceCount(): number;
  traceTotal(): number;
  traceEntry(k: number): string;
  captureTrace(on: boolean): void;
  takeTrace(): string;
  takeMessages(): CppVector<string>;
  breakpoint(address: number): boolean;
  toggleBreakpoint(address: number): void;
  clearBreakpoints(): void;
  addWatchpoint(first: number, last: number, kind: string): boolean;
  addCondition(address: number, condition: string, hitCount: number): string;
  // One text per breakpoint, watchpoint and conditional breakpoint, in the machine's order.
  stopTexts(): CppVector<string>;
  // Removes the stop of stopTexts' entry index.
  removeStop(index: number): void;
  setBreakOnAccess(high: boolean, on: boolean): void;
  breakOnAccess(high: boolean): boolean;
  selectJoystick(position: number): void;
  toggleSwitch(s: number): void;
  joystick(): number;
  input(): number;
  setInput(value: number): void;
  peripheralTexts(): CppVector<string>;
  instructionCount(): number;
  cycleCount(): number;
  execCount(address: number): number;
  clearStats(): void;
  finalStateLine(): string;
  statsText(): string;
  programName(): string;
  // A name of the program typed as an address or value: its value, or -1; nameError refuses a name the
  // program lacks ("" for any other text).
  nameValue(text: string): number;
  nameError(text: string): string;
  delete(): void;
}

export interface BrontiumModule {
  Machine: new () => Machine;
}

declare global {
  // Defined by brontium.js, loaded before the page's script.
  function BrontiumModule(options?: object): Promise<BrontiumModule>;
}

// A vector as an array; the vector is deleted.
export function toArray<T>(vector: CppVector<T>): T[] {
  const items: T[] = [];
  for (let i = 0; i < vector.size(); ++i) items.push(vector.get(i));
  vector.delete();
  return items;
}
