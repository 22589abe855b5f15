// The web edition's run speed against the runner's: the same program for the same number of steps,
// through the WebAssembly module in Node and through brontium-cli, in instructions a second and their
// ratio (the goal is at least 0.5).
//   node bench/web_speed.mjs build/cli/brontium-cli build/web [STEPS]
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadModule, runLikeRunner, toArray } from '../web/tests/module.mjs';
import { readFileSync } from 'node:fs';

const [cli, moduleDir, stepsText = '50000000'] = process.argv.slice(2);
if (!cli || !moduleDir) {
  console.error('usage: node bench/web_speed.mjs BRONTIUM_CLI MODULE_DIR [STEPS]');
  process.exit(2);
}
const steps = Number(stepsText);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const program = path.join(root, 'examples/lamp_chaser.s');

// The best of three, as the other benches take it.
function best(run) {
  let fastest = Infinity;
  for (let i = 0; i < 3; ++i) {
    const start = process.hrtime.bigint();
    run();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e9);
  }
  return fastest;
}

const runner = best(() => {
  const r = spawnSync(cli, ['run', program, '--max-steps', String(steps)], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`brontium-cli failed: ${r.stderr}`);
});

const M = await loadModule(moduleDir);
const source = readFileSync(program, 'utf8');
const web = best(() => {
  const machine = new M.Machine();
  const errors = toArray(machine.loadSource(source, program));
  if (errors.length) throw new Error(errors[0].text);
  runLikeRunner(machine, steps);
  machine.delete();
});

const rate = (seconds) => (steps / seconds / 1e6).toFixed(1);
console.log(`web edition run speed (lamp_chaser.s, ${steps} steps, best of 3):`);
console.log(`  brontium-cli        ${rate(runner)} M instructions/s`);
console.log(`  WebAssembly (Node)  ${rate(web)} M instructions/s`);
console.log(`  ratio               ${(runner / web).toFixed(2)} (goal: at least 0.50)`);
