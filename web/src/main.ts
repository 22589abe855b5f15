// The web page: builds the panels around one machine and wires the commands to buttons and keys.
import { DisassemblyView } from './disassembly';
import { SourceEditor } from './editor';
import { kExamples } from './examples';
import { download, pickFile } from './files';
import { installKeys } from './keys';
import { LampsView } from './lamps';
import { MemoryView } from './memoryview';
import { toArray, type Machine } from './module';
import { PeripheralsView } from './peripherals';
import { RegistersView } from './registers';
import { RunLoop } from './runloop';
import { REG_PC, type Session } from './session';
import { StopsView } from './stopsview';
import { TraceView } from './traceview';

// What a page's history keeps: as many steps as the desktop's, within a quarter of the module's memory.
const kHistorySteps = 10_000_000;
const kHistoryBytes = 256 * 1024 * 1024;
const kSpeeds: [string, number][] = [
  ['Full speed', 0],
  ['10000 steps/s', 10000],
  ['1000 steps/s', 1000],
  ['100 steps/s', 100],
  ['10 steps/s', 10],
  ['1 step/s', 1],
];

function $(id: string): HTMLElement {
  return document.getElementById(id)!;
}

async function start(): Promise<void> {
  const module = await BrontiumModule();
  const machine: Machine = new module.Machine();
  machine.setRecording(true, kHistorySteps, kHistoryBytes);
  let sourceName = 'untitled.s';
  let runStart = 0;

  const statusBar = $('status');
  const session: Session = {
    machine: () => machine,
    changed: (follow = false) => refresh(follow),
    status: (text) => (statusBar.textContent = text),
    running: () => loop.running,
  };
  const loop = new RunLoop(session, () => {
    const count = machine.instructionCount() - runStart;
    session.status(`${machine.desktopStopText()} after ${count.toLocaleString('en-US')} instructions`);
    refresh(true);
  });

  const editor = new SourceEditor($('editor'), () => ($('source-state').textContent = 'edited'));
  const disassembly = new DisassemblyView(session);
  const registers = new RegistersView(session);
  const peripherals = new PeripheralsView(session);
  const lamps = new LampsView(session);
  const memory = new MemoryView(session);
  const trace = new TraceView(session);
  const stops = new StopsView(session);
  $('disassembly').appendChild(disassembly.list.element);
  $('registers').appendChild(registers.element);
  $('peripherals').appendChild(peripherals.element);
  $('lamps').appendChild(lamps.element);
  $('memory').appendChild(memory.element);
  $('trace-panel').appendChild(trace.element);
  $('stops').appendChild(stops.element);

  function refresh(follow: boolean): void {
    registers.update();
    peripherals.update();
    lamps.update();
    trace.update();
    disassembly.update(follow);
    memory.update();
    editor.showPcLine(machine.sourceLineOf(machine.register(REG_PC)));
    if (!loop.running) stops.update();
    showMessages();
    for (const button of document.querySelectorAll<HTMLButtonElement>('[data-idle]')) button.disabled = loop.running;
    ($('halt') as HTMLButtonElement).disabled = !loop.running;
    ($('step-back') as HTMLButtonElement).disabled = loop.running || machine.stepsBack() < 1;
  }

  function showMessages(): void {
    const messages = toArray(machine.takeMessages());
    if (messages.length) session.status(messages.join(' '));
  }

  // Loads a program; the machine keeps its stops across the load.
  function load(apply: () => boolean): void {
    if (loop.running) return;
    if (!apply()) return;
    refresh(true);
  }

  function assembleAndLoad(): void {
    load(() => {
      const errors = toArray(machine.loadSource(editor.text(), sourceName));
      editor.showErrors(errors);
      if (errors.length) {
        const more = errors.length > 1 ? ` (and ${errors.length - 1} more)` : '';
        session.status(errors[0].text + more);
        return false;
      }
      $('source-state').textContent = '';
      session.status(`Loaded ${sourceName}`);
      return true;
    });
  }

  function openProgram(name: string, text: string): void {
    if (/\.hex$/i.test(name)) {
      load(() => {
        const messages = toArray(machine.loadHex(text, name));
        session.status(messages.length ? messages.join(' ') : `Loaded ${name}`);
        return messages.length === 0;
      });
      return;
    }
    sourceName = name;
    $('source-name').textContent = name;
    editor.setText(text);
    assembleAndLoad();
  }

  const commands = {
    run: () => {
      if (loop.running) return;
      runStart = machine.instructionCount();
      machine.beginRun();
      loop.start();
      refresh(false);
    },
    step: () => {
      if (loop.running) return;
      machine.step();
      session.status(machine.runnerStopText() === 'stopped: step_limit' ? '' : machine.desktopStopText());
      refresh(true);
    },
    stepOver: () => {
      if (loop.running) return;
      runStart = machine.instructionCount();
      if (machine.beginStepOver()) loop.start();
      else commands.step();
    },
    stepOut: () => {
      if (loop.running) return;
      runStart = machine.instructionCount();
      if (machine.beginStepOut()) loop.start();
      else session.status('Not inside a subroutine');
    },
    runToCursor: () => {
      const address = machine.addressOfSourceLine(editor.cursorLine());
      if (loop.running || address < 0) return;
      runStart = machine.instructionCount();
      machine.beginRunTo(address);
      loop.start();
    },
    stepBack: () => {
      if (loop.running || !machine.stepBack(1)) return;
      session.status('');
      refresh(true);
    },
    halt: () => loop.halt(),
    reset: () => {
      if (loop.running) return;
      machine.reset();
      session.status('Reset');
      refresh(true);
    },
    toggleBreakpointAtCursor: () => {
      const address = machine.addressOfSourceLine(editor.cursorLine());
      if (address < 0) return;
      machine.toggleBreakpoint(address);
      refresh(false);
    },
    clearBreakpoints: () => {
      machine.clearBreakpoints();
      refresh(false);
    },
    open: () => pickFile('.s,.asm,.hex,.txt', openProgram),
    save: () => download(sourceName, editor.text()),
  };

  const buttons: [string, () => void][] = [
    ['assemble', assembleAndLoad],
    ['open', commands.open],
    ['save', commands.save],
    ['run', commands.run],
    ['step', commands.step],
    ['step-over', commands.stepOver],
    ['step-out', commands.stepOut],
    ['step-back', commands.stepBack],
    ['halt', commands.halt],
    ['reset', commands.reset],
  ];
  for (const [id, run] of buttons) $(id).addEventListener('click', run);
  installKeys([
    { key: 'F5', run: commands.run },
    { key: 'F5', shift: true, run: commands.halt },
    { key: 'F10', run: commands.step },
    { key: 'F10', ctrl: true, run: commands.stepBack },
    { key: 'F8', run: commands.stepOver },
    { key: 'F8', shift: true, run: commands.stepOut },
    { key: 'F4', run: commands.runToCursor },
    { key: 'F7', run: assembleAndLoad },
    { key: 'F9', run: commands.toggleBreakpointAtCursor },
    { key: 'F9', ctrl: true, shift: true, run: commands.clearBreakpoints },
    { key: 'o', ctrl: true, run: commands.open },
    { key: 's', ctrl: true, run: commands.save },
  ]);

  const speed = $('speed') as HTMLSelectElement;
  for (const [text, value] of kSpeeds) speed.add(new Option(text, String(value)));
  speed.addEventListener('change', () => loop.setSpeed(Number(speed.value)));

  const examples = $('examples') as HTMLSelectElement;
  for (const example of kExamples) examples.add(new Option(example.name, example.name));
  examples.addEventListener('change', () => {
    const example = kExamples.find((e) => e.name === examples.value);
    if (example) openProgram(example.name, example.text);
  });

  openProgram(kExamples[0].name, kExamples[0].text);
  document.body.dataset.ready = 'true';
}

start().catch((error) => {
  $('status').textContent = `The simulator could not start: ${error}`;
});
