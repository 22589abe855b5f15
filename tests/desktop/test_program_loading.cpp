// A program given on the command line or dropped on the main window is loaded into the start-up
// document, as the Load command loads it.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "brontium.h"
#include "cl_simulator.h"
#include "desktop_test_support.h"
#include "mainfrm.h"

namespace {

class ProgramLoading : public ::testing::Test {
protected:
    ProgramLoading() { EXPECT_TRUE(app.InitInstance()); }

    clSimulator& M() const { return app.StartupDocument()->Machine(); }

    QString WriteFile(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // Drags files over the main window and drops them; returns whether the window took the drag.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = app.MainFrame()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.MainFrame(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.MainFrame(), &drop);
        return drop.isAccepted();
    }

    QTemporaryDir dir;
    CBrontiumApp app;
};

// JMP 0x0000 at 0x0000 and the bytes 54 55 at 0x0010.
const QByteArray kProgram = ":03000000F300000A\n:02001000545545\n:00000001FF\n";

TEST_F(ProgramLoading, TheArgumentLoadsIntoTheStartupDocumentWithItsWindowsOpen) {
    MessageRecorder messages;
    M().m_registers[REG_PC] = 0x1234;
    const QString path = WriteFile("prog.hex", kProgram);
    EXPECT_TRUE(app.LoadProgramArgument({"--option", path}));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(M().m_pMemory[0x0000], 0xF3);
    EXPECT_EQ(M().m_pMemory[0x0011], 0x55);
    EXPECT_EQ(M().m_registers[REG_PC], 0x0000);
    EXPECT_STREQ(M().m_pListing[0].Text(), " 0000 : F3 00 00 | JMP     0x0000");
    EXPECT_EQ(app.MainFrame()->MdiArea()->subWindowList().size(), 7);
    EXPECT_FALSE(app.LoadProgramArgument({}));
}

TEST_F(ProgramLoading, AnArgumentThatDoesNotLoadShowsTheLoaderMessageAndTheProgramGoesOn) {
    MessageRecorder messages;
    EXPECT_FALSE(app.LoadProgramArgument({dir.filePath("missing.hex")}));
    EXPECT_EQ(messages.texts, QStringList{"Could not open file."});
    EXPECT_NE(app.StartupDocument(), nullptr);
    EXPECT_EQ(app.MainFrame()->MdiArea()->subWindowList().size(), 7);
}

TEST_F(ProgramLoading, ADroppedHexFileLoadsOtherFilesAreRefused) {
    MessageRecorder messages;
    M().m_pMemory[0x0011] = 0x00;
    const QString other = WriteFile("notes.txt", kProgram);
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/prog.hex"))}));
    EXPECT_EQ(M().m_pMemory[0x0011], 0x00);

    const QString path = WriteFile("PROG.HEX", kProgram);
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(other), QUrl::fromLocalFile(path)}));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(M().m_pMemory[0x0011], 0x55);
    EXPECT_EQ(M().m_registers[REG_PC], 0x0000);
}

}  // namespace
