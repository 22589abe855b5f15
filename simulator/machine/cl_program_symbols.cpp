/*
 * Keeps a program's names and line map searchable from either side. Assign and Restore both clear
 * first, then fill the maps and derive the address-to-label index from m_labels. Address lookups
 * step back from upper_bound to the nearest entry at or below, while typed text goes through the
 * assembler's lexer and expression parser.
 */
#include "simulator/machine/cl_program_symbols.h"

#include <utility>

#include "tools/assembler/asm_lexer.h"
#include "tools/assembler/asm_operands.h"

void clProgramSymbols::Assign(const std::string& sourcePath, const clAsmResult& result) {
    Clear();
    m_sourcePath = sourcePath;
    m_values = result.m_symbols;
    m_labels = result.m_labels;
    // m_labels is walked in name order and a multimap appends equal keys, which keeps the names of
    // one address sorted for LabelsAt and Describe.
    for (const auto& [name, address] : m_labels) m_labelsByAddress.emplace(address, name);
    for (const clAsmLine& line : result.m_lines) {
        m_lines[line.m_address] = line;
        // emplace keeps the first address given for a line, whereas the assignment above lets the
        // last statement at an address win.
        m_lineAddress.emplace(line.m_line, line.m_address);
    }
}

void clProgramSymbols::Restore(std::string sourcePath, std::map<std::string, long long> values,
                               std::map<std::string, uint16_t> labels, std::map<uint16_t, clAsmLine> lines,
                               std::map<int, uint16_t> lineAddresses) {
    Clear();
    m_sourcePath = std::move(sourcePath);
    m_values = std::move(values);
    m_labels = std::move(labels);
    for (const auto& [name, address] : m_labels) m_labelsByAddress.emplace(address, name);
    m_lines = std::move(lines);
    m_lineAddress = std::move(lineAddresses);
}

void clProgramSymbols::Clear() {
    m_sourcePath.clear();
    m_values.clear();
    m_labels.clear();
    m_labelsByAddress.clear();
    m_lines.clear();
    m_lineAddress.clear();
}

std::vector<std::string> clProgramSymbols::LabelsAt(uint16_t address) const {
    std::vector<std::string> names;
    const auto [first, last] = m_labelsByAddress.equal_range(address);
    for (auto it = first; it != last; ++it) names.push_back(it->second);
    return names;
}

std::string clProgramSymbols::Describe(uint16_t address) const {
    auto it = m_labelsByAddress.upper_bound(address);
    if (it == m_labelsByAddress.begin()) return {};
    // With "a" and "b" both at the nearest address this lands on "b", hence the lower_bound that
    // follows.
    --it;
    // The first name in order among the labels of that address.
    const auto first = m_labelsByAddress.lower_bound(it->first);
    if (first->first == address) return first->second;
    // Past a label only inside the program's own bytes: an address elsewhere belongs to no name.
    if (LineOf(address) == 0) return {};
    // The offset is decimal: "table" at 0x3000 makes 0x3010 "table+16".
    return first->second + "+" + std::to_string(address - first->first);
}

bool clProgramSymbols::Resolve(std::string_view text, uint16_t& address) const {
    try {
        const std::vector<clToken> tokens = LexLine(text, 1);
        if (tokens.empty() || tokens[0].m_kind != clTokenKind::Identifier) return false;
        const clAsmExpr expr = ParseExpression(tokens, 0, tokens.size());
        const long long value = expr.Evaluate([this](const std::string& name, int column) -> long long {
            const auto it = m_values.find(name);
            // The throw leaves Evaluate for the catch below, so an unknown name gives false like a
            // malformed text, with address untouched.
            if (it == m_values.end()) throw clAsmLineError{column, name};
            return it->second;
        });
        // Checked before narrowing, since 0x10000 would otherwise become address 0.
        if (value < 0 || value > 0xFFFF) return false;
        address = static_cast<uint16_t>(value);
        return true;
    } catch (const clAsmLineError&) {
        return false;
    }
}

std::string clProgramSymbols::UnknownName(std::string_view text) const {
    try {
        const std::vector<clToken> tokens = LexLine(text, 1);
        if (tokens.empty() || tokens[0].m_kind != clTokenKind::Identifier) return {};
        for (const clToken& token : tokens)
            if (token.m_kind == clTokenKind::Identifier && !m_values.contains(token.m_text))
                return token.m_text;
    } catch (const clAsmLineError&) {
    }
    // Also reached when the lexer throws, so an empty answer does not mean that Resolve accepts
    // the text.
    return {};
}

bool clProgramSymbols::LabelAddress(const std::string& name, uint16_t& address) const {
    const auto it = m_labels.find(name);
    if (it == m_labels.end()) return false;
    address = it->second;
    return true;
}

int clProgramSymbols::LineOf(uint16_t address) const {
    auto it = m_lines.upper_bound(address);
    if (it == m_lines.begin()) return 0;
    --it;
    const clAsmLine& line = it->second;
    // A statement at 0x3000 of size 3 covers up to 0x3002; 0x3003 gives 0 unless another statement
    // starts there.
    return address < line.m_address + line.m_size ? line.m_line : 0;
}

bool clProgramSymbols::AddressOfLine(int line, uint16_t& address) const {
    const auto it = m_lineAddress.find(line);
    if (it == m_lineAddress.end()) return false;
    address = it->second;
    return true;
}
