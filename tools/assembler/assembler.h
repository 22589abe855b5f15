// The assembler: source text in, program bytes (or errors with line and column) out.
//
// AssembleSource takes the whole text of a source file. Its instruction syntax is the disassembly
// text (any case, any blanks), plus labels, ';' comments, .org/.byte/.word/.ascii/.equ, and listing
// lines (" 0200 : E6 FE    | BNE     0x0200") whose address places the instruction. When Errors is
// empty, Chunks holds the bytes as runs of consecutive addresses in address order; hand them to
// WriteIntelHex (intel_hex_writer.h) for a file. Labels and Lines tell a debugger which name and which
// source line belong to an address.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One problem in the source: 1-based line and column and what was expected there.
struct clAsmError {
    int m_line = 0;
    int m_column = 0;
    std::string m_message;
};

// The bytes of one statement: where they went and the source line that made them.
struct clAsmLine {
    uint16_t m_address = 0;
    int m_size = 0;
    int m_line = 0;
};

// Bytes at consecutive addresses starting at m_address.
struct clAsmChunk {
    uint16_t m_address = 0;
    std::vector<uint8_t> m_bytes;
};

struct clAsmResult {
    std::vector<clAsmChunk> m_chunks;
    // Every label and .equ name with its value, for tools and tests.
    std::map<std::string, long long> m_symbols;
    // The names of m_symbols that are labels (the address of a statement), not .equ values.
    std::map<std::string, uint16_t> m_labels;
    // One entry per statement that placed bytes, in source order.
    std::vector<clAsmLine> m_lines;
    std::vector<clAsmError> m_errors;

    bool Ok() const { return m_errors.empty(); }
};

clAsmResult AssembleSource(std::string_view source);

// "FILE:LINE:COLUMN: message".
std::string FormatAsmError(const std::string& file, const clAsmError& error);
