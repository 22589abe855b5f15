#include "simulator/sourceview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QSettings>
#include <QSplitter>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

#include "simulator/asmhighlighter.h"
#include "simulator/brontiumdoc.h"
#include "simulator/documentprogram.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/settingskeys.h"
#include "simulator/sourceeditor.h"
#include "simulator/traceview.h"
#include "tools/fileio/safe_file_write.h"

namespace {

const QColor kPcLineColour(200, 255, 200);
const QString kReloadSetting = QLatin1String(SettingsKeys::kReloadAutomatically);
const QColor kErrorLineColour(255, 220, 220);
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
    QAction* assemble =
        tools->addAction(QStringLiteral("Assemble and Load"), this, &CSourceView::AssembleAndLoad);
    assemble->setToolTip(QStringLiteral("Assemble the text and load it into the machine (F7)"));
    assemble->setShortcut(QKeySequence(Qt::Key_F7));
    assemble->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(assemble);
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
    connect(traceLabels, &QAction::toggled, this, [this](bool on) {
        CTraceView::s_showLabels = on;
        for (CBrontiumView* view : GetDocument()->Views())
            if (auto* trace = dynamic_cast<CTraceView*>(view)) trace->update();
    });

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_editor);
    splitter->addWidget(m_errors);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(splitter);

    m_editor->HasBreakpoint = [this](int block) { return HasBreakpoint(block); };
    m_editor->OnMarginClicked = [this](int block) { ToggleBreakpoint(block); };
    connect(m_errors, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        GoToLine(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, [this] { UpdateCaption(); });
}

void CSourceView::OnInitialUpdate() {
    connect(&GetDocument()->Program(), &CDocumentProgram::sourceChanged, this, &CSourceView::ShowProgram);
    ShowProgram();
}

void CSourceView::OnUpdate(const clChangeHint* hint) {
    if (!hint || !Machine() || Machine()->m_running) return;
    if (hint->m_pcChanged || hint->m_runEnded) FollowPc();
    if (hint->m_breakpointsChanged) m_editor->Margin()->update();
}

void CSourceView::ShowProgram() {
    const CDocumentProgram& program = GetDocument()->Program();
    // A failed Assemble and Load of this window's own text keeps the lines of the loaded program.
    if (!m_loadingOwnText) {
        if (program.IsSource()) {
            m_editor->setPlainText(QString::fromUtf8(program.Text()));
            m_editor->document()->setModified(false);
        }
        MapBlocks(program.IsSource() && program.TextIsLoaded());
    }
    m_errors->clear();
    QSet<int> errorLines;
    for (const CSourceError& error : program.Errors()) {
        auto* item = new QListWidgetItem(error.text, m_errors);
        item->setData(Qt::UserRole, error.line);
        item->setData(Qt::UserRole + 1, error.column);
        errorLines.insert(error.line - 1);
    }
    m_errors->setVisible(!program.Errors().empty());
    m_editor->SetErrorLines(errorLines);
    if (!program.Errors().empty()) GoToLine(program.Errors().front().line, program.Errors().front().column);
    UpdateCaption();
    FollowPc();
}

void CSourceView::MapBlocks(bool mapped) {
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next())
        block.setUserState(mapped ? block.blockNumber() + 1 : kNotMapped);
}

bool CSourceView::BlockAddress(const QTextBlock& block, uint16_t& address) const {
    const clSimulator* machine = Machine();
    return machine && block.isValid() && block.userState() > 0 &&
           machine->m_symbols.AddressOfLine(block.userState(), address);
}

bool CSourceView::ReloadsAutomatically() {
    return QSettings().value(kReloadSetting, false).toBool();
}

bool CSourceView::HasBreakpoint(int blockNumber) const {
    uint16_t address = 0;
    return BlockAddress(m_editor->document()->findBlockByNumber(blockNumber), address) &&
           Machine()->m_pBreakpoints[address] != 0;
}

void CSourceView::ToggleBreakpoint(int blockNumber) {
    uint16_t address = 0;
    if (!BlockAddress(m_editor->document()->findBlockByNumber(blockNumber), address)) return;
    GetDocument()->Edit(&clSimulator::ToggleBreakpoint, address);
}

void CSourceView::FollowPc() {
    m_pcBlock = -1;
    const clSimulator* machine = Machine();
    const int line = machine ? machine->m_symbols.LineOf(machine->m_registers[REG_PC]) : 0;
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
        selections.append(lineSelection(error.line - 1, kErrorLineColour));
    if (m_pcBlock >= 0) selections.append(lineSelection(m_pcBlock, kPcLineColour));
    m_editor->setExtraSelections(selections);
}

void CSourceView::UpdateCaption() {
    const QString path = GetDocument() ? GetDocument()->Program().Path() : QString();
    const QString name = path.isEmpty() ? QStringLiteral("untitled.s") : QFileInfo(path).fileName();
    SetFrameCaption(QStringLiteral("Source - %1%2").arg(name, m_editor->document()->isModified() ? "*" : ""));
}

void CSourceView::GoToLine(int line, int column) {
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::clamp(column - 1, 0, std::max(0, block.length() - 1)));
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus();
}

bool CSourceView::Save() {
    CDocumentProgram& program = GetDocument()->Program();
    QString path = program.IsSource() ? program.Path() : QString();
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("untitled.s"),
                                            QStringLiteral("Assembly sources (*.s *.asm);;All files (*)"));
        if (path.isEmpty()) return false;
    }
    const QByteArray text = m_editor->toPlainText().toUtf8();
    std::string error;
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
    UpdateCaption();
    return true;
}

bool CSourceView::AssembleAndLoad() {
    CDocumentProgram& program = GetDocument()->Program();
    const clSimulator& machine = *Machine();
    // The lines that carry a breakpoint now, wherever the editing has moved them.
    std::vector<int> marked;
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next())
        if (HasBreakpoint(block.blockNumber())) marked.push_back(block.blockNumber());
    m_loadingOwnText = true;
    const bool loaded = program.AssembleAndLoad(m_editor->toPlainText().toUtf8());
    m_loadingOwnText = false;
    if (!loaded) return false;
    // The machine now holds this text: breakpoints go back on the lines that still place something.
    MapBlocks(true);
    std::vector<uint16_t> addresses;
    for (int block : marked) {
        uint16_t address = 0;
        if (machine.m_symbols.AddressOfLine(block + 1, address)) addresses.push_back(address);
    }
    program.ReplaceBreakpoints(addresses);
    FollowPc();
    return true;
}
