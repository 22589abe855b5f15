// The "Source" window: the assembly source of the document's program, with line numbers, syntax
// colouring, the program counter's line highlighted and kept in view after every step (and at the
// end of a run), breakpoints toggled in the margin (on the address of the line's statement), errors
// marked on their lines and listed below the text (a double-click goes to the line), and editing with
// undo. Save writes the text to its file; Assemble and Load (F7) assembles the edited text into the
// machine and keeps the breakpoints of lines that still place an instruction. The toolbar also holds
// two settings: reloading changed program files without asking, and labels in the trace windows.
#pragma once

#include <QWidget>

#include "simulator/brontiumview.h"

class CAsmHighlighter;
class CSourceEditor;
class QListWidget;
class QTextBlock;

class CSourceView : public QWidget, public CBrontiumView {
    Q_OBJECT
public:
    explicit CSourceView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }

    // Writes the text to the program's file (asking for a name when it has none); false on failure.
    bool CanSave() const override { return true; }
    bool Save() override;
    // Assembles the text and loads it; false on errors, which the window then lists.
    bool AssembleAndLoad();
    // Puts the cursor on a 1-based line (and column) and brings it into view.
    void GoToLine(int line, int column = 1);

    // The setting "Reload Changed Files" of the toolbar: a program file that changes on disk is loaded
    // again without asking.
    static bool ReloadsAutomatically();

    CSourceEditor* Editor() const { return m_editor; }
    QListWidget* ErrorList() const { return m_errors; }
    // The 0-based block of the program counter's line, or -1 when none is highlighted.
    int PcBlock() const { return m_pcBlock; }
    // Whether the 0-based block carries a breakpoint.
    bool HasBreakpoint(int block) const;

private:
    // Shows the document's program text and errors.
    void ShowProgram();
    // The address of the statement on the block, as the loaded program knows it.
    bool BlockAddress(const QTextBlock& block, uint16_t& address) const;
    // Each block's line in the loaded program: its own number when mapped is true, else none.
    void MapBlocks(bool mapped);
    void ToggleBreakpoint(int block);
    void FollowPc();
    void UpdateSelections();
    void UpdateCaption();

    CSourceEditor* m_editor;
    CAsmHighlighter* m_highlighter;
    QListWidget* m_errors;
    int m_pcBlock = -1;
    // Set while this window loads its own text, so that the text is not replaced.
    bool m_loadingOwnText = false;
};
