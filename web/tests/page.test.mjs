// The page in headless Chromium (the system's, through puppeteer-core): load, assemble, step, run, halt,
// a breakpoint run to, names in the stops' address, step back, the registers and trace shown;
// screenshots of a desktop-sized and a phone-sized window after a run go to SHOTS.
//   node web/tests/page.test.mjs build/web [SHOTS]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const [site = 'build/web', shots = path.join(site, '..', 'web-screenshots')] = process.argv.slice(2);
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
let server;
let browser;
let page;

async function text(selector) {
  return page.$eval(selector, (e) => e.textContent);
}
async function value(selector) {
  return page.$eval(selector, (e) => e.value);
}
async function waitStatus(pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('status').textContent), { timeout: 10000 }, pattern.source);
  return text('#status');
}
async function press(key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}
async function newestTrace() {
  return (await text('#trace')).split('\n').at(-1);
}
async function openPage(width, height) {
  await page.setViewport({ width, height });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-ready]', { timeout: 15000 });
}
async function runForAWhile() {
  await press('F5');
  await page.waitForFunction(() => !document.getElementById('halt').disabled);
  await new Promise((resolve) => setTimeout(resolve, 400));
  await press('F5', 'Shift');
  return waitStatus(/^Halted after [\d,]+ instructions$/);
}

before(async () => {
  server = await serve(site, 0);
  const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  page = await browser.newPage();
  page.on('pageerror', (error) => assert.fail(`page error: ${error.message}`));
  await openPage(1440, 900);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('loads the lamp chaser and shows its listing, registers and trace', async () => {
  assert.equal(await text('#status'), 'Loaded lamp_chaser.s');
  assert.equal(await value('#reg-PC'), '0000');
  assert.match(await text('#disassembly .vlist-row.pc'), /^ 0000 : /);
  assert.equal(await newestTrace(), 'RESET');
});

test('assembles an example chosen from the list and steps it', async () => {
  await page.select('#examples', 'calculator.s');
  assert.equal(await waitStatus(/^Loaded calculator/), 'Loaded calculator.s');
  const first = await text('#disassembly .vlist-row.pc');
  await press('F10');
  assert.match(await newestTrace(), /^\s+0: 0000 : /);
  assert.notEqual(await value('#reg-PC'), '0000');
  assert.notEqual(await text('#disassembly .vlist-row.pc'), first);
});

test('F5 runs without reloading the page, Shift+F5 halts', async () => {
  await page.evaluate(() => (window.stillHere = true));
  const status = await runForAWhile();
  assert.ok(await page.evaluate(() => window.stillHere), 'F5 reloaded the page');
  const count = Number(status.match(/after ([\d,]+)/)[1].replaceAll(',', ''));
  assert.ok(count > 1000, status);
  assert.equal(await newestTrace(), 'HALT');
  assert.match(await text('.peripherals pre'), /Cycle Count : [0-9A-F]{8}/);
});

test('a breakpoint set by a click on the listing stops the run there', async () => {
  await page.select('#examples', 'lamp_chaser.s');
  await waitStatus(/^Loaded lamp_chaser/);
  await runForAWhile();
  const pc = await value('#reg-PC');
  await page.click('#disassembly .vlist-row.pc');
  assert.ok(await page.$('#disassembly .vlist-row.pc.breakpoint'));
  assert.match(await text('.stops ul'), new RegExp(`breakpoint 0x${pc}`));
  await press('F5');
  assert.match(await waitStatus(/^Stopped at breakpoint/), new RegExp(`^Stopped at breakpoint 0x${pc}.* after [\\d,]+ instructions$`));
  assert.equal(await value('#reg-PC'), pc);
  assert.equal(await newestTrace(), 'BREAKPOINT');
  await page.click('#disassembly .vlist-row.pc');
  assert.equal(await page.$('#disassembly .vlist-row.breakpoint'), null);
});

test('stops stay across a load, and each remove button removes its own', async () => {
  const addStop = async (kind, where) => {
    await page.select('#stop-kind', kind);
    await page.click('#stop-address', { clickCount: 3 });
    await page.keyboard.type(where);
    await press('Enter');
  };
  await addStop('break', '0004');
  await addStop('w', 'A000-A00F');
  const listed = ['breakpoint 0x0004', 'watch 0xA000-0xA00F write, 0 hits'];
  const items = async () => page.$$eval('.stops li', (lis) => lis.map((li) => li.textContent.replace(/^✕ /, '')));
  assert.deepEqual(await items(), listed);
  await page.select('#examples', 'calculator.s');
  await waitStatus(/^Loaded calculator/);
  assert.deepEqual(await items(), listed);
  await page.click('.stops li:nth-child(2) button');
  assert.deepEqual(await items(), [listed[0]]);
  await page.click('.stops li button');
  assert.deepEqual(await items(), []);
  await page.select('#examples', 'lamp_chaser.s');
  await waitStatus(/^Loaded lamp_chaser/);
});

test('a stop takes a name of the program and refuses a misspelt one, even one of hexadecimal letters', async () => {
  const items = async () => page.$$eval('.stops li', (lis) => lis.map((li) => li.textContent.replace(/^✕ /, '')));
  await page.select('#stop-kind', 'break');
  for (const misspelt of ['bad_x', 'dead_end']) {
    await page.click('#stop-address', { clickCount: 3 });
    await page.keyboard.type(misspelt);
    await press('Enter');
    assert.equal(await text('#status'), `No label named '${misspelt}' in the program.`);
  }
  assert.deepEqual(await items(), []);
  await page.click('#stop-address', { clickCount: 3 });
  await page.keyboard.type('clear');
  await press('Enter');
  assert.deepEqual(await items(), ['breakpoint 0x000B']);
  await page.click('.stops li button');
});

test('step back undoes a step: registers and trace as before it', async () => {
  const registers = async () => Promise.all(['PC', 'SP', 'PS', 'R0', 'R1', 'R2', 'R3'].map((r) => value(`#reg-${r}`)));
  const before = await registers();
  const trace = await text('#trace');
  await press('F10');
  assert.notDeepEqual(await registers(), before);
  await press('F10', 'Control');
  assert.deepEqual(await registers(), before);
  assert.equal(await text('#trace'), trace);
});

test('registers and memory take edits', async () => {
  await page.click('#reg-R0', { clickCount: 3 });
  await page.keyboard.type('BEEF');
  await press('Enter');
  assert.equal(await value('#reg-R0'), 'BEEF');
  await page.click('#poke-address', { clickCount: 3 });
  await page.keyboard.type('A000');
  await page.click('#poke-value', { clickCount: 3 });
  await page.keyboard.type('5A');
  await press('Enter');
  await page.type('#goto-address', 'A000');
  await press('Tab');
  assert.ok((await text('.dump')).includes('A000 : 5A'));
});

test('assembler errors are marked in the editor and leave the machine as it was', async () => {
  const pc = await value('#reg-PC');
  await page.focus('.cm-content');
  await press('a', 'Control');
  await page.keyboard.type('        LD.W    R0, #1\n        FROB    R1\n');
  await press('F7');
  assert.match(await waitStatus(/:2:/), /^lamp_chaser\.s:2:\d+: unknown instruction 'FROB'$/);
  await page.waitForSelector('.cm-lintRange-error');
  assert.equal(await value('#reg-PC'), pc);
});

test('screenshots after a run, desktop-sized and phone-sized', async () => {
  mkdirSync(shots, { recursive: true });
  for (const [name, width, height] of [
    ['desktop', 1440, 900],
    ['phone', 390, 844],
  ]) {
    await openPage(width, height);
    await runForAWhile();
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    if (name === 'phone') {
      for (const panel of ['machine', 'leds', 'trace-box']) {
        await page.$eval(`.panel.${panel}`, (e) => e.scrollIntoView());
        await page.screenshot({ path: path.join(shots, `phone-${panel}.png`) });
      }
    }
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${name}: the page is ${overflow}px wider than the window`);
  }
});
