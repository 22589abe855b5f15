// A program given on the command line or dropped on the main window is loaded into the start-up
// document, as the Load command loads it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMimeData>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "simulator/brontium.h"
#include "simulator/documentmanager.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/mainfrm.h"
#include "simulator/programfile.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// Checks that a program file reaches the start-up document's machine when named as an argument or
// dropped on the main window, and that a refused or cancelled load leaves that machine alone. The
// fixture starts a whole application for each test and writes its program files into a temporary
// directory. A test puts known values into memory or the program counter, loads through the
// document manager, a drop or a raw stream, then compares the machine, the recorded messages and
// the window count.
class ProgramLoading : public ::testing::Test {
protected:
    ProgramLoading() { EXPECT_TRUE(app.InitInstance()); }

    clSimulator& M() const { return TestMachine(*app.StartupDocument()); }

    // The file is closed when the function returns, so its text is on disk before a caller hands
    // the path to the loader.
    QString WriteFile(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // Drags files over the main window and drops them; returns whether the window took the drag.
    bool Drop(const QList<QUrl>& urls) {
        // The events keep only a pointer to the data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = app.MainFrame()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.MainFrame(), &enter);
        // Qt sends no drop to a widget that ignored the drag's enter event, so the helper stops
        // here as well.
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.MainFrame(), &drop);
        return drop.isAccepted();
    }

    // Declared before the application so that it is destroyed after it: the files exist for as
    // long as the application does.
    QTemporaryDir dir;
    CBrontiumApp app;
};

// JMP 0x0000 at 0x0000 and the bytes 54 55 at 0x0010.
const QByteArray kProgram = ":03000000F300000A\n:02001000545545\n:00000001FF\n";

TEST_F(ProgramLoading, TheArgumentLoadsIntoTheStartupDocumentWithItsWindowsOpen) {
    MessageRecorder messages;
    // A start value other than 0 shows that the load itself sets the program counter to 0x0000.
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x1234;
    const QString path = WriteFile("prog.hex", kProgram);
    // The option comes first, so the path must be found behind it.
    EXPECT_TRUE(app.Documents().LoadProgramArgument({"--option", path}));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(M().Memory()[0x0000], 0xF3);
    EXPECT_EQ(M().Memory()[0x0011], 0x55);
    EXPECT_EQ(M().Registers()[REG_PC], 0x0000);
    EXPECT_STREQ(M().Listing()[0].Text(), " 0000 : F3 00 00 | JMP     0x0000");
    EXPECT_EQ(app.MainFrame()->MdiArea()->subWindowList().size(), 7);
    EXPECT_FALSE(app.Documents().LoadProgramArgument({}));
}

TEST_F(ProgramLoading, AnArgumentThatDoesNotLoadShowsTheLoaderMessageAndTheProgramGoesOn) {
    MessageRecorder messages;
    EXPECT_FALSE(app.Documents().LoadProgramArgument({dir.filePath("missing.hex")}));
    EXPECT_EQ(messages.texts, QStringList{"Could not open file."});
    EXPECT_NE(app.StartupDocument(), nullptr);
    EXPECT_EQ(app.MainFrame()->MdiArea()->subWindowList().size(), 7);
}

TEST_F(ProgramLoading, ARefusedHexFileNamesItsLineBelowTheMessage) {
    const struct {
        const char* file;
        QByteArray text;
        const char* message;
        const char* where;
    } cases[] = {
        {"sum.hex", ":03000000F300000A\n:02001000545544\n:00000001FF\n", "Checksum mismatch",
         "sum.hex:2: the load stopped at this line"},
        {"short.hex", ":03000000F300000A\n:02001000545545\n",
         "Error in, or end of, file before finding end record.",
         "short.hex:2: the file ends here, before an end record"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that the lists compared below hold this load's message
        // alone.
        MessageRecorder messages;
        EXPECT_FALSE(app.Documents().LoadFile(WriteFile(c.file, c.text)));
        EXPECT_EQ(messages.texts, QStringList{c.message}) << c.file;
        EXPECT_EQ(messages.informativeTexts, QStringList{c.where});
    }
}

TEST_F(ProgramLoading, ADroppedHexFileLoadsOtherFilesAreRefused) {
    MessageRecorder messages;
    // Cleared first because the program puts 0x55 here: 0x00 afterwards means nothing was loaded,
    // 0x55 means the drop was.
    clSimulatorTestHook::Memory(M())[0x0011] = 0x00;
    // The text is a valid program, so only the file's name can be the reason for refusing it.
    const QString other = WriteFile("notes.txt", kProgram);
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/prog.hex"))}));
    EXPECT_EQ(M().Memory()[0x0011], 0x00);

    // The upper-case ending must count as a hex file, and the refused file before it in the list
    // must not stop the load or raise a message.
    const QString path = WriteFile("PROG.HEX", kProgram);
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(other), QUrl::fromLocalFile(path)}));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(M().Memory()[0x0011], 0x55);
    EXPECT_EQ(M().Registers()[REG_PC], 0x0000);
}

// Loads that must not touch the machine: refused before reading, or cancelled while reading.
TEST_F(ProgramLoading, AFifoOrAnOversizedFileIsRefusedAndNothingChanges) {
    MessageRecorder messages;
    const QString fifo = dir.filePath("pipe.hex");
    // Nothing opens the other end, so a plain blocking open for reading would hang here instead of
    // failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = WriteFile("huge.hex", kProgram);
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(QFile::resize(huge, kMaxProgramFileSize + 1));  // sparse: nothing is really written
    const std::vector<uint8_t> before(M().Memory(), M().Memory() + clSimulator::kMemorySize);
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x1234;

    EXPECT_FALSE(app.Documents().LoadFile(fifo));
    EXPECT_EQ(app.Documents().OpenDocumentFile(fifo), nullptr);
    EXPECT_FALSE(app.Documents().LoadFile(huge));
    ASSERT_EQ(messages.texts.size(), 3);
    EXPECT_EQ(messages.texts[0],
              fifo +
                  " is not a regular file (it is a device, a FIFO or a socket), so it cannot "
                  "be loaded.");
    EXPECT_EQ(messages.texts[1], messages.texts[0]);
    EXPECT_EQ(messages.texts[2],
              huge +
                  " is larger than 64 MiB, so it cannot be a program: a whole memory image "
                  "takes about 180 KiB.");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), M().Memory()));
    EXPECT_EQ(M().Registers()[REG_PC], 0x1234);
    // Still the start-up document's seven windows: the refused open left no second document
    // behind.
    EXPECT_EQ(app.MainFrame()->MdiArea()->subWindowList().size(), 7);
}

TEST_F(ProgramLoading, ASlowLoadShowsProgressAfterHalfASecondAndCancelLeavesEverythingAsItWas) {
    MessageRecorder messages;
    // A pipe whose writer has sent one data record and then stays silent.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const QByteArray record = ":01000000AA55\n";
    ASSERT_EQ(write(ends[1], record.constData(), record.size()), record.size());
    // The record would store 0xAA at 0x0000, so 0x77 still there at the end shows that the part
    // already read was not applied.
    clSimulatorTestHook::Memory(M())[0x0000] = 0x77;
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x1234;

    QElapsedTimer shown;
    shown.start();
    // Stays -1 if no dialog appears, which then fails the check for at least 500 ms.
    qint64 shownAfter = -1;
    // Set up before the load, because the call below does not return until the load is over.
    AnswerDialog([&](QWidget* modal) {
        shownAfter = shown.elapsed();
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        ASSERT_NE(progress, nullptr);
        progress->cancel();
    });
    EXPECT_FALSE(LoadProgramStream(ends[0], 0, "pipe", *app.StartupDocument(), app.MainFrame()));
    // Closed only after the load: closing it earlier would give the reader an end of file instead
    // of a silent writer.
    close(ends[1]);
    EXPECT_GE(shownAfter, 500);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(M().Memory()[0x0000], 0x77);
    EXPECT_EQ(M().Registers()[REG_PC], 0x1234);
}

}  // namespace
