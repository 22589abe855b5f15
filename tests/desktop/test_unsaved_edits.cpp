// The Source window's edits are never lost unasked: File > Exit, closing the window and loading another
// program ask Save / Discard / Cancel; Save of a file that went writes it again, and a write that fails
// keeps the question open; Save Source As writes a new file that the window then follows; the memory
// image never goes over the source a document was opened from.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "simulator/brontium.h"
#include "simulator/brontiumview.h"
#include "simulator/documentmanager.h"
#include "simulator/documentprogram.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/mainfrm.h"
#include "simulator/recentfiles.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

const QByteArray kEditedSource = "start:  LD.W    R0, #1\ndone:   JMP     done\n";
// The text after Start's edit: a new QTextCursor stands at position 0, so the inserted line comes
// first. It is built from kEditedSource, which has to stay defined above it because globals of one
// file are initialised in order.
const QByteArray kEdited = "; edited\n" + kEditedSource;
// Begins with a NOP, unlike prog.s, so the byte at address 0 tells which of the two programs is
// loaded.
const QByteArray kOther = "        NOP\nagain:  JMP     again\n";

// A file that cannot be opened reads as "(missing)", which keeps it apart from an empty one in a
// failed comparison.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// ASSERT_TRUE leaves only this function, so a caller goes on after a failed open, with the failure
// recorded. The text reaches the disk when file is destroyed on return.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Answers the next question box with button, keeping its text in *text.
void AnswerQuestion(QMessageBox::StandardButton button, QString* text = nullptr) {
    // The lambda keeps the pointer, not the string, so *text has to live until the box is
    // answered. The text is read before the click, since the click closes the box.
    AnswerDialog([button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (text) *text = box->text();
        box->button(button)->click();
    });
}

// Gives each test a temporary folder holding prog.s and other.s. The application is not created
// until Start, so a test can change the files beforehand or run several applications one after the
// other.
class UnsavedEdits : public ::testing::Test {
protected:
    UnsavedEdits() : path(dir.filePath("prog.s")), other(dir.filePath("other.s")) {
        WriteFile(path, kEditedSource);
        WriteFile(other, kOther);
    }

    // A program started with prog.s, its text edited in the Source window.
    void Start() {
        app = std::make_unique<CBrontiumApp>();
        ASSERT_TRUE(app->InitInstance());
        app->MainFrame()->activateWindow();
        // Qt matches a window's shortcuts only while that window is active, and tests below send
        // Ctrl+S and Ctrl+Shift+S to the main frame.
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
        ASSERT_TRUE(app->Documents().LoadFile(path));
        ASSERT_NE(Source(), nullptr);
        QTextCursor(Source()->Editor()->document()).insertText("; edited\n");
    }

    // Finds the window by the type of its widget and gives null when there is none. The close test
    // relies on that null to see that the window went.
    QMdiSubWindow* SourceFrame() const {
        for (QMdiSubWindow* frame : app->MainFrame()->MdiArea()->subWindowList())
            if (dynamic_cast<CSourceView*>(frame->widget())) return frame;
        return nullptr;
    }
    CSourceView* Source() const {
        QMdiSubWindow* frame = SourceFrame();
        return frame ? dynamic_cast<CSourceView*>(frame->widget()) : nullptr;
    }

    // Order matters here: path and other are built from dir, so it has to come before them. Being
    // destroyed in reverse, app goes first and the folder is removed after it.
    QTemporaryDir dir;
    const QString path;
    const QString other;
    std::unique_ptr<CBrontiumApp> app;
};

// Runs the three ways of losing the edits against the three answers. Save and Discard both let the
// action go ahead, but only Save changes prog.s; Cancel leaves the file, the window and the loaded
// program alone.
TEST_F(UnsavedEdits, ExitCloseAndLoadAskAndEachAnswerDoesWhatItSays) {
    enum class Way { Exit, CloseWindow, Load };
    struct Case {
        Way way;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {Way::Exit, QMessageBox::Save},           {Way::Exit, QMessageBox::Discard},
        {Way::Exit, QMessageBox::Cancel},         {Way::CloseWindow, QMessageBox::Save},
        {Way::CloseWindow, QMessageBox::Discard}, {Way::CloseWindow, QMessageBox::Cancel},
        {Way::Load, QMessageBox::Save},           {Way::Load, QMessageBox::Discard},
        {Way::Load, QMessageBox::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << int(c.way) << ", answer " << std::hex << c.answer);
        // An earlier Save left the edited text in prog.s. Without this, the next round would start
        // from it and end up with two "; edited" lines.
        WriteFile(path, kEditedSource);
        Start();
        QString question;
        switch (c.way) {
            case Way::Exit:
                // The answer has to be in place before the trigger: the question is modal and is
                // asked while the action runs, and the checks follow as soon as it returns.
                AnswerQuestion(c.answer, &question);
                app->Action(Command::Exit)->trigger();
                break;
            case Way::CloseWindow:
                AnswerQuestion(c.answer, &question);
                SourceFrame()->close();
                break;
            case Way::Load:
                // Two dialogs come in a row here, so the answer to the question is set up from
                // within the answer to the file dialog. Set up earlier, it could meet the file
                // dialog, which is no QMessageBox, and fail its cast.
                AnswerFileDialog(other, nullptr, [&] { AnswerQuestion(c.answer, &question); });
                app->Action(Command::Load)->trigger();
                break;
        }
        // An object given to deleteLater lives until this event is delivered. Without the call a
        // closed Source window could still be in the list that Source() searches.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(question, "Save the changes to prog.s?");
        EXPECT_EQ(ReadFile(path), c.answer == QMessageBox::Save ? kEdited : kEditedSource);
        const bool wentAhead = c.answer != QMessageBox::Cancel;
        switch (c.way) {
            case Way::Exit:
                EXPECT_EQ(app->MainFrame()->isVisible(), !wentAhead);
                break;
            case Way::CloseWindow:
                EXPECT_EQ(Source() == nullptr, wentAhead);
                break;
            case Way::Load:
                EXPECT_EQ(app->StartupDocument()->Program().Path() == other, wentAhead);
                EXPECT_EQ(app->StartupDocument()->Machine().Memory()[0x0000] == 0xFF, wentAhead);  // NOP
                break;
        }
        if (!wentAhead) {
            // Everything as it was: the window, its edits, and no question asked again yet.
            ASSERT_NE(Source(), nullptr);
            EXPECT_EQ(Source()->Editor()->toPlainText().toUtf8(), kEdited);
            EXPECT_TRUE(Source()->HasUnsavedEdits());
            // Leaves the teardown below nothing to ask about, as no answer is waiting for a second
            // question.
            Source()->ForgetEdits();
        }
        // Needed before the next round: Start calls make_unique, which would construct the new
        // application while the old one still existed, because the assignment releases the old one
        // afterwards.
        app.reset();
    }
}

TEST_F(UnsavedEdits, SaveWritesAFileThatWentAndAFailedWriteKeepsTheQuestionOpen) {
    Start();
    MessageRecorder messages;
    // The folder is still there, so saving can create the file again.
    QFile::remove(path);
    app->Action(Command::SaveSource)->trigger();
    EXPECT_EQ(ReadFile(path), kEdited);
    EXPECT_FALSE(Source()->HasUnsavedEdits());

    // Its folder gone as well: the write fails, says why, and the question comes back.
    QTextCursor(Source()->Editor()->document()).insertText("; more\n");
    ASSERT_TRUE(dir.remove());
    QString again;
    AnswerDialog([&](QWidget* modal) {
        // The Cancel for the second question is set up before Save is clicked, because the click
        // starts the write that fails and brings that question up. Only the second question fills
        // again, so its text proves that the question came back.
        AnswerQuestion(QMessageBox::Cancel, &again);
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Save)->click();
    });
    app->Action(Command::Exit)->trigger();
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(again, "Save the changes to prog.s?");
    // One message for the whole test: the earlier save, which recreated the file, succeeded
    // without any.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], "Could not save " + path + ": No such file or directory");
    EXPECT_TRUE(Source()->Editor()->toPlainText().startsWith("; more\n"));
    EXPECT_TRUE(Source()->HasUnsavedEdits());
    Source()->ForgetEdits();
}

TEST_F(UnsavedEdits, SaveSourceAsWritesANewFileThatTheWindowAndF7Follow) {
    // Cleared before the program starts, so the first two entries checked at the end come from
    // this test alone.
    QSettings().remove("Recent File List");
    Start();
    const QString copy = dir.filePath("copy.s");
    AnswerFileDialog(copy);
    QTest::keyClick(app->MainFrame(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadFile(copy), kEdited);
    // The edits went to the copy; the file they were typed over keeps its old text.
    EXPECT_EQ(ReadFile(path), kEditedSource);
    EXPECT_FALSE(Source()->HasUnsavedEdits());
    EXPECT_EQ(app->StartupDocument()->Program().Path(), copy);
    EXPECT_EQ(SourceFrame()->windowTitle(), "Source - copy.s");

    // Assembling the new file loads it: it heads the recent files.
    app->Action(Command::AssembleAndLoad)->trigger();
    EXPECT_EQ(app->RecentFiles().Files().value(0), copy);
    EXPECT_EQ(app->RecentFiles().Files().value(1), path);
}

TEST_F(UnsavedEdits, TheMemoryImageNeverOverwritesTheSourceItCameFrom) {
    Start();
    CBrontiumDoc* doc = app->Documents().OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    // Its disassembly window active.
    for (QMdiSubWindow* frame : app->MainFrame()->MdiArea()->subWindowList()) {
        auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
        // The document may have several windows; the one that cannot save source is wanted,
        // because there Ctrl+S stands for the memory image.
        if (view->GetDocument() == doc && !view->CanSave())
            app->MainFrame()->MdiArea()->setActiveSubWindow(frame);
    }
    ASSERT_EQ(app->ActiveDocument(), doc);
    ASSERT_FALSE(app->ActiveView()->CanSave());
    const QString image = dir.filePath("image.hex");
    AnswerFileDialog(image);
    QTest::keyClick(app->MainFrame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), kEditedSource);
    // An Intel HEX file ends with this end-of-file record, so the image was written to its end.
    EXPECT_TRUE(ReadFile(image).endsWith(":00000001FF\n"));

    // File > Save Memory Image... asks again, offering the image's file.
    QString offered;
    AnswerFileDialog(QString(), &offered);
    app->Action(Command::SaveMemoryImage)->trigger();
    EXPECT_EQ(offered, image);
    Source()->ForgetEdits();
}

}  // namespace
