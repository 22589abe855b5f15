/*
 * Loads a document's program file into its machine, assembling it first if it is a source, and
 * watches the file for changes on disk. Load and AssembleAndLoad meet in LoadSourceText for
 * sources, while other files go to LoadProgramFile. m_onDisk holds the last known fingerprint of
 * the file, renewed by a load from disk, by NoteSaved and by a reported change; OnFileChanged
 * emits changedOnDisk only when the file differs from it.
 */
#include "simulator/documentprogram.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include "simulator/brontiumdoc.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_program_image.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/program_file.h"
#include "simulator/programfile.h"

namespace {

// What tells a change on disk: a source's bytes (so that saving the same text is no change); a HEX
// file's size and time of change. Null when the file cannot be read.
QByteArray Fingerprint(const QString& path, bool source) {
    if (!source) {
        const QFileInfo info(path);
        if (!info.exists()) return QByteArray();
        return QByteArray::number(info.size()) + ' ' +
               QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    }
    std::string text;
    if (!ReadSourceFile(LocalPath(path), text)) return QByteArray();
    // An empty file gives an empty array that is not null, so OnFileChanged can tell an emptied
    // source from an unreadable one.
    return QByteArray(text.data(), qsizetype(text.size()));
}

// An editor that saves by renaming a new file over the old one ends the watch on the old one; the
// name is watched again once the new file is there.
constexpr int kRewatchDelayMs = 200;

}  // namespace

CDocumentProgram::CDocumentProgram(CBrontiumDoc& doc) : QObject(&doc), m_doc(doc) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CDocumentProgram::OnFileChanged);
}

bool CDocumentProgram::Load(const QString& path, QWidget* dialogParent) {
    // Without a parent the last one given is kept, which is what Reload relies on.
    if (dialogParent) m_dialogParent = dialogParent;
    if (!IsAssemblySource(LocalPath(path))) {
        // Nothing is stored before the load succeeded, so a failure keeps the former path, text
        // and errors.
        if (!LoadProgramFile(path, m_doc, m_dialogParent)) return false;
        m_path = path;
        m_isSource = false;
        m_text.clear();
        m_errors.clear();
        m_textLoaded = false;
        m_onDisk = Fingerprint(path, false);
        Watch();
        emit sourceChanged();
        emit fileLoaded(m_path);
        return true;
    }
    QByteArray text;
    if (!ReadProgramText(path, m_doc, m_dialogParent, text)) return false;
    // A source that could be read becomes the program file even when it does not assemble, so that
    // the watch and a later Reload follow it.
    m_path = path;
    m_isSource = true;
    m_onDisk = text;
    Watch();
    return LoadSourceText(text, true);
}

bool CDocumentProgram::AssembleAndLoad(const QByteArray& text) {
    // Text typed after a HEX load is a new source: its file is not the HEX file.
    if (!m_isSource && !m_path.isEmpty()) {
        m_path.clear();
        // With the path empty, this ends the watch on the HEX file and starts no other.
        Watch();
    }
    m_isSource = true;
    return LoadSourceText(text, false);
}

// The machine changes only when there are no errors, but text and errors are stored either way;
// m_textLoaded tells whether the stored text was loaded.
bool CDocumentProgram::LoadSourceText(const QByteArray& text, bool showErrors) {
    m_text = text;
    const std::string name =
        m_path.isEmpty() ? std::string("untitled.s") : QFileInfo(m_path).fileName().toStdString();
    clProgramImage image;
    const std::vector<clAsmError> errors =
        AssembleImage(std::string_view(text.constData(), size_t(text.size())), LocalPath(m_path), image);
    if (errors.empty()) m_doc.Load(image);
    m_errors.clear();
    QStringList lines;
    for (const clAsmError& error : errors) {
        m_errors.push_back(
            {error.m_line, error.m_column, QString::fromStdString(FormatAsmError(name, error))});
        lines.append(m_errors.back().text);
    }
    m_textLoaded = errors.empty();
    // Emitted after the load and after all fields are set, so that listeners read the new machine
    // and the matching errors.
    emit sourceChanged();
    if (m_textLoaded && !m_path.isEmpty()) emit fileLoaded(m_path);
    if (!errors.empty() && showErrors) {
        m_doc.ShowMessage(QStringLiteral("The source has errors; nothing was loaded.\n%1")
                              .arg(lines.join(QLatin1Char('\n')))
                              .toUtf8()
                              .constData());
    }
    return errors.empty();
}

bool CDocumentProgram::Reload() {
    if (m_path.isEmpty()) return false;
    const clSimulator& machine = m_doc.Machine();
    // Each breakpoint by the name of its address where it has one, else by the address itself.
    std::vector<std::string> names;
    std::vector<uint16_t> addresses;
    for (int a = 0; a < clSimulator::kMemorySize; ++a) {
        if (!machine.Breakpoints()[a]) continue;
        // Names are taken before Load, which may bring other symbols.
        names.push_back(machine.Symbols().Describe(static_cast<uint16_t>(a)));
        addresses.push_back(static_cast<uint16_t>(a));
    }
    if (!Load(m_path)) return false;
    std::vector<uint16_t> placed;
    for (size_t i = 0; i < addresses.size(); ++i) {
        uint16_t address = addresses[i];
        // If "loop" moves from 0x0210 to 0x0218, its breakpoint goes to 0x0218. One without a name
        // stays at its address, and one whose name no longer resolves is dropped.
        if (names[i].empty() || machine.Symbols().Resolve(names[i], address)) placed.push_back(address);
    }
    ReplaceBreakpoints(placed);
    return true;
}

void CDocumentProgram::ReplaceBreakpoints(const std::vector<uint16_t>& addresses,
                                          const std::vector<uint16_t>& disabled) {
    clDebugSession& session = m_doc.Session();
    clChangeHint hint = session.Edit(&clSimulator::ClearBreakpoints);
    // Disabled ones come first, so an address in both lists ends up enabled.
    for (uint16_t address : disabled) hint = session.Edit(&clSimulator::EnableBreakpoint, address, false);
    for (uint16_t address : addresses) hint = session.Edit(&clSimulator::EnableBreakpoint, address, true);
    // The document is told once after all the edits, not for each breakpoint.
    m_doc.Tell(hint);
}

void CDocumentProgram::SetSourcePath(const QString& path) {
    m_path = path;
    m_isSource = true;
    Watch();
}

// Records the saved text, so that the watcher's report of this very save compares equal and raises
// no question.
void CDocumentProgram::NoteSaved(const QByteArray& text) {
    m_onDisk = text;
    Watch();
}

void CDocumentProgram::Watch() {
    if (!m_watcher.files().isEmpty()) m_watcher.removePaths(m_watcher.files());
    if (!m_path.isEmpty() && QFileInfo::exists(m_path)) m_watcher.addPath(m_path);
}

void CDocumentProgram::OnFileChanged() {
    if (!QFileInfo::exists(m_path)) {
        // Looks once more after the delay; if the file is still missing, nothing is emitted.
        QTimer::singleShot(kRewatchDelayMs, this, [this] {
            if (QFileInfo::exists(m_path)) OnFileChanged();
        });
        return;
    }
    // Watched again before the comparison, since a file replaced with equal content has lost its
    // watch as well.
    Watch();
    const QByteArray now = Fingerprint(m_path, m_isSource);
    if (now.isNull() || now == m_onDisk) return;
    // Stored before the signal, so that a reload answered No is not offered again for the same
    // state of the file.
    m_onDisk = now;
    emit changedOnDisk();
}
