/*
 * Joins the machine's trace entries into one text and hands it to the clipboard or to a file.
 */
#include "simulator/traceexport.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

#include "simulator/brontiumdoc.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_simulator.h"
#include "tools/fileio/safe_file_write.h"

std::string TraceText(const CBrontiumDoc& doc) {
    const clSimulator& machine = doc.Machine();
    std::string text;
    // Entry 0 comes first and every entry, the last included, ends with a newline; an empty log
    // gives an empty text.
    for (int k = 0; k < machine.TraceCount(); ++k) text += machine.TraceEntry(k) + '\n';
    return text;
}

void CopyTrace(const CBrontiumDoc& doc) {
    const std::string text = TraceText(doc);
    // The entries are Latin-1, as the Trace Log window draws them.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void SaveTrace(CBrontiumDoc& doc, QWidget* dialogParent) {
    const QString path = QFileDialog::getSaveFileName(dialogParent, QString(), QStringLiteral("trace.txt"),
                                                      QStringLiteral("Text files (*.txt);;All files (*)"));
    // An empty path means that the file dialog was cancelled, which ends the command without a
    // message.
    if (!path.isEmpty()) WriteTraceFile(doc, path);
}

bool WriteTraceFile(CBrontiumDoc& doc, const QString& path) {
    std::string error;
    // The entries' bytes are written as they are, with no conversion from Latin-1.
    if (WriteFileSafely(LocalPath(path), TraceText(doc), error)) return true;
    // The error text is read in the local 8-bit encoding, while the finished message is passed on
    // as UTF-8.
    doc.ShowMessage(QStringLiteral("Could not save the trace to %1: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error))
                        .toUtf8()
                        .constData());
    return false;
}
