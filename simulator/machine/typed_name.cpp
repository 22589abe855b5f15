/*
 * Decides whether typed text is a known name, an unknown name or something to read as a number.
 * ReadTypedName trims the text, tries the program's symbols first, and asks IsTypedName only when
 * they do not resolve it.
 */
#include "simulator/machine/typed_name.h"

#include <cctype>

#include "simulator/machine/cl_program_symbols.h"
#include "tools/assembler/hex_number.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsTypedName(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text.front())) || text.front() == '_'))
        return false;
    // One character that is no hexadecimal digit is enough: "bad_x" is a name through its '_',
    // while "dead" runs to the end and is not.
    for (const char c : text)
        if (HexDigit(c) < 0) return true;
    return false;
}

clTypedName ReadTypedName(std::string_view text, const clProgramSymbols* symbols, uint16_t& value,
                          std::string& unknownName) {
    text = Trimmed(text);
    if (symbols && symbols->Resolve(text, value)) return clTypedName::Known;
    if (!IsTypedName(text)) return clTypedName::NotAName;
    // Without names every name is unknown; the lexer of the names still picks out the first one.
    unknownName = symbols ? symbols->UnknownName(text) : clProgramSymbols().UnknownName(text);
    return clTypedName::Unknown;
}

std::string NoLabelText(std::string_view name) {
    return "No label named '" + std::string(name) + "' in the program.";
}
