// Machine-state files in the desktop program: File > Save Machine State... and Open Machine State...,
// a state given on the command line, dropped or picked from the recent files, and the files refused.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "simulator/brontium.h"
#include "simulator/brontiumview.h"
#include "simulator/commandtable.h"
#include "simulator/documentmanager.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/mainfrm.h"
#include "simulator/recentfiles.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

const QByteArray kStateSource =
    "start:  LD.W    R0, #0x7F00\n"
    "        MOVE    SP, R0\n"
    "        JSR     work\n"
    "        JMP     start\n"
    "work:   ADDQ    R1, #1\n"
    "        ST.B    0xA005, R1\n"
    "        JMP     work\n";

// What the views of a document show of its machine.
struct Shown {
    clMachineState state;
    std::vector<uint8_t> memory;
    std::vector<uint8_t> breakpoints;
    std::vector<int64_t> counts;
    std::vector<std::string> trace;
    std::vector<clCallFrame> calls;
    std::string stop;

    explicit Shown(const clSimulator& m)
        : state(m.State()),
          memory(m.Memory(), m.Memory() + clSimulator::kMemorySize),
          breakpoints(m.Breakpoints(), m.Breakpoints() + clSimulator::kMemorySize),
          counts(m.ExecCounts(), m.ExecCounts() + clSimulator::kMemorySize),
          calls(m.CallStack()),
          stop(DesktopStopText(m.StopReason())) {
        for (int k = 0; k < m.TraceCount(); ++k) trace.push_back(m.TraceEntry(k));
    }
    bool operator==(const Shown&) const = default;
};

class MachineStateFiles : public ::testing::Test {
protected:
    MachineStateFiles() : source(dir.filePath("prog.s")), state(dir.filePath("stop.brstate")) {
        EXPECT_TRUE(WriteTextFile(source, kStateSource));
    }

    // The program started with the source, stepped into its subroutine, with a breakpoint set.
    void Start() {
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(app.Documents().LoadFile(source));
        CBrontiumDoc& doc = *app.StartupDocument();
        doc.Edit(&clSimulator::ToggleBreakpoint, uint16_t{0x000B});
        for (int i = 0; i < 6; ++i) doc.OnStep();
        ASSERT_FALSE(M().CallStack().empty());
    }

    clSimulator& M() const { return TestMachine(*app.StartupDocument()); }

    // Saves the start-up document's machine through the menu, with its disassembly window active.
    void SaveThroughMenu() {
        for (QMdiSubWindow* frame : app.MainFrame()->MdiArea()->subWindowList()) {
            auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
            if (view && view->GetDocument() == app.StartupDocument() && !view->CanSave())
                app.MainFrame()->MdiArea()->setActiveSubWindow(frame);
        }
        AnswerFileDialog(state);
        app.Action(Command::SaveMachineState)->trigger();
    }

    // Moves the machine on, so that opening the state has something to undo.
    void MoveOn() {
        CBrontiumDoc& doc = *app.StartupDocument();
        doc.Edit(&clSimulator::ToggleBreakpoint, uint16_t{0x0000});
        for (int i = 0; i < 9; ++i) doc.OnStep();
    }

    QTemporaryDir dir;
    QString source;
    QString state;
    CBrontiumApp app;
};

TEST_F(MachineStateFiles, SavedThroughTheMenuAndOpenedAgainTheViewsShowTheSavedMachine) {
    MessageRecorder messages;
    Start();
    SaveThroughMenu();
    ASSERT_TRUE(QFile::exists(state));
    const Shown saved(M());
    EXPECT_EQ(app.RecentFiles().Files().value(0), state);

    MoveOn();
    ASSERT_FALSE(Shown(M()) == saved);
    AnswerFileDialog(state);
    app.Action(Command::OpenMachineState)->trigger();
    EXPECT_TRUE(Shown(M()) == saved);
    EXPECT_EQ(M().StepsBack(), 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();

    // The command line, a drop and the recent files open it too.
    for (int way = 0; way < 3; ++way) {
        MoveOn();
        if (way == 0) {
            EXPECT_TRUE(app.Documents().LoadProgramArgument({state}));
        } else if (way == 1) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(state)});
            const QPoint at = app.MainFrame()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(app.MainFrame(), &enter);
            ASSERT_TRUE(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(app.MainFrame(), &drop);
        } else {
            // A recent file opens in a document of its own.
            app.RecentFiles().Actions().value(0)->trigger();
            ASSERT_NE(app.ActiveDocument(), app.StartupDocument());
            EXPECT_TRUE(Shown(app.ActiveDocument()->Machine()) == saved);
            continue;
        }
        EXPECT_TRUE(Shown(M()) == saved) << "way " << way;
    }
}

TEST_F(MachineStateFiles, OpeningAsksAboutSourceEditsAndARefusedFileChangesNothing) {
    Start();
    SaveThroughMenu();
    MoveOn();
    const Shown before(M());

    // Unsaved edits of the Source window: Cancel keeps everything.
    CSourceView* sourceView = app.Documents().SourceWindowOf(*app.StartupDocument());
    ASSERT_NE(sourceView, nullptr);
    QTextCursor(sourceView->Editor()->document()).insertText("; edited\n");
    QString question;
    AnswerFileDialog(state, nullptr, [&question] {
        AnswerDialog([&question](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
    });
    app.Action(Command::OpenMachineState)->trigger();
    EXPECT_FALSE(question.isEmpty());
    EXPECT_TRUE(Shown(M()) == before);
    sourceView->ForgetEdits();

    // A damaged file: a message, and the machine as it was.
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    file.seek(0);
    file.write(bytes);
    file.close();
    MessageRecorder messages;
    EXPECT_FALSE(app.Documents().LoadFile(state));
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Could not open the machine-state file \"%1\": its checksum "
                                         "does not match: the file is damaged.")
                              .arg(state)});
    EXPECT_TRUE(Shown(M()) == before);
}

}  // namespace
