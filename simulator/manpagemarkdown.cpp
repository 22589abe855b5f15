/*
 * Works through the page line by line, appending finished Markdown lines to one list that is
 * joined at the end. Text lines and font requests go through FontRuns, which splits a line at its
 * font escapes; Inline then adds emphasis markers, while Plain drops the fonts for headings and
 * code. Three flags carry state from one line to the next: whether the title is awaited, whether a
 * code block is open, and whether the next text is a .TP term.
 */
#include "simulator/manpagemarkdown.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace {

enum class Font { Roman, Bold, Italic };

// The escapes of the man pages, as text.
struct Escape {
    const char* troff;
    const char* text;
};
// The first entry that matches is taken. No entry is the beginning of another, so their order does
// not matter; an entry added later must keep that or stand before the shorter one. The texts are
// read back as UTF-8.
constexpr Escape kEscapes[] = {
    {"\\-", "-"},        {"\\e", "\\"}, {"\\&", ""},  {"\\(em", "\u2014"}, {"\\(en", "\u2013"},
    {"\\(bu", "\u2022"}, {"\\ ", " "},  {"\\~", " "}, {"\\\\", "\\"},      {"\\|", ""},
};

// Text that Markdown would otherwise read as markup.
QString EscapeMarkdown(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (QStringLiteral("\\`*_[]<>").contains(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// The runs of text of one line in their fonts, from the font escapes (\fB, \fI, \fR, \fP).
std::vector<std::pair<Font, QString>> FontRuns(const QString& line, Font font) {
    // The list begins with an empty run in the starting font, so runs.back() is valid even when
    // the line is empty or opens with ordinary text.
    std::vector<std::pair<Font, QString>> runs{{font, QString()}};
    for (int i = 0; i < line.size(); ++i) {
        // The length test keeps line[i + 2] in range. A \f at the very end of the line has no
        // letter and no table entry, so it stays in the text as it is.
        if (line.mid(i, 2) == QLatin1String("\\f") && i + 2 < line.size()) {
            const QChar f = line[i + 2];
            // Every letter other than B and I, so R and P alike, selects Roman.
            runs.emplace_back(f == QLatin1Char('B')   ? Font::Bold
                              : f == QLatin1Char('I') ? Font::Italic
                                                      : Font::Roman,
                              QString());
            i += 2;
            continue;
        }
        bool escaped = false;
        if (line[i] == QLatin1Char('\\')) {
            for (const Escape& e : kEscapes) {
                const QLatin1String troff(e.troff);
                if (line.mid(i, troff.size()) != troff) continue;
                runs.back().second += QString::fromUtf8(e.text);
                // Together with the loop's own ++i this steps over the whole escape. For a doubled
                // backslash both are consumed, so the second one cannot begin another escape.
                i += int(troff.size()) - 1;
                escaped = true;
                break;
            }
        }
        // A backslash that matches no entry is kept as text.
        if (!escaped) runs.back().second += line[i];
    }
    return runs;
}

// A line of text with its font changes as Markdown emphasis; spaces stay outside the markers.
QString Inline(const QString& line, Font font = Font::Roman) {
    QString out;
    for (const auto& [runFont, text] : FontRuns(line, font)) {
        // Blank runs get no markers, since Markdown does not read markers around mere spaces as
        // emphasis. Empty runs, which FontRuns often yields, add nothing.
        if (runFont == Font::Roman || text.trimmed().isEmpty()) {
            out += EscapeMarkdown(text);
            continue;
        }
        const QString marker = runFont == Font::Bold ? QStringLiteral("**") : QStringLiteral("*");
        const QString core = text.trimmed();
        // Markdown wants the markers right against the words. A bold " foo " has lead 1 and trail
        // 5 - 1 - 3 = 1, giving " **foo** ".
        const int lead = int(text.indexOf(core));
        const int trail = int(text.size()) - lead - int(core.size());
        out += QString(lead, QLatin1Char(' ')) + marker + EscapeMarkdown(core) + marker +
               QString(trail, QLatin1Char(' '));
    }
    return out;
}

// Plain text of a line, for code blocks and headings.
QString Plain(const QString& line) {
    QString out;
    for (const auto& run : FontRuns(line, Font::Roman)) out += run.second;
    return out;
}

// The arguments of a request, split at spaces outside double quotes.
QStringList Arguments(const QString& rest) {
    QStringList args;
    QString current;
    // any records that an argument has begun, even if it is still empty: a pair of quotes with
    // nothing between them counts as an argument, while several spaces in a row make none.
    bool quoted = false, any = false;
    for (const QChar c : rest) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any) args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no space after it; one whose quote is not closed ends here too.
    if (any) args << current;
    return args;
}

// The alternating-font requests: .BR bold then roman, and so on.
struct AlternatingFonts {
    const char* request;
    Font first;
    Font second;
};
constexpr AlternatingFonts kAlternating[] = {
    {"BR", Font::Bold, Font::Roman},  {"RB", Font::Roman, Font::Bold},   {"BI", Font::Bold, Font::Italic},
    {"IB", Font::Italic, Font::Bold}, {"IR", Font::Italic, Font::Roman}, {"RI", Font::Roman, Font::Italic},
};

// Writes the escape that FontRuns reads back, so that alternating fonts can be put together as one
// ordinary line.
QString FontEscape(Font font) {
    return font == Font::Bold     ? QStringLiteral("\\fB")
           : font == Font::Italic ? QStringLiteral("\\fI")
                                  : QStringLiteral("\\fR");
}

// EXIT STATUS becomes Exit status.
QString SectionTitle(const QString& name) {
    const QString plain = Plain(name);
    return plain.left(1).toUpper() + plain.mid(1).toLower();
}

}  // namespace

QString ManPageToMarkdown(const QString& troff) {
    QStringList out;
    bool inName = false, code = false, term = false;
    // Adds a blank line unless the output is empty or already ends in one, so requests in a row do
    // not pile up blank lines.
    const auto paragraph = [&out] {
        if (!out.isEmpty() && !out.back().isEmpty()) out << QString();
    };
    // A line of the running text; the line after .TP is the entry's term, on a line of its own.
    const auto text = [&](const QString& markdown) {
        if (term) {
            paragraph();
            // Two spaces at the end of a line are a Markdown hard break, which puts the
            // description under its term.
            out << markdown + QStringLiteral("  ");
            term = false;
        } else {
            out << markdown;
        }
    };
    for (const QString& line : troff.split(QLatin1Char('\n'))) {
        // Inside a code block lines are copied without Markdown escaping, as Markdown takes no
        // markup there. Requests other than .fi are dropped.
        if (code && !line.startsWith(QLatin1String(".fi"))) {
            if (!line.startsWith(QLatin1Char('.'))) out << Plain(line);
            continue;
        }
        if (!line.startsWith(QLatin1Char('.')) && !line.startsWith(QLatin1Char('\''))) {
            // The first text line after .SH NAME becomes the title, even if it is blank.
            if (inName) {
                out << QStringLiteral("# ") + Plain(line) << QString();
                inName = false;
            } else if (!line.trimmed().isEmpty()) {
                text(Inline(line));
            }
            continue;
        }
        const int space = int(line.indexOf(QLatin1Char(' ')));
        // Without a space the length -1 takes the rest of the line. For ".BR ls (1)" the space is
        // at 3, so two characters, BR, are taken.
        const QString request = line.mid(1, space < 0 ? -1 : space - 1);
        const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        if (request == QLatin1String("SH")) {
            inName = rest == QLatin1String("NAME");
            // A heading ends a .TP that is still waiting for its term.
            term = false;
            if (!inName) {
                paragraph();
                out << QStringLiteral("## ") + SectionTitle(Arguments(rest).join(QLatin1Char(' ')))
                    << QString();
            }
        } else if (request == QLatin1String("SS")) {
            paragraph();
            out << QStringLiteral("### ") + Plain(Arguments(rest).join(QLatin1Char(' '))) << QString();
        } else if (request == QLatin1String("PP") || request == QLatin1String("P") ||
                   request == QLatin1String("LP")) {
            paragraph();
            term = false;
        } else if (request == QLatin1String("TP")) {
            // Writes nothing yet: the term may come as a plain line or from a font request, and
            // both pass through the text lambda.
            term = true;
        } else if (request == QLatin1String("IP")) {
            paragraph();
            // The first argument is the item's tag; the others, such as an indent, are not used.
            // value(0) gives an empty string if there is no argument.
            if (!rest.isEmpty()) out << Inline(Arguments(rest).value(0)) + QStringLiteral("  ");
        } else if (request == QLatin1String("br")) {
            if (!out.isEmpty()) out.back() += QStringLiteral("  ");
        } else if (request == QLatin1String("nf")) {
            paragraph();
            out << QStringLiteral("```");
            code = true;
        } else if (request == QLatin1String("fi")) {
            out << QStringLiteral("```") << QString();
            code = false;
        } else if (request == QLatin1String("B") || request == QLatin1String("I")) {
            const Font font = request == QLatin1String("B") ? Font::Bold : Font::Italic;
            // The request's font is the starting font; font escapes inside the arguments still
            // change it.
            text(Inline(Arguments(rest).join(QLatin1Char(' ')), font));
        } else {
            for (const AlternatingFonts& alt : kAlternating) {
                if (request != QLatin1String(alt.request)) continue;
                // Arguments are joined without spaces, fonts taking turns: "ls (1)" under .BR
                // becomes \fBls\fR(1)\fR and then **ls**(1). A request that matches no entry
                // leaves no output.
                const QStringList args = Arguments(rest);
                QString joined;
                for (int i = 0; i < args.size(); ++i)
                    joined += FontEscape(i % 2 ? alt.second : alt.first) + args[i];
                text(Inline(joined + QStringLiteral("\\fR")));
            }
        }
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
