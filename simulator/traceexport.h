// The trace log as text, for the clipboard (Debug > Copy Trace) and a file (File > Save Trace...): every
// stored entry, one line each, newest first as the Trace Log window lists them.
//   CopyTrace(doc);
//   if (!WriteTraceFile(doc, path)) ...;  // doc has shown why
#pragma once

#include <QString>
#include <string>

class CBrontiumDoc;
class QWidget;

std::string TraceText(const CBrontiumDoc& doc);
void CopyTrace(const CBrontiumDoc& doc);
// Asks for a file name and writes the trace there.
void SaveTrace(CBrontiumDoc& doc, QWidget* dialogParent);
// Writes the trace to path whole or not at all; false, after a message, when it could not.
bool WriteTraceFile(CBrontiumDoc& doc, const QString& path);
