// Runs the same programs through the WebAssembly module and through brontium-cli and compares what
// both print byte for byte: the trace and the last line (standard output), the messages and --why
// (standard error) and the --stats file. Programs: the examples' sources and HEX files, and random
// programs that fill all 64 KiB.
//   node web/tests/compare.mjs build/cli/brontium-cli build/web
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadModule, runLikeRunner, stepLikeRunner, toArray } from './module.mjs';

const [cli, moduleDir] = process.argv.slice(2);
if (!cli || !moduleDir) {
  console.error('usage: node compare.mjs BRONTIUM_CLI MODULE_DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const work = mkdtempSync(path.join(tmpdir(), 'brontium-compare-'));
const M = await loadModule(moduleDir);

// A repeatable generator, so that a failing random program can be made again.
function random32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0);
  };
}

// An Intel HEX text of every byte of 64 KiB, 16 bytes a record.
function hexOf(bytes) {
  const two = (v) => v.toString(16).toUpperCase().padStart(2, '0');
  const lines = [];
  for (let address = 0; address < bytes.length; address += 16) {
    const data = bytes.subarray(address, address + 16);
    let sum = data.length + (address >> 8) + (address & 0xff);
    let line = ':' + two(data.length) + two(address >> 8) + two(address & 0xff) + '00';
    for (const b of data) {
      line += two(b);
      sum += b;
    }
    lines.push(line + two((256 - (sum & 0xff)) & 0xff));
  }
  lines.push(':00000001FF');
  return lines.join('\n') + '\n';
}

function runCli(args) {
  const r = spawnSync(cli, args, { encoding: 'latin1', maxBuffer: 1 << 28 });
  if (r.error) throw r.error;
  return { stdout: r.stdout, stderr: r.stderr };
}

// Only the options both sides know: --max-steps or --count, --break, --input, --no-break-low/high,
// --back with --stats (no trace, which the runner holds back differently). reload runs the program a
// while and loads it again after the breakpoints are set, which the runner's output does not show.
function runModule(file, c) {
  const m = new M.Machine();
  const text = readFileSync(file, 'latin1');
  const load = () => {
    const errors = file.endsWith('.s') ? toArray(m.loadSource(text, file)) : toArray(m.loadHex(text, file));
    if (errors.length) throw new Error(`module could not load ${file}: ${JSON.stringify(errors)}`);
  };
  load();
  for (const b of c.breaks ?? []) m.toggleBreakpoint(b);
  // A second load makes the machine of the first again whatever ran before, keeping the breakpoints (their
  // hits start again) and the trace capture.
  if (c.reload) {
    runLikeRunner(m, 1000);
    m.captureTrace(c.trace);
    load();
  }
  if (c.input !== undefined) m.setInput(c.input);
  if (c.noBreak) {
    m.setBreakOnAccess(false, false);
    m.setBreakOnAccess(true, false);
  }
  if (c.back) m.setRecording(true, 10000000, 1 << 30);
  m.takeMessages();
  if (!c.reload) m.captureTrace(c.trace);
  if (c.count) stepLikeRunner(m, c.count);
  else runLikeRunner(m, c.maxSteps);
  if (c.back) m.stepBack(c.back);
  const stats = m.statsText();
  const stdout = m.takeTrace() + m.finalStateLine();
  const stderr = toArray(m.takeMessages()).map((s) => s + '\n').join('') + m.runnerStopText() + '\n';
  m.delete();
  return { stdout, stderr, stats };
}

function cliArgs(file, c, statsPath) {
  const args = c.count ? ['step', file, '--count', String(c.count)] : ['run', file, '--max-steps', String(c.maxSteps)];
  for (const b of c.breaks ?? []) args.push('--break', b.toString(16));
  if (c.input !== undefined) args.push('--input', c.input.toString(16));
  if (c.noBreak) args.push('--no-break-low', '--no-break-high');
  if (c.trace) args.push('--trace');
  if (c.back) args.push('--back', String(c.back));
  args.push('--stats', statsPath, '--why');
  return args;
}

const cases = [];
const examples = path.join(root, 'examples');
for (const name of readdirSync(examples).sort()) {
  if (!/\.(s|hex)$/.test(name)) continue;
  const file = path.join(examples, name);
  cases.push({ file, maxSteps: 30000, trace: true });
  cases.push({ file, count: 300, trace: true, input: 0xfff0 });
  cases.push({ file, maxSteps: 20000, back: 777 });
  cases.push({ file, maxSteps: 50000, trace: true, breaks: [0x0010, 0x0020], reload: true });
}
for (let seed = 1; seed <= 8; ++seed) {
  const next = random32(seed);
  const bytes = new Uint8Array(0x10000).map(() => next() & 0xff);
  const file = path.join(work, `random${seed}.hex`);
  writeFileSync(file, hexOf(bytes));
  cases.push({ file, maxSteps: 20000, trace: true, noBreak: seed % 2 === 0 });
  cases.push({ file, count: 2000, trace: true });
}

let failures = 0;
for (const [i, c] of cases.entries()) {
  const statsPath = path.join(work, `stats${i}.txt`);
  const args = cliArgs(c.file, c, statsPath);
  const native = runCli(args);
  native.stats = readFileSync(statsPath, 'latin1');
  const web = runModule(c.file, c);
  const differ = ['stdout', 'stderr', 'stats'].filter((k) => native[k] !== web[k]);
  const label = `brontium-cli ${args.join(' ').replaceAll(root + '/', '').replaceAll(work + '/', '')}`;
  if (differ.length === 0) {
    console.log(`ok   ${label} (${native.stdout.length} bytes of output)`);
    continue;
  }
  ++failures;
  console.log(`FAIL ${label}: ${differ.join(', ')} differ`);
  for (const k of differ) {
    const a = native[k].split('\n');
    const b = web[k].split('\n');
    const at = a.findIndex((line, j) => line !== b[j]);
    console.log(`  ${k} line ${at + 1}:\n    runner: ${a[at]}\n    module: ${b[at]}`);
  }
}
rmSync(work, { recursive: true, force: true });
console.log(`${cases.length - failures} of ${cases.length} programs gave the same output`);
process.exit(failures ? 1 : 0);
