// Helpers for widget tests: answering modal dialogs and collecting message boxes, so that no test
// ever waits for a user.
//   MessageRecorder messages;                  // message boxes are recorded, not shown
//   AnswerValueDialog("100");                  // the next CRegisterValue gets "100" and OK
//   view->mouseDoubleClick...;                 // opens the dialog, which is answered
//   EXPECT_EQ(messages.texts, QStringList{"Address out of range for this view"});
//   doc.OnRun(); ...; EXPECT_TRUE(WaitForRunEnd(doc));  // a run goes on in the event loop
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "brontiumdoc.h"
#include "registervalue.h"

// Records every message box of every document while it lives.
struct MessageRecorder {
    MessageRecorder() {
        CBrontiumDoc::SetMessageSink([this](const QString& text) { texts.append(text); });
    }
    ~MessageRecorder() { CBrontiumDoc::SetMessageSink(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts;
};

// Runs answer on the next modal dialog that opens; the answer must close it.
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

// Types text into the next value dialog and presses OK (or Cancel), remembering what the dialog showed.
struct ValueDialogSeen {
    QString label, value, title;
};
inline void AnswerValueDialog(const QString& text, bool ok = true, ValueDialogSeen* seen = nullptr) {
    AnswerDialog([=](QWidget* modal) {
        auto* dialog = qobject_cast<CRegisterValue*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        if (seen) *seen = {dialog->m_label, dialog->Edit()->text(), dialog->windowTitle()};
        dialog->Edit()->setText(text);
        ok ? dialog->accept() : dialog->reject();
    });
}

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

// Fills the document's memory with NOPs (0xFF, one byte each), writes a program and resets, so the
// listing is known: every address that no program byte covers starts a one-byte line.
inline void LoadProgram(CBrontiumDoc& doc, int address, std::initializer_list<uint8_t> bytes) {
    clSimulator& m = doc.Machine();
    std::fill_n(m.m_pMemory, clSimulator::kMemorySize, uint8_t{0xFF});
    for (uint8_t b : bytes) m.m_pMemory[address++ & 0xFFFF] = b;
    m.Reset(doc);
}
