// Grouping probed encodings into rows and writing them as a Markdown table.
#include "tools/isa_doc/isa_table.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/isa_doc/isa_probe.h"

namespace {

enum class clTokenClass { Literal, Register, Number };

struct clMember {
    int m_value;  // byte1, or byte1 | byte2 << 8 where the second byte selects the operation
    clEncodingFacts m_facts;
    std::vector<std::string> m_tokens;
    std::vector<std::string> m_otherTokens;
};

struct clRow {
    bool m_twoKeyBytes;
    std::vector<clMember> m_members;
};

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    const size_t mnemonicEnd = text.find(' ');
    tokens.push_back(text.substr(0, mnemonicEnd));
    i = mnemonicEnd == std::string::npos ? text.size() : mnemonicEnd;
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size()) {
        const size_t start = i;
        auto word = [&](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
        };
        if (text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
            ++i;
        while (i < text.size() && word(text[i])) ++i;
        if (i == start) ++i;
        tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

clTokenClass ClassOf(const std::string& token) {
    if (token.size() == 2 && token[0] == 'R' && token[1] >= '0' && token[1] <= '3')
        return clTokenClass::Register;
    const size_t digits = token[0] == '-' ? 1 : 0;
    if (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
        return clTokenClass::Number;
    return clTokenClass::Literal;
}

std::string ShapeKey(const clMember& m) {
    std::string key = std::to_string(m.m_facts.m_bytes);
    for (const std::string& t : m.m_tokens) {
        const clTokenClass c = ClassOf(t);
        key += '\x1F';
        key += c == clTokenClass::Register ? "\x01R" : c == clTokenClass::Number ? "\x01N" : t;
    }
    return key;
}

std::vector<clRow> CollectRows() {
    std::vector<clRow> rows;
    std::map<std::string, size_t> rowOfShape;
    for (int byte1 = 0; byte1 < 256; ++byte1) {
        // The shift and bit groups choose their operation with the second byte.
        const bool twoKeyBytes = byte1 >= 0xD8 && byte1 <= 0xDF;
        for (int byte2 = 0; byte2 < (twoKeyBytes ? 256 : 1); ++byte2) {
            clMember m;
            m.m_value = twoKeyBytes ? byte1 | byte2 << 8 : byte1;
            m.m_facts = ProbeEncoding(byte1, twoKeyBytes ? byte2 : -1);
            m.m_tokens = Tokens(m.m_facts.m_text);
            m.m_otherTokens = Tokens(m.m_facts.m_otherText);
            const std::string key = (twoKeyBytes ? "2" : "1") + ShapeKey(m);
            const auto [it, added] = rowOfShape.emplace(key, rows.size());
            if (added) rows.push_back({twoKeyBytes, {}});
            rows[it->second].m_members.push_back(std::move(m));
        }
    }
    return rows;
}

// Per token position: does it vary within the row (across members or operand bytes)?
std::vector<bool> VaryingTokens(const clRow& row) {
    const std::vector<std::string>& first = row.m_members[0].m_tokens;
    std::vector<bool> varying(first.size(), false);
    for (const clMember& m : row.m_members)
        for (size_t t = 0; t < first.size(); ++t)
            varying[t] = varying[t] || m.m_tokens[t] != first[t] || m.m_otherTokens[t] != first[t];
    return varying;
}

// Letters for the varying register positions, in order: a, b.
std::vector<char> RegisterLetters(const clRow& row, const std::vector<bool>& varying) {
    std::vector<char> letters(varying.size(), 0);
    char next = 'a';
    for (size_t t = 0; t < varying.size(); ++t)
        if (varying[t] && ClassOf(row.m_members[0].m_tokens[t]) == clTokenClass::Register)
            letters[t] = next++;
    return letters;
}

// The bit pattern, most significant bit first, byte 1 then byte 2; empty when a bit cannot be named.
std::string BitPattern(const clRow& row, const std::vector<char>& letters) {
    const int bits = row.m_twoKeyBytes ? 16 : 8;
    std::map<int, const clMember*> byValue;
    for (const clMember& m : row.m_members) byValue[m.m_value] = &m;
    std::string pattern;
    for (int byte = 0; byte < bits / 8; ++byte) {
        if (byte > 0) pattern += ' ';
        for (int bit = 7; bit >= 0; --bit) {
            const int k = 8 * byte + bit;
            const int first = (row.m_members[0].m_value >> k) & 1;
            bool constant = true;
            for (const clMember& m : row.m_members) constant = constant && ((m.m_value >> k) & 1) == first;
            char c = constant ? static_cast<char>('0' + first) : '?';
            for (const clMember& m : row.m_members) {
                if (constant) break;
                const auto other = byValue.find(m.m_value ^ (1 << k));
                if (other == byValue.end()) continue;
                c = 'x';
                for (size_t t = 0; t < m.m_tokens.size(); ++t)
                    if (m.m_tokens[t] != other->second->m_tokens[t]) c = letters[t] ? letters[t] : 'n';
                break;
            }
            if (c == '?') return "";
            pattern += c;
            if (bit == 4) pattern += ' ';
        }
    }
    return pattern;
}

std::string Hex2(int v) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", v & 0xFF);
    return text;
}

// The encoding column: bit pattern (or the opcode bytes), the byte values it leaves out, operand bytes.
std::string Encoding(const clRow& row, const std::vector<char>& letters) {
    std::string pattern = BitPattern(row, letters);
    std::string text;
    if (row.m_members.size() == 1 && !row.m_twoKeyBytes) {
        text = Hex2(row.m_members[0].m_value);
    } else if (pattern.empty()) {
        for (const clMember& m : row.m_members) text += (text.empty() ? "" : " ") + Hex2(m.m_value);
    } else {
        text = pattern;
        const size_t named = std::count_if(pattern.begin(), pattern.end(),
                                           [](char c) { return c != '0' && c != '1' && c != ' '; });
        if (row.m_members.size() < (size_t{1} << named)) {
            std::string missing;
            const int bits = row.m_twoKeyBytes ? 16 : 8;
            std::map<int, bool> present;
            for (const clMember& m : row.m_members) present[m.m_value] = true;
            // Every value that fits the pattern but belongs to another row.
            for (int v = 0; v < (1 << bits); ++v) {
                bool fits = true;
                int pos = 0;
                for (int k = bits - 1; k >= 0; --k, ++pos) {
                    while (pattern[pos] == ' ') ++pos;
                    if (pattern[pos] == '0' || pattern[pos] == '1')
                        fits = fits && ((v >> k) & 1) == pattern[pos] - '0';
                }
                if (fits && !present.count(v)) missing += (missing.empty() ? "" : " ") + Hex2(v);
            }
            text += " except " + missing;
        }
    }
    const int operandBytes = row.m_members[0].m_facts.m_bytes - (row.m_twoKeyBytes ? 2 : 1);
    if (operandBytes == 1) text += " nn";
    if (operandBytes == 2) text += " ll hh";
    return "`" + text + "`";
}

// The text column: constant tokens as they are, registers as Ra/Rb, numbers as n or 0xnn/0xnnnn.
std::string TextShape(const clRow& row, const std::vector<bool>& varying, const std::vector<char>& letters) {
    const std::vector<std::string>& tokens = row.m_members[0].m_tokens;
    std::string text = tokens[0];
    text.resize(std::max<size_t>(text.size(), 8), ' ');
    std::string notes;
    for (size_t t = 1; t < tokens.size(); ++t) {
        if (!varying[t]) {
            text += tokens[t];
            continue;
        }
        if (letters[t]) {
            text += std::string("R") + letters[t];
            std::string regs;
            for (const clMember& m : row.m_members)
                if (regs.find(m.m_tokens[t]) == std::string::npos)
                    regs += (regs.empty() ? "" : "/") + m.m_tokens[t];
            if (regs.size() < 11) notes += std::string(notes.empty() ? "" : ", ") + letters[t] + ": " + regs;
            continue;
        }
        const std::string& sample = tokens[t];
        if (sample.rfind("0x", 0) == 0) {
            text += "0x" + std::string(sample.size() - 2, 'n');
            const std::string& other = row.m_members[0].m_otherTokens[t];
            if (other.size() != sample.size())
                notes += std::string(notes.empty() ? "" : ", ") + "`0xFFnn` for nn of 0x80 and above";
            continue;
        }
        text += "n";
        std::set<int> values;
        for (const clMember& m : row.m_members) values.insert(std::stoi(m.m_tokens[t]));
        if (values.size() < 2) continue;
        std::string range;
        if (values.size() <= 4) {
            for (const int v : values) range += (range.empty() ? "" : ", ") + std::to_string(v);
        } else {
            range = std::to_string(*values.begin()) + " to " + std::to_string(*values.rbegin());
        }
        notes += std::string(notes.empty() ? "" : ", ") + "n: " + range;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return "`" + text + "`" + (notes.empty() ? "" : " (" + notes + ")");
}

std::string Cycles(const clRow& row) {
    std::set<int> all;
    for (const clMember& m : row.m_members) all.insert(m.m_facts.m_cycles.begin(), m.m_facts.m_cycles.end());
    const int low = *all.begin(), high = *all.rbegin();
    if (all.size() == 1) return std::to_string(low);
    if (all.size() == 2) return std::to_string(low) + " or " + std::to_string(high);
    return std::to_string(low) + " to " + std::to_string(high);
}

std::string Flags(const clRow& row) {
    clFlagEffect flags[8];
    std::copy(row.m_members[0].m_facts.m_flags, row.m_members[0].m_facts.m_flags + 8, flags);
    for (const clMember& m : row.m_members)
        for (int f = 0; f < 8; ++f) flags[f] = CombineFlagEffects(flags[f], m.m_facts.m_flags[f]);
    std::string text;
    for (int f = 0; f < 8; ++f) text += std::string(f ? " " : "") + flags[f];
    return "`" + text + "`";
}

}  // namespace

void WriteInstructionSetDocument(std::FILE* out) {
    std::fputs(
        "# Instruction set\n"
        "\n"
        "Generated from the processor model by `tools/isa_doc` (the build makes it; `make refresh` copies it "
        "here); do not edit it.\n"
        "Each row gathers the encodings that share a text shape. The tool decodes every opcode byte (and,\n"
        "for the shift and bit groups, every second byte), disassembles it and executes it on a spread of\n"
        "register, flag and memory values, so the columns say what the model does.\n"
        "\n"
        "- Encoding: the bits of the opcode byte (and of the second byte of the shift and bit groups), most\n"
        "  significant first. `a` and `b` are register fields (`Ra`, `Rb` in the text), `n` a number, `x` a\n"
        "  bit the processor ignores; \"except\" lists the byte values of that pattern that are other\n"
        "  instructions. Then `nn` is one operand byte, `ll hh` a little-endian operand word. A branch's\n"
        "  `nn` is its displacement from the next instruction; its text shows the target address.\n"
        "- Bytes and cycles: the instruction's length and every cycle count it can take.\n"
        "- Flags, in the order I N Z V X C D U: `-` unchanged, `0` cleared, `1` set, `*` depends.\n"
        "- Text: the disassembly, which the assembler accepts as it is (see [the assembler](assembler.md)).\n"
        "  In parentheses, the registers or numbers a field can name.\n"
        "\n"
        "| Encoding | Bytes | Cycles | I N Z V X C D U | Text |\n"
        "|---|---|---|---|---|\n",
        out);
    for (const clRow& row : CollectRows()) {
        const std::vector<bool> varying = VaryingTokens(row);
        const std::vector<char> letters = RegisterLetters(row, varying);
        std::fprintf(out, "| %s | %d | %s | %s | %s |\n", Encoding(row, letters).c_str(),
                     row.m_members[0].m_facts.m_bytes, Cycles(row).c_str(), Flags(row).c_str(),
                     TextShape(row, varying, letters).c_str());
    }
}
