// Assembly sources in the desktop program: loading one like its HEX file, the source window with the
// program counter's line, breakpoints and errors, Assemble and Load after an edit, names in the
// disassembly and the Goto prompt, and a changed file offered for reload.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "simulator/breakpointsview.h"
#include "simulator/brontium.h"
#include "simulator/brontiumdisassemblyview.h"
#include "simulator/documentmanager.h"
#include "simulator/documentprogram.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/mainfrm.h"
#include "simulator/registersview.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// start is 0x0000 (line 1), loop 0x0003 (line 3), done 0x0006 (line 5), table 0x0009 (line 6).
const QByteArray kSource =
    "start:  LD.W    R0, #1\n"
    "; count up\n"
    "loop:   ADDQ    R0, #1\n"
    "        BNE     loop\n"
    "done:   JMP     done\n"
    "table:  .word   0x1234, 0x5678\n";
// The same program as an Intel HEX file.
const QByteArray kHex = ":0D000000D0010054E6FDF3060034127856DE\n:00000001FF\n";

// Drives the whole desktop program from a temporary directory: each test writes a source or HEX
// file, loads it through the document manager, then compares what the source window shows with the
// machine's memory, registers and stops. The windows and the machine share the startup document,
// so a step, a margin click or a reload made through one must show in the other. Editor lines are
// counted from 0 here, while error texts count from 1.
class SourceWindow : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because a constructor cannot hold the return statement that
    // ASSERT expands to.
    SourceWindow() { EXPECT_TRUE(app.InitInstance()); }

    clSimulator& M() const { return TestMachine(*app.StartupDocument()); }

    // The file is flushed and closed when `file` goes out of scope, so a caller can load it at
    // once. A second call with the same name replaces the content, which the reload test relies
    // on.
    QString WriteFile(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return file.fileName();
    }

    // Gives the first window whose widget is of the type asked for, or nullptr when there is none.
    // With two windows of one type open, the list's order decides.
    template <class View>
    View* Find() const {
        for (QMdiSubWindow* frame : app.MainFrame()->MdiArea()->subWindowList())
            if (auto* view = dynamic_cast<View*>(frame->widget())) return view;
        return nullptr;
    }
    CSourceView* Source() const { return Find<CSourceView>(); }

    // Clicks the source window's margin beside the 0-based line.
    void ClickMargin(CSourceView* view, int line) {
        CSourceEditor* editor = view->Editor();
        const int top = editor->BlockTop(line);
        // BlockTop is negative for a line that is not in view, and a click there would hit
        // nothing. A failure here leaves only this helper; the calling test goes on.
        ASSERT_GE(top, 0);
        QTest::mouseClick(editor->Margin(), Qt::LeftButton, {}, QPoint(5, top + 3));
    }

    // Declared before `app`, so it is destroyed after it: the loaded files still exist while the
    // program shuts down.
    QTemporaryDir dir;
    CBrontiumApp app;
};

TEST_F(SourceWindow, ASourceLoadsAsItsHexFileAndShowsTheProgramCounterLine) {
    MessageRecorder messages;
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.hex", kHex)));
    // Memory and listing are copied, because the second load writes into the same machine and
    // would otherwise be compared with itself.
    std::vector<uint8_t> fromHex(M().Memory(), M().Memory() + clSimulator::kMemorySize);
    std::vector<std::string> listing;
    for (int j = 0; j < M().ListingCount(); ++j) listing.push_back(M().Listing()[j].Text());
    EXPECT_EQ(Source(), nullptr);

    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", kSource)));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(std::equal(fromHex.begin(), fromHex.end(), M().Memory()));
    ASSERT_EQ(M().ListingCount(), int(listing.size()));
    // The listing text stays as it is; the names stand in a column of their own.
    for (int j = 0; j < M().ListingCount(); ++j) ASSERT_EQ(M().Listing()[j].Text(), listing[j]);
    // Entry 1 is the ADDQ at 0x0003, which carries the label; entry 2 is the BNE, whose operand
    // refers to it.
    EXPECT_EQ(ListingSymbols(M(), 1), "loop:");
    EXPECT_EQ(ListingSymbols(M(), 2), "-> loop");

    CSourceView* view = Source();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app.MainFrame()->MdiArea()->activeSubWindow()->widget(), view);
    EXPECT_EQ(view->Editor()->toPlainText().toUtf8(), kSource);
    EXPECT_EQ(view->PcBlock(), 0);
    app.StartupDocument()->OnStep();
    // The step goes from block 0 to block 2, since block 1 is a comment and has no address.
    EXPECT_EQ(view->PcBlock(), 2);
    app.StartupDocument()->OnStep();
    EXPECT_EQ(view->PcBlock(), 3);

    // A breakpoint toggled in the margin is the machine's breakpoint at the line's address.
    ClickMargin(view, 4);
    EXPECT_EQ(M().Breakpoints()[0x0006], 1);
    EXPECT_TRUE(view->HasBreakpoint(4));
    ClickMargin(view, 1);  // a comment places nothing
    // Counting over the whole memory shows that the comment line set no breakpoint at some other
    // address; the one left is at 0x0006.
    EXPECT_EQ(std::count(M().Breakpoints(), M().Breakpoints() + clSimulator::kMemorySize, 1), 1);
}

TEST_F(SourceWindow, ASourceWithErrorsLoadsNothingAndListsThemByLine) {
    MessageRecorder messages;
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", kSource)));
    // Moves the program counter off the start, where a successful load leaves it, so that a failed
    // load that reset it would be noticed.
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x0003;
    const std::vector<uint8_t> before(M().Memory(), M().Memory() + clSimulator::kMemorySize);

    EXPECT_FALSE(app.Documents().LoadFile(
        WriteFile("bad.s", "        NOP\n        LD.W    R9, #1\n        BNE     nowhere\n")));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), M().Memory()));
    EXPECT_EQ(M().Registers()[REG_PC], 0x0003);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("\nbad.s:3:17: undefined label 'nowhere'"))
        << messages.texts[0].toStdString();

    // The window takes the text that failed, although the machine keeps the old program, so the
    // errors can be mended there.
    CSourceView* view = Source();
    ASSERT_NE(view, nullptr);
    QListWidget* errors = view->ErrorList();
    ASSERT_EQ(errors->count(), 2);
    EXPECT_TRUE(errors->item(0)->text().startsWith("bad.s:2:"));
    EXPECT_EQ(errors->item(1)->text(), "bad.s:3:17: undefined label 'nowhere'");
    QListWidgetItem* item = errors->item(1);
    emit errors->itemDoubleClicked(item);
    // The error's 3:17 counts from 1, the cursor from 0: block 2, position 16, just past eight
    // spaces, BNE and five more spaces.
    EXPECT_EQ(view->Editor()->textCursor().blockNumber(), 2);
    EXPECT_EQ(view->Editor()->textCursor().positionInBlock(), 16);
}

TEST_F(SourceWindow, AssembleAndLoadAfterAnEditMovesTheBreakpointsWithTheirLines) {
    MessageRecorder messages;
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", kSource)));
    CSourceView* view = Source();
    ASSERT_NE(view, nullptr);
    ClickMargin(view, 4);                 // done
    // Together these cover the cases of a move: an enabled breakpoint on a statement, an enabled
    // one outside the program and a disabled one on a statement.
    M().EnableBreakpoint(0x4000, true);   // on no statement: it stays
    M().EnableBreakpoint(0x0004, false);  // switched off on the BNE: it follows, still off
    // Conditional breakpoints: one on `done` follows it, one on no statement stays.
    for (uint16_t address : {0x0006, 0x4000}) {
        clConditionalBreakpoint condition;
        condition.m_address = address;
        // ParseCondition returns the error text, so an empty string means the condition was
        // understood.
        ASSERT_EQ(ParseCondition("R0 == 1", condition.m_condition), "");
        M().EditStops([&](clStops& stops) { stops.AddCondition(condition); });
    }
    ASSERT_EQ(M().Breakpoints()[0x0006], 1);

    // Two bytes more before `done`; an error first, then the fix.
    QTextCursor cursor(view->Editor()->document()->findBlockByNumber(2));
    cursor.insertText("        ADD     SP, #2\n        BOGUS\n");
    EXPECT_FALSE(view->AssembleAndLoad());
    EXPECT_EQ(view->ErrorList()->count(), 1);
    EXPECT_EQ(M().Memory()[0x0003], 0x54);  // still the old program
    // Takes out BOGUS. BlockUnderCursor also selects the line break before the block, so no blank
    // line is left and `done` ends up in block 5.
    cursor = QTextCursor(view->Editor()->document()->findBlockByNumber(3));
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    // The key reaches the program's shortcut only in an active window, so activation is awaited
    // before F7 is sent.
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    view->Editor()->setFocus();
    QTest::keyClick(view->Editor(), Qt::Key_F7);

    EXPECT_EQ(view->ErrorList()->count(), 0);
    // 0x0003 now holds the first byte of the ADD instead of the 0x54 of ADDQ. Everything behind it
    // lies two bytes higher: the BNE at 0x0006, `done` at 0x0008.
    EXPECT_EQ(M().Memory()[0x0003], 0xF6);
    // The disabled breakpoint has moved to this address, yet the array holds 0 here: it marks only
    // breakpoints that are switched on.
    EXPECT_EQ(M().Breakpoints()[0x0006], 0);
    EXPECT_EQ(M().Breakpoints()[0x0008], 1);
    EXPECT_EQ(M().Breakpoints()[0x4000], 1);
    EXPECT_EQ(M().Stops().DisabledBreakpoints(), std::vector<uint16_t>{0x0006});
    EXPECT_EQ(M().Stops().Conditions().at(0).m_address, 0x0008);
    EXPECT_EQ(M().Stops().Conditions().at(1).m_address, 0x4000);
    EXPECT_TRUE(view->HasBreakpoint(5));
    // Unlike a failed LoadFile, a failed AssembleAndLoad reports in the error list alone and opens
    // no message box.
    EXPECT_TRUE(messages.texts.isEmpty());
    // The edit can be undone.
    EXPECT_TRUE(view->Editor()->document()->isUndoAvailable());
}

TEST_F(SourceWindow, AfterAHexLoadTheWindowShowsNoSourceAndATypedProgramIsANewFile) {
    MessageRecorder messages;
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", kSource)));
    CSourceView* view = Source();
    ASSERT_NE(view, nullptr);
    const QString hex = WriteFile("prog.hex", kHex);
    ASSERT_TRUE(app.Documents().LoadFile(hex));

    // The same window must be kept and emptied, not closed and replaced, so the pointer is still
    // good below.
    ASSERT_EQ(Source(), view);
    EXPECT_EQ(view->Editor()->toPlainText(), "");
    EXPECT_FALSE(view->HasUnsavedEdits());
    // isVisibleTo asks whether the note would show if the view did, so the answer does not depend
    // on the view's own visibility.
    EXPECT_TRUE(view->Note()->isVisibleTo(view));
    EXPECT_TRUE(view->Note()->text().contains("prog.hex, has no source"))
        << view->Note()->text().toStdString();
    EXPECT_EQ(view->parentWidget()->windowTitle(), "Source - untitled.s");

    // A program typed there and loaded is a new source: the HEX file is neither its name nor written.
    view->Editor()->setPlainText("        NOP\n");
    EXPECT_TRUE(view->AssembleAndLoad());
    EXPECT_FALSE(view->Note()->isVisibleTo(view));
    EXPECT_TRUE(app.StartupDocument()->Program().Path().isEmpty());
    QFile file(hex);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kHex);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SourceWindow, GotoTakesANameOfTheProgram) {
    MessageRecorder messages;
    // 0xFF is the byte NOP assembles to, as the reload test shows, so memory is filled with
    // one-byte instructions ahead of the load.
    std::fill_n(clSimulatorTestHook::Memory(M()), clSimulator::kMemorySize, uint8_t{0xFF});
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", ".org 0x0100\n" + kSource)));
    app.Action(Command::NewDisassembly)->trigger();
    auto* view = dynamic_cast<CDisassemblyView*>(app.ActiveView());
    ASSERT_NE(view, nullptr);
    // With the origin at 0x0100, `done` is 0x0106 and `table` 0x0109, so table+2 is 0x010B, its
    // second word. The bare 100 is read as hexadecimal.
    for (const auto& [text, line] : {std::pair{"done", 0x0106}, {"table+2", 0x010B}, {"100", 0x0100}}) {
        DialogAnswerer answer(QString::fromLatin1(text));
        view->OnGoto();
        EXPECT_EQ(M().Listing()[view->m_scroller.m_firstLine].m_address, line) << text;
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SourceWindow, ANameThatNamesNothingIsRefusedWithAMessageAndChangesNothing) {
    MessageRecorder messages;
    std::fill_n(clSimulatorTestHook::Memory(M()), clSimulator::kMemorySize, uint8_t{0xFF});
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", ".org 0x0100\n" + kSource)));
    const QString noLop = QStringLiteral("No label named 'lop' in the program.");

    app.Action(Command::NewDisassembly)->trigger();
    auto* listing = dynamic_cast<CDisassemblyView*>(app.ActiveView());
    ASSERT_NE(listing, nullptr);
    const int firstLine = listing->m_scroller.m_firstLine;
    {
        // The block ends the answerer's life before the register dialog gets one of its own.
        DialogAnswerer answer(QStringLiteral("lop"));
        listing->OnGoto();
    }
    EXPECT_EQ(listing->m_scroller.m_firstLine, firstLine);
    EXPECT_EQ(messages.texts, QStringList{noLop});

    // In the register dialog the name that names nothing is picked out of the sum.
    auto* registers = Find<CRegistersView>();
    ASSERT_NE(registers, nullptr);
    Settle();
    // Row 3 is the one that holds R0; half a line further down puts the click in the middle of the
    // row.
    const int r0Row = registers->m_rowTop[3] + registers->LineHeight() / 2;
    // A known value, so that a refused entry can be told from one stored as 0 or 2.
    clSimulatorTestHook::State(M()).m_registers[REG_R0] = 0x1234;
    for (const auto& [typed, value, message] :
         {std::tuple{"lop+2", 0x1234, noLop}, {"table+2", 0x010B, QString()}}) {
        messages.texts.clear();
        DialogAnswerer answer(QString::fromLatin1(typed));
        QTest::mouseDClick(registers->viewport(), Qt::LeftButton, {}, QPoint(10, r0Row));
        // Without this check, a double-click that opened no dialog would pass the refused case,
        // where the register is unchanged anyway.
        EXPECT_TRUE(answer.m_seen) << typed;
        EXPECT_EQ(M().Registers()[REG_R0], value) << typed;
        EXPECT_EQ(messages.texts, message.isEmpty() ? QStringList() : QStringList{message}) << typed;
    }

    // The Breakpoints window's entry dialog says it beside the field and adds nothing.
    app.Action(Command::Breakpoints)->trigger();
    auto* breakpoints = Find<CBreakpointsView>();
    ASSERT_NE(breakpoints, nullptr);
    QString reason;
    // Set up before OnAdd, which does not return until its dialog is closed. The label is read
    // after accept() has refused the name and while the dialog still exists; reject() then lets
    // OnAdd finish.
    AnswerDialog([&reason](QWidget* modal) {
        auto* dialog = qobject_cast<CStopDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->m_addressEdit->setText(QStringLiteral("lop"));
        dialog->accept();
        reason = dialog->m_errorLabel->text();
        dialog->reject();
    });
    breakpoints->OnAdd(StopKind::Breakpoint);
    EXPECT_EQ(reason, "Address: " + noLop);
    EXPECT_EQ(std::count(M().Breakpoints(), M().Breakpoints() + clSimulator::kMemorySize, 1), 0);
}

TEST_F(SourceWindow, ThePcLineStaysWhollyInViewWithLinesAroundIt) {
    MessageRecorder messages;
    // Line i holds a one-byte instruction at address i.
    QByteArray text;
    for (int i = 0; i < 100; ++i) text += "        ADDQ    R0, #1\n";
    text += "done:   JMP     done\n";
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("long.s", text)));
    CSourceView* view = Source();
    ASSERT_NE(view, nullptr);
    // Small enough that the 101 lines cannot all show, so the view has to scroll.
    view->parentWidget()->resize(520, 300);
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    Settle();
    CSourceEditor* editor = view->Editor();
    const int blocks = editor->blockCount();
    // Line n is whole when the next one starts inside the text area.
    auto whole = [&](int n) {
        return n < 0 || n >= blocks ||
               (editor->BlockTop(n) >= 0 && (n + 1 >= blocks || editor->BlockTop(n + 1) >= 0));
    };
    auto pcInView = [&] {
        const int pc = view->PcBlock();
        // pc must be tested for itself, since whole() accepts a negative line and a lost program
        // counter would pass.
        return pc >= 0 && whole(pc - 2) && whole(pc) && whole(pc + 2);
    };

    // The last line that shows at all, even in part.
    int last = 0;
    while (editor->BlockTop(last + 1) >= 0) ++last;
    ASSERT_GT(last, 5);
    ASSERT_TRUE(pcInView());
    while (view->PcBlock() < last) {
        QTest::keyClick(app.MainFrame(), Qt::Key_F10);
        ASSERT_TRUE(pcInView()) << "after a step to line " << view->PcBlock();
    }
    // Control+F10 goes back one step at a time, which tests the margin of lines above the program
    // counter.
    while (view->PcBlock() > 0) {
        QTest::keyClick(app.MainFrame(), Qt::Key_F10, Qt::ControlModifier);
        ASSERT_TRUE(pcInView()) << "after a step back to line " << view->PcBlock();
    }
    // A run that stops far below, at a breakpoint.
    app.StartupDocument()->Edit(&clSimulator::ToggleBreakpoint, uint16_t{90});
    QTest::keyClick(app.MainFrame(), Qt::Key_F5);
    ASSERT_TRUE(WaitForRunEnd(*app.StartupDocument()));
    EXPECT_EQ(view->PcBlock(), 90);
    EXPECT_TRUE(pcInView());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SourceWindow, AFileChangedOnDiskIsOfferedForReloadKeepingBreakpointsByLabel) {
    MessageRecorder messages;
    const QString path = WriteFile("prog.s", kSource);
    ASSERT_TRUE(app.Documents().LoadFile(path));
    M().EnableBreakpoint(0x0006, true);   // done
    M().EnableBreakpoint(0x7000, true);   // no name: stays where it is
    M().EnableBreakpoint(0x0003, false);  // disabled: it goes as the bytes go
    // The spy is connected and the answer prepared before the file is rewritten, so neither the
    // signal nor the dialog can come too early.
    QSignalSpy changed(&app.StartupDocument()->Program(), &CDocumentProgram::changedOnDisk);

    QString offered;
    AnswerDialog([&offered](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other dialog is closed instead of answered, so it cannot block the test; `offered`
        // then stays empty and the check below fails.
        if (!box) {
            modal->close();
            return;
        }
        offered = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    WriteFile("prog.s", "        NOP\n" + kSource);
    ASSERT_TRUE(changed.wait(5000));
    // The box may open some time after the signal, so its text is polled for.
    QTRY_VERIFY(!offered.isEmpty());
    EXPECT_TRUE(offered.startsWith("prog.s has changed on disk."));
    EXPECT_EQ(M().Memory()[0x0000], 0xFF);
    // The NOP put in front is one byte, 0xFF, so `done` moves from 0x0006 to 0x0007 and its
    // breakpoint follows the label.
    EXPECT_EQ(M().Breakpoints()[0x0007], 1);
    EXPECT_EQ(M().Breakpoints()[0x0006], 0);
    EXPECT_EQ(M().Breakpoints()[0x7000], 1);
    // The disabled breakpoint is dropped although `loop` still exists, whereas Assemble and Load
    // carries a disabled one along with its line.
    EXPECT_TRUE(M().Stops().DisabledBreakpoints().empty());
    EXPECT_EQ(Source()->Editor()->toPlainText().toUtf8(), "        NOP\n" + kSource);
}

}  // namespace
