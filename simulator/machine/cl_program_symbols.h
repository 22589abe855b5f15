// What the assembler knows of the loaded program: its names and which source line made each address.
//
// A machine loaded from a source holds them in clSimulator::m_symbols; one loaded from a HEX file has
// none (Empty). Views and the runner ask for the name of an address (Describe, LabelsAt), turn a typed
// name into an address (Resolve: "loop", "table+4"), and map addresses to source lines and back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assembler/assembler.h"

class clProgramSymbols {
public:
    // Takes the names and the line map of a successful assembly of the file at sourcePath.
    void Assign(const std::string& sourcePath, const clAsmResult& result);
    void Clear();
    bool Empty() const { return m_values.empty() && m_lines.empty(); }
    const std::string& SourcePath() const { return m_sourcePath; }

    // The labels naming address, in name order; empty when none does.
    std::vector<std::string> LabelsAt(uint16_t address) const;
    // "name" for an address a label names; "name+N" for an address inside the program's bytes, after
    // the nearest label below it; an empty text for anything else.
    std::string Describe(uint16_t address) const;
    // A name (label or .equ value) followed by any sum of numbers and names, as in the source:
    // "loop", "table+4", "buffer - 0x10". False when the text does not start with a known name or the
    // value is outside 0x0000-0xFFFF.
    bool Resolve(std::string_view text, uint16_t& address) const;
    // The first name in text that the program does not define, so that a refused text can be explained
    // ("lop" in "lop+2"); empty when every name is known or the text does not start with a name.
    std::string UnknownName(std::string_view text) const;
    // The label's address; false when there is no label of that name.
    bool LabelAddress(const std::string& name, uint16_t& address) const;

    // What Assign took, for a machine-state file; Restore takes it back.
    const std::map<std::string, long long>& Values() const { return m_values; }
    const std::map<std::string, uint16_t>& Labels() const { return m_labels; }
    // Every statement that placed bytes, by its first address.
    const std::map<uint16_t, clAsmLine>& Lines() const { return m_lines; }
    const std::map<int, uint16_t>& LineAddresses() const { return m_lineAddress; }
    void Restore(std::string sourcePath, std::map<std::string, long long> values,
                 std::map<std::string, uint16_t> labels, std::map<uint16_t, clAsmLine> lines,
                 std::map<int, uint16_t> lineAddresses);

    // The 1-based source line of the statement whose bytes cover address; 0 when none does.
    int LineOf(uint16_t address) const;
    // The address of the statement on line; false when that line placed no bytes.
    bool AddressOfLine(int line, uint16_t& address) const;
    // Every label by its address, names of one address in name order.
    const std::multimap<uint16_t, std::string>& LabelsByAddress() const { return m_labelsByAddress; }

private:
    std::string m_sourcePath;
    std::map<std::string, long long> m_values;
    std::map<std::string, uint16_t> m_labels;
    std::multimap<uint16_t, std::string> m_labelsByAddress;
    // Statements by their first address, and their first address by line.
    std::map<uint16_t, clAsmLine> m_lines;
    std::map<int, uint16_t> m_lineAddress;
};
