// Loading a program file into a document's machine without freezing the windows.
//
// LoadProgramFile refuses anything but a regular file of at most kMaxProgramFileSize, with a message
// naming the file. It then reads and parses the file in a worker thread into a scratch image; when that
// takes more than half a second, a modal progress dialog with a Cancel button appears. Only once the
// worker is done does the machine change, on this thread: the bytes the file stored are copied into
// memory, the loader's messages are shown in order, and an end record resets the machine. A refused or
// cancelled load changes nothing. Returns true when the end record was reached.
//   if (LoadProgramFile(path, doc, mainWindow)) ...
// LoadProgramStream does the part after the checks on an open descriptor (any kind: tests use a pipe).
// ReadProgramText makes the same checks and reads an assembly source the same way, whole, for the
// caller to assemble: true with the text, false (the reason shown) when refused or cancelled.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class CBrontiumDoc;
class QWidget;

// A full image as HEX text is about 180 KiB; anything far larger is not a program.
constexpr int64_t kMaxProgramFileSize = int64_t{64} << 20;

bool LoadProgramFile(const QString& path, CBrontiumDoc& doc, QWidget* dialogParent);

// Takes fd over (closes it). size: the bytes expected, for the progress bar (0 when unknown).
bool LoadProgramStream(int fd, int64_t size, const QString& name, CBrontiumDoc& doc, QWidget* dialogParent);

bool ReadProgramText(const QString& path, CBrontiumDoc& doc, QWidget* dialogParent, QByteArray& text);
