// The desktop program's keys, taken from the browser while the page has the focus (F5 must not reload).

export interface KeyCommand {
  key: string;
  shift?: boolean;
  ctrl?: boolean;
  run: () => void;
}

export function installKeys(commands: KeyCommand[]): void {
  window.addEventListener(
    'keydown',
    (event) => {
      const command = commands.find(
        (c) => c.key === event.key && !!c.shift === event.shiftKey && !!c.ctrl === (event.ctrlKey || event.metaKey),
      );
      if (!command) return;
      event.preventDefault();
      event.stopPropagation();
      command.run();
    },
    { capture: true },
  );
}
