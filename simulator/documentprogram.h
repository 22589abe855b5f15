// The program file of a document: the HEX file or assembly source it was loaded from, the text that
// was assembled, the errors of the last assembly, and a watch on the file for changes on disk.
//
//   CDocumentProgram& program = doc.Program();
//   program.Load(path);                   // .s/.asm assembled in memory, anything else as Intel HEX
//   program.AssembleAndLoad(editedText);  // F7 of the source window
// A failed load leaves the machine exactly as it was; Errors() then holds the reasons with their lines.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

class CBrontiumDoc;

// One assembly error: where, and the whole "file:line:column: message" text.
struct CSourceError {
    int line = 0;
    int column = 0;
    QString text;
};

class CDocumentProgram : public QObject {
    Q_OBJECT
public:
    explicit CDocumentProgram(CBrontiumDoc& doc);

    // Loads the file into the document's machine through the one loading entry point (LoadProgramFile,
    // or ReadProgramText for a source); false (with a message box) when it did not load. dialogParent
    // is the parent of the progress dialog, remembered for later loads.
    bool Load(const QString& path, QWidget* dialogParent = nullptr);
    // Assembles text as the contents of the current source file and loads it; false on errors, which
    // Errors() then lists (no message box: the source window shows them).
    bool AssembleAndLoad(const QByteArray& text);
    // Loads the file again from disk, keeping breakpoints by label or by address.
    bool Reload();
    // After a reload: every breakpoint, set or disabled, gives way to one set at each of addresses and
    // one switched off at each of disabled.
    void ReplaceBreakpoints(const std::vector<uint16_t>& addresses,
                            const std::vector<uint16_t>& disabled = {});

    const QString& Path() const { return m_path; }
    bool IsSource() const { return m_isSource; }
    // The source text last read or assembled (its last successful load, or the text with the errors).
    const QByteArray& Text() const { return m_text; }
    // True when the machine holds what Text() assembles to.
    bool TextIsLoaded() const { return m_textLoaded; }
    const std::vector<CSourceError>& Errors() const { return m_errors; }
    // Names the source that AssembleAndLoad assembles (a new file of the source window).
    void SetSourcePath(const QString& path);
    // The source window has written text to the file itself: that is no change from outside.
    void NoteSaved(const QByteArray& text);

signals:
    // A source was read or assembled (loaded or not): the source window shows Text() and Errors().
    void sourceChanged();
    // The machine now holds the program of the file at path (a load, a reload, or the assembled text
    // of a named source).
    void fileLoaded(const QString& path);
    // The loaded file changed on disk and differs from what was loaded.
    void changedOnDisk();

private:
    bool LoadSourceText(const QByteArray& text, bool showErrors);
    void Watch();
    void OnFileChanged();

    CBrontiumDoc& m_doc;
    QString m_path;
    bool m_isSource = false;
    QByteArray m_text;
    bool m_textLoaded = false;
    // The file's bytes when it was last loaded or saved here, to tell a real change from a touch.
    QByteArray m_onDisk;
    std::vector<CSourceError> m_errors;
    QFileSystemWatcher m_watcher;
    QPointer<QWidget> m_dialogParent;
};
