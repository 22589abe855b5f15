// Loads the WebAssembly module in Node. This emscripten's loader fetches the .wasm by its path, which
// Node's fetch cannot do, so the bytes are handed to it.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

export async function loadModule(dir) {
  const require = createRequire(import.meta.url);
  const factory = require(path.resolve(dir, 'brontium.js'));
  return factory({ wasmBinary: readFileSync(path.resolve(dir, 'brontium.wasm')) });
}

// The runner's run loop (slices of 4096 steps, halted at maxSteps), on a module machine.
export function runLikeRunner(machine, maxSteps) {
  const kSliceSteps = 4096;
  machine.beginRun();
  let done = 0;
  while (machine.running()) {
    const slice = maxSteps > 0 ? Math.min(kSliceSteps, maxSteps - done) : kSliceSteps;
    done += machine.runSlice(slice);
    if (machine.running() && maxSteps > 0 && done >= maxSteps) machine.setStopReason('step_limit');
  }
  machine.endRun();
}

// The runner's step command: count steps, ending early at a PC without an instruction.
export function stepLikeRunner(machine, count) {
  machine.beginSteps(count);
  while (machine.running()) machine.runSlice(4096);
  machine.endRun();
}

// A C++ vector from the module as an array, deleting the vector.
export function toArray(vector) {
  const items = [];
  for (let i = 0; i < vector.size(); ++i) items.push(vector.get(i));
  vector.delete();
  return items;
}
