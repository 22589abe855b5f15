// The source editor (CodeMirror), with the assembler's errors marked at their line and column and the
// source line of PC highlighted.
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { lintGutter, setDiagnostics, type Diagnostic } from '@codemirror/lint';
import { EditorState, StateEffect, StateField, type Extension } from '@codemirror/state';
import {
  Decoration,
  EditorView,
  highlightActiveLine,
  highlightActiveLineGutter,
  keymap,
  lineNumbers,
  type DecorationSet,
} from '@codemirror/view';
import type { AsmError } from './module';

const setPcLine = StateEffect.define<number>();
const pcLineMark = Decoration.line({ class: 'cm-pc-line' });
const pcLineField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(marks, transaction) {
    marks = marks.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(setPcLine)) continue;
      const line = effect.value;
      marks =
        line > 0 && line <= transaction.state.doc.lines
          ? Decoration.set([pcLineMark.range(transaction.state.doc.line(line).from)])
          : Decoration.none;
    }
    return marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

export class SourceEditor {
  readonly view: EditorView;
  private pcLine = 0;

  constructor(parent: HTMLElement, onChange: () => void) {
    const extensions: Extension[] = [
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      history(),
      lintGutter(),
      pcLineField,
      keymap.of([...defaultKeymap, ...historyKeymap]),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) onChange();
      }),
    ];
    this.view = new EditorView({ state: EditorState.create({ doc: '', extensions }), parent });
  }

  text(): string {
    return this.view.state.doc.toString();
  }

  setText(text: string): void {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text } });
    this.pcLine = 0;
  }

  // The 1-based line of the cursor.
  cursorLine(): number {
    return this.view.state.doc.lineAt(this.view.state.selection.main.head).number;
  }

  // Marks the errors; none clears the marks.
  showErrors(errors: AsmError[]): void {
    const doc = this.view.state.doc;
    const diagnostics: Diagnostic[] = errors.map((error) => {
      const line = doc.line(Math.min(Math.max(error.line, 1), doc.lines));
      const from = Math.min(line.from + Math.max(error.column - 1, 0), line.to);
      return { from, to: Math.max(from, line.to), severity: 'error', message: error.message };
    });
    this.view.dispatch(setDiagnostics(this.view.state, diagnostics));
  }

  // Highlights source line (1-based; 0 none) as the line of PC.
  showPcLine(line: number): void {
    if (line === this.pcLine) return;
    this.pcLine = line;
    this.view.dispatch({ effects: setPcLine.of(line) });
  }
}
