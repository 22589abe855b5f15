// Syntax colouring of assembly source text: mnemonics and directives, registers, numbers, labels and
// comments, each in a colour of its own. Attach it to a QTextDocument: new CAsmHighlighter(doc).
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class CAsmHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit CAsmHighlighter(QTextDocument* document);

    // The colour kinds, also for tests that read the formats back.
    enum class Kind { Mnemonic, Register, Number, Label, Comment };
    QTextCharFormat Format(Kind kind) const;

protected:
    void highlightBlock(const QString& text) override;
};
