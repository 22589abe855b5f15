/*
 * Shows the program's source in an editor, lets it be edited, saved and assembled, and ties its
 * lines to machine addresses. The tie is each block's user state, which holds its 1-based line
 * number in the loaded program, or -1. MapBlocks sets it, and breakpoints, profile counts and the
 * program counter's line are all found through it, so they stay with their blocks when lines are
 * inserted above. Text arrives through ShowProgram and leaves through WriteTo or AssembleAndLoad;
 * the document's modified flag tells whether edits are unsaved.
 */
#include "simulator/sourceview.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "simulator/asmhighlighter.h"
#include "simulator/brontiumdoc.h"
#include "simulator/documentprogram.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/settingskeys.h"
#include "simulator/sourceeditor.h"
#include "simulator/traceview.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "tools/fileio/safe_file_write.h"

namespace {

const QString kReloadSetting = QLatin1String(SettingsKeys::kReloadAutomatically);
// The same value as Qt's initial user state, so a block that has never been given a line number
// counts as unmapped too.
constexpr int kNotMapped = -1;
// Lines kept visible above and below the program counter's line, so that the next steps show too.
constexpr int kPcLineMargin = 3;

}  // namespace

CSourceView::CSourceView(QWidget* parent)
    : QWidget(parent), m_editor(new CSourceEditor), m_errors(new QListWidget) {
    setWindowTitle(QStringLiteral("Source"));
    m_highlighter = new CAsmHighlighter(m_editor->document());
    auto* tools = new QToolBar(this);
    QAction* save = tools->addAction(QStringLiteral("Save"), this, &CSourceView::Save);
    save->setToolTip(QStringLiteral("Save the source (Ctrl+S)"));
    QAction* saveAs = tools->addAction(QStringLiteral("Save As..."), this, &CSourceView::SaveAs);
    saveAs->setToolTip(QStringLiteral("Save the source under another name (Ctrl+Shift+S)"));
    m_assemble = tools->addAction(QStringLiteral("Assemble and Load"), this, &CSourceView::AssembleAndLoad);
    m_assemble->setToolTip(QStringLiteral("Assemble the text and load it into the machine (F7)"));
    m_assemble->setShortcut(QKeySequence(Qt::Key_F7));
    m_assemble->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut is limited to a widget and its children, and the toolbar does not contain the
    // editor. Without this, F7 would not fire while typing.
    addAction(m_assemble);
    m_editor->ContextActions = {save, saveAs, m_assemble};
    tools->addSeparator();
    QAction* reload = tools->addAction(QStringLiteral("Reload Changed Files"));
    reload->setToolTip(
        QStringLiteral("Load the program again, without asking, when its file changes on disk"));
    reload->setCheckable(true);
    reload->setChecked(ReloadsAutomatically());
    connect(reload, &QAction::toggled, this, [](bool on) { QSettings().setValue(kReloadSetting, on); });
    QAction* traceLabels = tools->addAction(QStringLiteral("Labels in Trace"));
    traceLabels->setToolTip(
        QStringLiteral("Show the program's labels beside the addresses in the trace windows"));
    traceLabels->setCheckable(true);
    traceLabels->setChecked(CTraceView::s_showLabels);
    // The flag is a static of CTraceView, shared by the trace windows, so the repaint is asked of
    // the document and not of this view.
    connect(traceLabels, &QAction::toggled, this, [this](bool on) {
        CTraceView::s_showLabels = on;
        GetDocument()->RepaintViews();
    });

    // The splitter becomes the parent of the editor and the error list, which were made without
    // one.
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_editor);
    splitter->addWidget(m_errors);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setMargin(4);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addWidget(splitter);

    m_editor->HasBreakpoint = [this](int block) { return HasBreakpoint(block); };
    m_editor->OnMarginClicked = [this](int block) { ToggleBreakpoint(block); };
    m_editor->LineProfile = [this](int block, int64_t& executions, int64_t& cycles) {
        return LineProfile(block, executions, cycles);
    };
    connect(m_errors, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // ShowProgram stored the error's line and column in these two roles.
        GoToLine(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, [this] { UpdateCaption(); });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int block = m_editor->textCursor().blockNumber();
        // The signal also comes for moves within a line; only a change of block is passed on.
        if (block == m_cursorBlock) return;
        m_cursorBlock = block;
        emit cursorLineChanged();
    });
}

// The connection needs the document, which the constructor uses only in lambdas that run later.
// The direct call shows a program that was loaded before this view opened.
void CSourceView::OnInitialUpdate() {
    connect(&GetDocument()->Program(), &CDocumentProgram::sourceChanged, this, &CSourceView::ShowProgram);
    ShowProgram();
}

void CSourceView::OnUpdate(const clChangeHint* hint) {
    if (!hint || !Machine() || StandingStill()) return;
    // A hint about breakpoints or profile counts alone does not scroll, so the reader keeps their
    // place.
    if (hint->m_pcChanged || hint->m_runEnded) FollowPc();
    if (hint->m_breakpointsChanged) m_editor->Margin()->update();
    if (hint->m_profileChanged || hint->m_pcChanged || hint->m_runEnded || hint->m_wentBack) UpdateProfile();
}

void CSourceView::UpdateProfile() {
    const clSimulator* sim = Machine();
    // After profiling is switched off, m_profileShown still lets one more pass through, which
    // takes the column away. Later calls then return here until profiling starts again.
    if (!sim || (!sim->Profiling() && !m_profileShown)) return;
    m_profileShown = sim->Profiling();
    // The hottest statement, so that its heat bar is the hottest.
    int64_t total = 0, hottest = 0;
    for (const auto& [address, line] : sim->Symbols().Lines()) {
        int64_t executions = 0, cycles = 0;
        StatementCounts(line, executions, cycles);
        hottest = std::max(hottest, cycles);
    }
    // The total covers the whole memory and not just the statements, so cycles spent in code
    // without a source line still count when a line's share is worked out.
    for (int address = 0; address < clSimulator::kMemorySize; ++address)
        total += sim->Profile().m_cycles[address];
    m_editor->SetProfileTotals(m_profileShown, total, hottest);
}

// Adds to the values passed in, so a caller starts them at 0. The counts are summed over the
// statement's bytes: 3 bytes at 0x0200 take in 0x0200 to 0x0202. The second bound stops a
// statement at the end of memory from reading past the counts.
void CSourceView::StatementCounts(const clAsmLine& line, int64_t& executions, int64_t& cycles) const {
    const clSimulator* sim = Machine();
    for (int address = line.m_address;
         address < line.m_address + line.m_size && address < clSimulator::kMemorySize; ++address) {
        executions += sim->ExecCounts()[address];
        cycles += sim->Profile().m_cycles[address];
    }
}

// Goes from the block to its address, and from there to the statement, whose size StatementCounts
// needs. A block that fails at either step returns false and gets no counts in the margin.
bool CSourceView::LineProfile(int blockNumber, int64_t& executions, int64_t& cycles) const {
    uint16_t address = 0;
    if (!BlockAddress(m_editor->document()->findBlockByNumber(blockNumber), address)) return false;
    const auto& lines = Machine()->Symbols().Lines();
    const auto it = lines.find(address);
    if (it == lines.end()) return false;
    StatementCounts(it->second, executions, cycles);
    return true;
}

void CSourceView::ShowProgram() {
    const CDocumentProgram& program = GetDocument()->Program();
    // A failed Assemble and Load of this window's own text keeps the lines of the loaded program.
    // A program loaded from a HEX file has no source: the window shows an empty text rather than the
    // old source under the new file's name. Edits not saved were asked about before the load.
    const bool withoutSource = !program.IsSource() && !program.Path().isEmpty();
    // A sourceChanged that arrives while AssembleAndLoad runs leaves the text alone. Setting it
    // again would lose the cursor position and the undo history.
    if (!m_loadingOwnText) {
        if (program.IsSource() || withoutSource) {
            m_editor->setPlainText(QString::fromUtf8(program.Text()));
            m_editor->document()->setModified(false);
        }
        // Line numbers mean something only when the machine holds this very text. With neither a
        // source nor a path, the typed text stays but its lines lose their mapping.
        MapBlocks(program.IsSource() && program.TextIsLoaded());
    }
    m_note->setVisible(withoutSource);
    if (withoutSource)
        m_note->setText(QStringLiteral("The loaded program, %1, has no source. A program typed here is "
                                       "assembled and loaded by F7 and saved under a new name.")
                            .arg(QFileInfo(program.Path()).fileName()));
    m_errors->clear();
    QSet<int> errorLines;
    for (const CSourceError& error : program.Errors()) {
        auto* item = new QListWidgetItem(error.text, m_errors);
        item->setData(Qt::UserRole, error.line);
        item->setData(Qt::UserRole + 1, error.column);
        // Errors count lines from 1 and blocks count from 0.
        errorLines.insert(error.line - 1);
    }
    m_errors->setVisible(!program.Errors().empty());
    m_editor->SetErrorLines(errorLines);
    if (!program.Errors().empty()) GoToLine(program.Errors().front().line, program.Errors().front().column);
    UpdateCaption();
    FollowPc();
}

// Numbers start at 1, so block 0 gets state 1 and block 41 gets 42, and a state above 0 is the
// test for a mapped block.
void CSourceView::MapBlocks(bool mapped) {
    m_blocksMapped = mapped;
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next())
        block.setUserState(mapped ? block.blockNumber() + 1 : kNotMapped);
}

// False covers a missing machine, an invalid block, a line not mapped since the last load and a
// line to which the symbols give no address. Use address only after true. True also means that
// Machine() is not null, which the callers rely on when they dereference it afterwards.
bool CSourceView::BlockAddress(const QTextBlock& block, uint16_t& address) const {
    const clSimulator* machine = Machine();
    return machine && block.isValid() && block.userState() > 0 &&
           machine->Symbols().AddressOfLine(block.userState(), address);
}

bool CSourceView::ReloadsAutomatically() {
    return QSettings().value(kReloadSetting, false).toBool();
}

bool CSourceView::HasBreakpoint(int blockNumber) const {
    uint16_t address = 0;
    return BlockAddress(m_editor->document()->findBlockByNumber(blockNumber), address) &&
           Machine()->Breakpoints()[address] != 0;
}

// A click beside a line without an address does nothing. The margin is not repainted here;
// OnUpdate does that when a hint carries m_breakpointsChanged.
void CSourceView::ToggleBreakpoint(int blockNumber) {
    uint16_t address = 0;
    if (!BlockAddress(m_editor->document()->findBlockByNumber(blockNumber), address)) return;
    GetDocument()->Tell(GetDocument()->Session().ToggleBreakpoint(address));
}

void CSourceView::FollowPc() {
    m_pcBlock = -1;
    const clSimulator* machine = Machine();
    const int line = machine ? machine->Symbols().LineOf(machine->Registers()[REG_PC]) : 0;
    if (line > 0) {
        for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next()) {
            if (block.userState() != line) continue;
            m_pcBlock = block.blockNumber();
            m_editor->KeepLineInView(m_pcBlock, kPcLineMargin);
            break;
        }
    }
    UpdateSelections();
}

// The selections hold their colours themselves, so they are built anew for a changed theme. The
// new font reaches the margin through the editor's changeEvent.
void CSourceView::OnLookChanged() {
    m_editor->setFont(ViewFont());
    m_highlighter->rehighlight();
    UpdateSelections();
}

QString CSourceView::HelpTopic() const {
    return QStringLiteral("assembler.md#In the desktop program");
}

// setExtraSelections replaces the whole list, so the error lines and the counter's line have to be
// built together, whichever of them changed.
void CSourceView::UpdateSelections() {
    QList<QTextEdit::ExtraSelection> selections;
    auto lineSelection = [this](int blockNumber, const QColor& colour) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_editor->document()->findBlockByNumber(blockNumber));
        selection.format.setBackground(colour);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        return selection;
    };
    for (const CSourceError& error : GetDocument()->Program().Errors())
        selections.append(lineSelection(error.line - 1, CViewTheme::Colour(ColourRole::SourceErrorLine)));
    if (m_pcBlock >= 0)
        selections.append(lineSelection(m_pcBlock, CViewTheme::Colour(ColourRole::SourcePcLine)));
    m_editor->setExtraSelections(selections);
}

void CSourceView::UpdateCaption() {
    const CDocumentProgram* program = GetDocument() ? &GetDocument()->Program() : nullptr;
    // A program without a source is captioned untitled.s, in step with Save, which then asks for a
    // name instead of writing over the loaded file.
    const QString path = program && program->IsSource() ? program->Path() : QString();
    const QString name = path.isEmpty() ? QStringLiteral("untitled.s") : QFileInfo(path).fileName();
    SetFrameCaption(QStringLiteral("Source - %1%2").arg(name, m_editor->document()->isModified() ? "*" : ""));
}

void CSourceView::GoToLine(int line, int column) {
    ShowLine(line, column);
    m_editor->setFocus();
}

void CSourceView::ShowAddress(uint16_t address) {
    const int line = Machine() ? Machine()->Symbols().LineOf(address) : 0;
    if (line <= 0) return;
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next()) {
        if (block.userState() != line) continue;
        // ShowLine wants the line's present place in the text, which differs from its line in the
        // loaded program once lines above it were added or removed.
        ShowLine(block.blockNumber() + 1);
        return;
    }
}

void CSourceView::ShowLine(int line, int column) {
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    // The block's length counts its end mark, so a line of 10 characters has length 11 and the
    // move is held to 0 to 10. Column 50 lands at the end of the line, and column 0 at its start.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::clamp(column - 1, 0, std::max(0, block.length() - 1)));
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
}

bool CSourceView::Save() {
    const CDocumentProgram& program = GetDocument()->Program();
    // A file deleted or moved since is written anew under its name.
    if (program.IsSource() && !program.Path().isEmpty()) return WriteTo(program.Path());
    return SaveAs();
}

bool CSourceView::SaveAs() {
    const CDocumentProgram& program = GetDocument()->Program();
    const QString current = program.IsSource() ? program.Path() : QString();
    const QString path = QFileDialog::getSaveFileName(
        this, QString(), current.isEmpty() ? QStringLiteral("untitled.s") : current,
        QStringLiteral("Assembly sources (*.s *.asm);;All files (*)"));
    // A cancelled dialog gives an empty path and returns false, the same as a failed write.
    return !path.isEmpty() && WriteTo(path);
}

bool CSourceView::WriteTo(const QString& path) {
    CDocumentProgram& program = GetDocument()->Program();
    const QByteArray text = m_editor->toPlainText().toUtf8();
    std::string error;
    // The path, the noted text and the modified flag change only after the write has succeeded, so
    // a failed save leaves the edits counted as unsaved.
    if (!WriteFileSafely(LocalPath(path), std::string_view(text.constData(), text.size()), error)) {
        GetDocument()->ShowMessage(QStringLiteral("Could not save %1: %2")
                                       .arg(QDir::toNativeSeparators(path), QString::fromStdString(error))
                                       .toUtf8()
                                       .constData());
        return false;
    }
    if (path != program.Path()) program.SetSourcePath(path);
    program.NoteSaved(text);
    m_editor->document()->setModified(false);
    // setModified signals only when the flag changes, so Save As on unedited text needs this call
    // to show the new name.
    UpdateCaption();
    return true;
}

bool CSourceView::HasUnsavedEdits() const {
    return m_editor->document()->isModified();
}

// Asks again until the edits are saved or the user picks Discard or Cancel; cancelling the Save As
// dialog also brings the question back. Discard only reports the choice: the modified flag stays
// set until the caller uses ForgetEdits.
CSourceView::EditsAnswer CSourceView::AskAboutEdits() {
    while (HasUnsavedEdits()) {
        const CDocumentProgram& program = GetDocument()->Program();
        const QString path = program.IsSource() ? program.Path() : QString();
        QMessageBox box(QMessageBox::Question, QStringLiteral("Brontium"),
                        QStringLiteral("Save the changes to %1?")
                            .arg(path.isEmpty() ? QStringLiteral("untitled.s") : QFileInfo(path).fileName()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Save);
        switch (box.exec()) {
            case QMessageBox::Save:
                // A write that fails has said why; the question stays open.
                Save();
                break;
            case QMessageBox::Discard:
                return EditsAnswer::Discard;
            default:
                return EditsAnswer::Cancel;
        }
    }
    return EditsAnswer::NothingLost;
}

// Clears only the flag; the edited text stays in the editor.
void CSourceView::ForgetEdits() {
    m_editor->document()->setModified(false);
}

void CSourceView::closeEvent(QCloseEvent* event) {
    switch (AskAboutEdits()) {
        case EditsAnswer::Cancel:
            event->ignore();
            return;
        case EditsAnswer::Discard:
            ForgetEdits();
            break;
        case EditsAnswer::NothingLost:
            break;
    }
    QWidget::closeEvent(event);
}

void CSourceView::ToggleBreakpointAtCursor() {
    ToggleBreakpoint(m_editor->textCursor().blockNumber());
}

bool CSourceView::CursorAddress(uint16_t& address) const {
    // PC can only stop where the listing starts a line.
    return BlockAddress(m_editor->textCursor().block(), address) && Machine()->ListingIndex()[address] >= 0;
}

// Goes from the address to its line and back to the line's address. With a statement at 0x0200,
// 0x0200 comes back unchanged and is accepted, while 0x0201 on the same line comes back as 0x0200
// and is refused. While the blocks are not mapped, no address qualifies, so AssembleAndLoad keeps
// the breakpoints at their addresses.
bool CSourceView::StartsStatement(uint16_t address) const {
    const clSimulator& machine = *Machine();
    uint16_t start = 0;
    return m_blocksMapped && machine.Symbols().AddressOfLine(machine.Symbols().LineOf(address), start) &&
           start == address;
}

bool CSourceView::AssembleAndLoad() {
    CDocumentProgram& program = GetDocument()->Program();
    const clSimulator& machine = *Machine();
    // A breakpoint, set or switched off, on a statement follows its line wherever the editing and the
    // new addresses move it; one on no statement stays at its address.
    std::vector<int> setBlocks, offBlocks;
    std::vector<uint16_t> set, off;
    // This reference and the one to the conditions look into the machine's own lists, so they are
    // read only before the load.
    const std::vector<uint16_t>& disabled = machine.Stops().DisabledBreakpoints();
    // Conditional breakpoints follow their lines as well: each one's index and block.
    const std::vector<clConditionalBreakpoint>& conditions = machine.Stops().Conditions();
    std::vector<std::pair<std::size_t, int>> conditionBlocks;
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next()) {
        uint16_t address = 0;
        if (!BlockAddress(block, address)) continue;
        if (machine.Breakpoints()[address]) setBlocks.push_back(block.blockNumber());
        if (std::find(disabled.begin(), disabled.end(), address) != disabled.end())
            offBlocks.push_back(block.blockNumber());
        for (std::size_t i = 0; i < conditions.size(); ++i)
            if (conditions[i].m_address == address) conditionBlocks.emplace_back(i, block.blockNumber());
    }
    // Collects the breakpoints that belong to no statement. One that does belong to a statement
    // was noted by its block above; if that line has been deleted, it is in neither list and is
    // not carried over.
    for (int a = 0; a < clSimulator::kMemorySize; ++a)
        if (machine.Breakpoints()[a] && !StartsStatement(static_cast<uint16_t>(a)))
            set.push_back(static_cast<uint16_t>(a));
    for (uint16_t address : disabled)
        if (!StartsStatement(address)) off.push_back(address);
    m_loadingOwnText = true;
    const bool loaded = program.AssembleAndLoad(m_editor->toPlainText().toUtf8());
    m_loadingOwnText = false;
    // The mapping, the breakpoints and the conditions are not touched by this method when
    // assembling fails.
    if (!loaded) return false;
    // The machine now holds this text: the blocks are its lines.
    MapBlocks(true);
    // After the renumbering, block n is line n + 1. A line that no longer has an address is
    // skipped, so its plain breakpoint is not set again.
    auto placeBlocks = [&machine](const std::vector<int>& blocks, std::vector<uint16_t>& addresses) {
        for (int block : blocks) {
            uint16_t address = 0;
            if (machine.Symbols().AddressOfLine(block + 1, address)) addresses.push_back(address);
        }
    };
    placeBlocks(setBlocks, set);
    placeBlocks(offBlocks, off);
    program.ReplaceBreakpoints(set, off);
    // One whose line no longer holds a statement stays at its address, as the Breakpoints window shows.
    if (!conditionBlocks.empty()) {
        GetDocument()->Edit(&clSimulator::EditStops, [&machine, &conditionBlocks](clStops& stops) {
            for (const auto& [index, block] : conditionBlocks) {
                // Fetched anew by index, which relies on the load and ReplaceBreakpoints leaving
                // the order of the conditions alone. The copy takes the new address and keeps its
                // other settings.
                clConditionalBreakpoint moved = stops.Conditions()[index];
                if (machine.Symbols().AddressOfLine(block + 1, moved.m_address))
                    stops.SetCondition(index, moved);
            }
        });
    }
    // A FollowPc run during the load compared the old block numbering with the new symbols, so the
    // counter's line is looked up again with the new mapping.
    FollowPc();
    return true;
}
