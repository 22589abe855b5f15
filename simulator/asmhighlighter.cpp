/*
 * Colours assembly source by matching a fixed table of patterns against one line at a time. Qt
 * calls the highlight override for a line, which applies the rules in table order with formats
 * from the lookup that outside callers also use. Nothing carries over between lines, so a line's
 * colours depend on its own text alone.
 */
#include "simulator/asmhighlighter.h"

#include <QRegularExpression>

#include "simulator/viewtheme.h"

namespace {

struct Rule {
    CAsmHighlighter::Kind kind;
    QRegularExpression pattern;
    ColourRole colour;
    bool bold;
};

// Later rules paint over earlier ones: a comment covers everything after its ';'.
const Rule* Rules(int& count) {
    // Compiled once, on first use, and shared by all highlighters. \K drops leading labels from
    // the mnemonic match, so "loop: MOVE" yields MOVE. On a line with just "loop:" that pattern
    // falls back to matching "loop" itself, so the Label rule must come later to paint over it.
    static const Rule rules[] = {
        {CAsmHighlighter::Kind::Mnemonic,
         QRegularExpression(QStringLiteral(R"(^\s*(?:[A-Za-z_][\w.]*:\s*)*\K\.?[A-Za-z_][\w.]*)")),
         ColourRole::SyntaxMnemonic, true},
        {CAsmHighlighter::Kind::Register,
         QRegularExpression(QStringLiteral(R"(\b(?:[Rr][0-3]|[Ss][Pp]|[Pp][Cc]|[Pp][Ss])\b)")),
         ColourRole::SyntaxRegister, false},
        {CAsmHighlighter::Kind::Number,
         QRegularExpression(QStringLiteral(R"((?<![\w.])(?:0[xX][0-9A-Fa-f]+|\d+)\b)")),
         ColourRole::SyntaxNumber, false},
        {CAsmHighlighter::Kind::Label, QRegularExpression(QStringLiteral(R"(^\s*(?:[A-Za-z_][\w.]*:\s*)+)")),
         ColourRole::SyntaxLabel, true},
        {CAsmHighlighter::Kind::Comment, QRegularExpression(QStringLiteral(R"(;.*$)")),
         ColourRole::SyntaxComment, false},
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
        format.setForeground(CViewTheme::Colour(rules[i].colour));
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
            // setFormat replaces the earlier format of the range, bold included, which is what
            // lets later rules win.
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
        }
    }
}
