// Runs the machine from requestAnimationFrame, so the page never freezes: at full speed each frame runs
// slices until about 12 ms have passed; at a set speed it runs the steps due since the run began. Halt
// takes effect before the next slice.
import type { Session } from './session';

const kSliceSteps = 4096;
const kFrameBudgetMs = 12;

export class RunLoop {
  // Steps a second; 0 is full speed.
  speed = 0;
  private active = false;
  private startedAt = 0;
  private done = 0;

  constructor(
    private readonly session: Session,
    private readonly onStop: () => void,
  ) {}

  get running(): boolean {
    return this.active;
  }

  // The machine's run has begun (BeginRun or a goal's); drives it until it stops.
  start(): void {
    this.active = true;
    this.startedAt = performance.now();
    this.done = 0;
    requestAnimationFrame((now) => this.tick(now));
  }

  halt(): void {
    if (this.active) this.session.machine().halt();
  }

  // Steps done since the run began at the present speed (a change of speed starts the count afresh).
  setSpeed(speed: number): void {
    this.speed = speed;
    this.startedAt = performance.now();
    this.done = 0;
  }

  private tick(now: number): void {
    const m = this.session.machine();
    if (this.speed === 0) {
      const end = performance.now() + kFrameBudgetMs;
      while (m.running() && performance.now() < end) this.done += m.runSlice(kSliceSteps);
    } else {
      const due = Math.floor(((now - this.startedAt) / 1000) * this.speed) - this.done;
      if (due > 0) this.done += m.runSlice(Math.min(due, kSliceSteps * 64));
    }
    if (m.running()) {
      this.session.changed(this.speed > 0);
      requestAnimationFrame((next) => this.tick(next));
      return;
    }
    m.endRun();
    this.active = false;
    this.onStop();
  }
}
