// Turns a manual page written with the man macros (.SH, .TP, .B, .BR, \fB...) into Markdown, so that the
// manual window shows the program's manual pages beside its Markdown documents. The page's NAME line
// becomes its title; unknown requests are dropped.
//   browser->setMarkdown(ManPageToMarkdown(QString::fromUtf8(file.readAll())));
#pragma once

#include <QString>

QString ManPageToMarkdown(const QString& troff);
