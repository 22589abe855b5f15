// Disassembly text formats, the decoder and the decode coverage report.
//
// Every instruction's text comes from one of the format strings below, filled by one of the
// EMU_Disasm... functions, which differ only in their operand lists. Register operands are indexes into
// EMU_RegisterNames. A "value" operand is printed as an unsigned 16-bit number (a negative quantity shows
// as its two's complement); a "signed" operand keeps its sign.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "model/emulator/emu_core.h"
#include "model/emulator/register_names.h"

// The format table. Each begins with the mnemonic padded to eight characters.
inline constexpr const char* FMT_NONE = "%-8s";
inline constexpr const char* FMT_REG = "%-8s%2s";
inline constexpr const char* FMT_REG_REG = "%-8s%2s, %2s";
inline constexpr const char* FMT_REG_IMM_WORD = "%-8s%2s, #0x%04X";
inline constexpr const char* FMT_REG_IMM_BYTE = "%-8s%2s, #0x%02X";
inline constexpr const char* FMT_REG_IMM_INT = "%-8s%2s, #%i";
inline constexpr const char* FMT_ADDRESS = "%-8s0x%04X";
inline constexpr const char* FMT_REG_INDIRECT = "%-8s(%2s)";
inline constexpr const char* FMT_NUMBER = "%-8s#%i";
inline constexpr const char* FMT_LOAD_INDIRECT = "%-8s%2s, (%2s)";
inline constexpr const char* FMT_STORE_INDIRECT = "%-8s(%2s), %2s";
inline constexpr const char* FMT_LOAD_POSTINC = "%-8s%2s, (%2s++)";
inline constexpr const char* FMT_STORE_POSTINC = "%-8s(%2s++), %2s";
inline constexpr const char* FMT_LOAD_STACK = "%-8s%2s, (SP,%i)";
inline constexpr const char* FMT_STORE_STACK = "%-8s(SP,%i), %2s";
inline constexpr const char* FMT_LOAD_ABSOLUTE = "%-8s%2s, 0x%04X";
inline constexpr const char* FMT_STORE_ABSOLUTE = "%-8s0x%04X, %2s";

void EMU_Disasm(char* buffer, int size, const char* format, const char* mnemonic);
void EMU_DisasmReg(char* buffer, int size, const char* format, const char* mnemonic, int reg);
void EMU_DisasmRegReg(char* buffer, int size, const char* format, const char* mnemonic, int reg1, int reg2);
void EMU_DisasmRegValue(char* buffer, int size, const char* format, const char* mnemonic, int reg, int value);
void EMU_DisasmRegSigned(char* buffer, int size, const char* format, const char* mnemonic, int reg,
                         int value);
void EMU_DisasmValueReg(char* buffer, int size, const char* format, const char* mnemonic, int value, int reg);
void EMU_DisasmValue(char* buffer, int size, const char* format, const char* mnemonic, int value);

// The decoder: a new instruction object for the bytes at address in the 64 KiB memory image. Reads three
// bytes (wrapping past 0xFFFF) whatever the instruction's length; every byte value decodes to some
// instruction.
std::unique_ptr<clDecode> DecodeInstruction(const uint8_t* memory, uint16_t address);

// The decode coverage report: every opcode byte, then the branch, shift and bit groups with chosen
// operand bytes, one line per probe with bytes, cycles and text. The no-argument form writes
// "decode_coverage.log" in the current directory and does nothing if that file cannot be opened.
void WriteDecodeCoverage(std::FILE* out);
void WriteDecodeCoverage();
