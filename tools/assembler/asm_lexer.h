// Splits one source line into tokens.
//
// LexLine stops at a ';' outside a string. Columns are 1-based positions in the whole line, so a
// caller that lexes only the tail of a line passes the tail's first column. Bad characters, numbers
// and strings throw clAsmLineError with the column of the culprit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class clTokenKind {
    Identifier,
    Number,
    String,
    Comma,
    Hash,
    LParen,
    RParen,
    Plus,
    PlusPlus,
    Minus,
    Colon
};

struct clToken {
    clTokenKind m_kind;
    // Identifier text as written, or the decoded bytes of a string.
    std::string m_text;
    long long m_value = 0;
    int m_column = 0;
};

// A problem on the line being assembled; the driver adds the line number.
struct clAsmLineError {
    int m_column;
    std::string m_message;
};

std::vector<clToken> LexLine(std::string_view text, int firstColumn);

// How a token reads in a message: 'LD.W', ',', "text", 12.
std::string DescribeToken(const clToken& token);
