#include "simulator/asmhighlighter.h"

#include <QRegularExpression>

namespace {

struct Rule {
    CAsmHighlighter::Kind kind;
    QRegularExpression pattern;
    QColor colour;
    bool bold;
};

// Later rules paint over earlier ones: a comment covers everything after its ';'.
const Rule* Rules(int& count) {
    static const Rule rules[] = {
        {CAsmHighlighter::Kind::Mnemonic,
         QRegularExpression(QStringLiteral(R"(^\s*(?:[A-Za-z_][\w.]*:\s*)*\K\.?[A-Za-z_][\w.]*)")),
         QColor(0, 0, 160), true},
        {CAsmHighlighter::Kind::Register,
         QRegularExpression(QStringLiteral(R"(\b(?:[Rr][0-3]|[Ss][Pp]|[Pp][Cc]|[Pp][Ss])\b)")),
         QColor(128, 0, 128), false},
        {CAsmHighlighter::Kind::Number,
         QRegularExpression(QStringLiteral(R"((?<![\w.])(?:0[xX][0-9A-Fa-f]+|\d+)\b)")), QColor(0, 128, 128),
         false},
        {CAsmHighlighter::Kind::Label, QRegularExpression(QStringLiteral(R"(^\s*(?:[A-Za-z_][\w.]*:\s*)+)")),
         QColor(160, 80, 0), true},
        {CAsmHighlighter::Kind::Comment, QRegularExpression(QStringLiteral(R"(;.*$)")), QColor(0, 128, 0),
         false},
    };
    count = int(std::size(rules));
    return rules;
}

}  // namespace

CAsmHighlighter::CAsmHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QTextCharFormat CAsmHighlighter::Format(Kind kind) const {
    int count = 0;
    const Rule* rules = Rules(count);
    QTextCharFormat format;
    for (int i = 0; i < count; ++i) {
        if (rules[i].kind != kind) continue;
        format.setForeground(rules[i].colour);
        if (rules[i].bold) format.setFontWeight(QFont::Bold);
    }
    return format;
}

void CAsmHighlighter::highlightBlock(const QString& text) {
    int count = 0;
    const Rule* rules = Rules(count);
    for (int i = 0; i < count; ++i) {
        const QTextCharFormat format = Format(rules[i].kind);
        for (auto it = rules[i].pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
        }
    }
}
