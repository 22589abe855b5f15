// The "Source" window: the assembly source of the document's program, with line numbers, syntax
// colouring, the program counter's line highlighted and kept in view after every step (and at the
// end of a run), breakpoints toggled in the margin (on the address of the line's statement), errors
// marked on their lines and listed below the text (a double-click goes to the line), and editing with
// undo. Save writes the text to its file (Save As to another); Assemble and Load (F7) assembles the
// edited text into the machine, each breakpoint (conditional ones too) following its line where the
// addresses moved. Before edits not saved would be lost, the window asks Save / Discard / Cancel. The
// toolbar also holds two settings: reloading changed program files without asking, and labels in the
// trace windows. After a HEX file is loaded the window shows an empty text and a note that the program
// has no source. While profiling, the margin shows each line's count column, its addresses summed.
#pragma once

#include <QWidget>
#include <cstdint>

#include "simulator/brontiumview.h"

class CAsmHighlighter;
class CSourceEditor;
class QAction;
class QLabel;
class QListWidget;
class QTextBlock;
struct clAsmLine;

class CSourceView : public QWidget, public CBrontiumView {
    Q_OBJECT
public:
    explicit CSourceView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }
    void OnLookChanged() override;
    QString HelpTopic() const override;

    // Writes the text to the program's file (asking for a name when it has none); false on failure.
    bool CanSave() const override { return true; }
    bool Save() override;
    // Asks for a name and writes the text there; the window then follows that file. False when nothing
    // was written.
    bool SaveAs();
    // Assembles the text and loads it; false on errors, which the window then lists.
    bool AssembleAndLoad();
    // The window's Assemble and Load action, which carries its F7.
    QAction* AssembleAction() const { return m_assemble; }
    // Toggles the breakpoint on the statement of the cursor's line.
    void ToggleBreakpointAtCursor();
    // The address of the instruction on the cursor's line (Run to Cursor); false when the line holds
    // none of the loaded program.
    bool CursorAddress(uint16_t& address) const;

    // Whether the text holds edits not saved to its file.
    bool HasUnsavedEdits() const;
    enum class EditsAnswer { NothingLost, Discard, Cancel };
    // Asks Save / Discard / Cancel, naming the file, when the text holds edits not saved. Save writes
    // them (a failed write shows why and asks again); NothingLost when there were none or they were
    // saved. A Discard changes nothing yet: the caller forgets the edits once it goes ahead.
    EditsAnswer AskAboutEdits();
    // The edits not saved are given up: closing or loading no longer asks about them.
    void ForgetEdits();
    // Puts the cursor on a 1-based line (and column), brings it into view and gives the text the focus.
    void GoToLine(int line, int column = 1);
    // Puts the cursor on the line of the statement at address, as far as the text still holds the
    // loaded program's lines, without taking the focus from another window.
    void ShowAddress(uint16_t address);
    void ShowCodeAt(uint16_t address) override { ShowAddress(address); }

    // The setting "Reload Changed Files" of the toolbar: a program file that changes on disk is loaded
    // again without asking.
    static bool ReloadsAutomatically();

    CSourceEditor* Editor() const { return m_editor; }
    QListWidget* ErrorList() const { return m_errors; }
    // The note shown when the loaded program has no source.
    QLabel* Note() const { return m_note; }
    // The 0-based block of the program counter's line, or -1 when none is highlighted.
    int PcBlock() const { return m_pcBlock; }
    // Whether the 0-based block carries a breakpoint.
    bool HasBreakpoint(int block) const;

signals:
    // The cursor moved to another line: whether Run to Cursor applies may have changed.
    void cursorLineChanged();

protected:
    // Closing the window asks about edits not saved; Cancel keeps it open.
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the text to path and makes it the program's source file; false (with a message) on failure.
    bool WriteTo(const QString& path);
    // GoToLine without the focus.
    void ShowLine(int line, int column = 1);
    // Shows the document's program text and errors.
    void ShowProgram();
    // The address of the statement on the block, as the loaded program knows it.
    bool BlockAddress(const QTextBlock& block, uint16_t& address) const;
    // Each block's line in the loaded program: its own number when mapped is true, else none.
    void MapBlocks(bool mapped);
    // Whether address is where a statement of the loaded program's source starts.
    bool StartsStatement(uint16_t address) const;
    void ToggleBreakpoint(int block);
    // While profiling (and once after it stops), gives the margin the totals of its count column.
    void UpdateProfile();
    // The executions and cycles of the addresses of a statement.
    void StatementCounts(const clAsmLine& line, int64_t& executions, int64_t& cycles) const;
    bool LineProfile(int block, int64_t& executions, int64_t& cycles) const;
    void FollowPc();
    void UpdateSelections();
    void UpdateCaption();

    CSourceEditor* m_editor;
    CAsmHighlighter* m_highlighter;
    QListWidget* m_errors;
    // Says that the loaded program has no source (it came from a HEX file).
    QLabel* m_note;
    QAction* m_assemble;
    int m_pcBlock = -1;
    // The cursor's block when cursorLineChanged was last sent.
    int m_cursorBlock = 0;
    // The blocks carry the lines of the loaded program (MapBlocks).
    bool m_blocksMapped = false;
    // Set while this window loads its own text, so that the text is not replaced.
    bool m_loadingOwnText = false;
    // The margin shows the count column.
    bool m_profileShown = false;
};
