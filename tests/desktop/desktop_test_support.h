// Helpers for widget tests: answering modal dialogs and collecting message boxes, so that no test
// ever waits for a user.
//   MessageRecorder messages;                  // message boxes are recorded, not shown
//   DialogAnswerer answer("100");              // the next CRegisterValue gets "100" and OK
//   view->mouseDoubleClick...;                 // opens the dialog, which is answered
//   EXPECT_EQ(messages.texts, QStringList{"Address out of range for this view"});
//   doc.OnRun(); ...; EXPECT_TRUE(WaitForRunEnd(doc));  // a run goes on in the event loop
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "simulator/brontiumdoc.h"
#include "simulator/dataview.h"
#include "simulator/machine/cl_debug_session_test_hook.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/registervalue.h"

// Records every message box of every document while it lives, with its informative text (empty for
// none) at the same index.
struct MessageRecorder {
    MessageRecorder() {
        CBrontiumDoc::SetMessageSink([this](const QString& text, const QString& informative) {
            texts.append(text);
            informativeTexts.append(informative);
        });
    }
    ~MessageRecorder() { CBrontiumDoc::SetMessageSink(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts;
    QStringList informativeTexts;
};

// Runs answer on the next modal dialog that opens; the answer must close it.
// Writes text into the file at path, whole; false when it cannot.
inline bool WriteTextFile(const QString& path, const char* text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) >= 0;
}

inline void AnswerDialog(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// Answers the next file dialog: offered := the file it offered (when given), next runs (it may queue the
// answer to what follows), then path is chosen, or the dialog is cancelled for an empty path.
inline void AnswerFileDialog(const QString& path, QString* offered = nullptr,
                             std::function<void()> next = {}) {
    AnswerDialog([path, offered, next](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (offered) *offered = dialog->selectedFiles().value(0);
        if (next) next();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// While alive, answers the first value dialog that opens: types `text` and presses OK, or cancels; it
// remembers what the dialog showed. Once it goes out of scope it answers nothing more.
class DialogAnswerer {
public:
    explicit DialogAnswerer(const QString& text, bool accept = true) {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this, text, accept] {
            auto* dialog = qobject_cast<CRegisterValue*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_timer.stop();
            m_seen = true;
            m_label = dialog->m_label;
            m_shownValue = dialog->Edit()->text();
            m_title = dialog->windowTitle();
            if (accept) {
                dialog->Edit()->setText(text);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_timer.start();
    }

    bool m_seen = false;
    QString m_label;
    QString m_shownValue;
    QString m_title;

private:
    QTimer m_timer;
};

// Lets the event loop run until doc's run has ended (false if it is still running after timeoutMs).
// The document may go meanwhile (closed during its run): that ends its run too.
inline bool WaitForRunEnd(CBrontiumDoc& doc, int timeoutMs = 10000) {
    QPointer<CBrontiumDoc> alive(&doc);
    QEventLoop loop;
    QObject::connect(&doc, &CBrontiumDoc::runningChanged, &loop, [&] {
        if (!alive->IsRunning()) loop.quit();
    });
    QObject::connect(&doc, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (doc.IsRunning()) loop.exec();
    return !alive || !alive->IsRunning();
}

// The document's machine, to set a case up directly (the document itself drives it through its session).
inline clSimulator& TestMachine(CBrontiumDoc& doc) {
    return clDebugSessionTestHook::Machine(doc.Session());
}

// Fills the document's memory with NOPs (0xFF, one byte each), writes a program and resets, so the
// listing is known: every address that no program byte covers starts a one-byte line.
inline void LoadProgram(CBrontiumDoc& doc, int address, std::initializer_list<uint8_t> bytes) {
    clSimulator& m = TestMachine(doc);
    std::fill_n(clSimulatorTestHook::Memory(m), clSimulator::kMemorySize, uint8_t{0xFF});
    for (uint8_t b : bytes) clSimulatorTestHook::Memory(m)[address++ & 0xFFFF] = b;
    m.Reset(doc);
}

// Shows data as an "Internal RAM data" window (0xA000-0xA0FF) of doc, width pixels wide and rows lines high.
inline void ShowInternalRam(CDataView& data, CBrontiumDoc& doc, int width, int rows) {
    data.AttachDocument(&doc);
    data.resize(width, rows * 15 + 7);
    data.show();
    data.OnInitialUpdate();
    data.SetRange(QStringLiteral("Internal RAM data"), 0xA000, 256);
}

// A loop that never stops by itself and writes 0xA000 on every pass, from 0x0000.
inline void LoadWritingLoop(CBrontiumDoc& doc) {
    LoadProgram(doc, 0x0000,
                {
                    0x54,              // 0000  ADDQ R0, #1
                    0xB8, 0x00, 0xA0,  // 0001  ST.W 0xA000, R0
                    0xF3, 0x00, 0x00,  // 0004  JMP 0x0000
                });
}
