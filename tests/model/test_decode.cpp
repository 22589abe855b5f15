// The decoder against the opcode map, written out row by row, and the decode coverage report.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_bit.h"
#include "model/emulator/emu_change_pc.h"
#include "model/emulator/emu_extended.h"
#include "model/emulator/emu_mem_access.h"
#include "model/emulator/emu_misc.h"
#include "model/emulator/emu_shift.h"
#include "model/emulator/emu_simple_dyadic.h"
#include "model/emulator/emu_simple_monadic.h"
#include "tests/support/decoded_text.h"

namespace {

// Decodes every opcode byte and compares the resulting class, length, cycles and text with a
// table, then checks the coverage report against the same table. Each row is used twice: the
// decoder test puts its byte in front of 0x12 0x34 and decodes it, and ReportLine turns the row
// into the line expected in the report's first pass. The later passes are checked by sampled
// lines, found by position. CoverageReport collects the report through a temporary file and Lines
// splits it. The form that writes a log runs inside a temporary directory, because it uses the
// current one.
struct OpcodeRow {
    // Equals the row's index in kOpcodeMap, and the report test finds the row's line at 1 + byte1.
    int byte1;
    // A pointer, because type_info objects cannot be copied. The object behind typeid lives until
    // the program ends, so the address stays valid.
    const std::type_info* type;
    // Length with the opcode byte, from 1 to 3. ReportLine prints this many bytes and blanks for
    // the rest, so a wrong length shows up in both the decoder test and the report test.
    int bytes;
    int cycles;  // as reported before the first execution
    // The mnemonic is padded to eight characters even for NOP and RET, which have no operands, and
    // the comparison is exact, so trailing spaces count. The operands follow from the bytes 0x12
    // 0x34: a word is low byte first, 0x3412; a stack offset is 18; a shift count is the low five
    // bits as a signed number, 18 - 32 = -14; a bit number drops the 0x10 and leaves 2; a branch
    // target is 0 + 2 + 18 = 0x0014.
    const char* text;
};

// Every opcode byte decoded at address 0x0000 followed by the bytes 0x12 0x34.
const OpcodeRow kOpcodeMap[256] = {
    {0x00, &typeid(clDecodeSXT), 1, 1, "SXT     R0"},
    {0x01, &typeid(clDecodeMOVER), 1, 1, "MOVE    R1, R0"},
    {0x02, &typeid(clDecodeMOVER), 1, 1, "MOVE    R2, R0"},
    {0x03, &typeid(clDecodeMOVER), 1, 1, "MOVE    R3, R0"},
    {0x04, &typeid(clDecodeMOVER), 1, 1, "MOVE    R0, R1"},
    {0x05, &typeid(clDecodeSXT), 1, 1, "SXT     R1"},
    {0x06, &typeid(clDecodeMOVER), 1, 1, "MOVE    R2, R1"},
    {0x07, &typeid(clDecodeMOVER), 1, 1, "MOVE    R3, R1"},
    {0x08, &typeid(clDecodeMOVER), 1, 1, "MOVE    R0, R2"},
    {0x09, &typeid(clDecodeMOVER), 1, 1, "MOVE    R1, R2"},
    {0x0A, &typeid(clDecodeSXT), 1, 1, "SXT     R2"},
    {0x0B, &typeid(clDecodeMOVER), 1, 1, "MOVE    R3, R2"},
    {0x0C, &typeid(clDecodeMOVER), 1, 1, "MOVE    R0, R3"},
    {0x0D, &typeid(clDecodeMOVER), 1, 1, "MOVE    R1, R3"},
    {0x0E, &typeid(clDecodeMOVER), 1, 1, "MOVE    R2, R3"},
    {0x0F, &typeid(clDecodeSXT), 1, 1, "SXT     R3"},
    {0x10, &typeid(clDecodeTEST), 1, 1, "TEST    R0"},
    {0x11, &typeid(clDecodeAND), 1, 1, "AND     R1, R0"},
    {0x12, &typeid(clDecodeAND), 1, 1, "AND     R2, R0"},
    {0x13, &typeid(clDecodeAND), 1, 1, "AND     R3, R0"},
    {0x14, &typeid(clDecodeAND), 1, 1, "AND     R0, R1"},
    {0x15, &typeid(clDecodeTEST), 1, 1, "TEST    R1"},
    {0x16, &typeid(clDecodeAND), 1, 1, "AND     R2, R1"},
    {0x17, &typeid(clDecodeAND), 1, 1, "AND     R3, R1"},
    {0x18, &typeid(clDecodeAND), 1, 1, "AND     R0, R2"},
    {0x19, &typeid(clDecodeAND), 1, 1, "AND     R1, R2"},
    {0x1A, &typeid(clDecodeTEST), 1, 1, "TEST    R2"},
    {0x1B, &typeid(clDecodeAND), 1, 1, "AND     R3, R2"},
    {0x1C, &typeid(clDecodeAND), 1, 1, "AND     R0, R3"},
    {0x1D, &typeid(clDecodeAND), 1, 1, "AND     R1, R3"},
    {0x1E, &typeid(clDecodeAND), 1, 1, "AND     R2, R3"},
    {0x1F, &typeid(clDecodeTEST), 1, 1, "TEST    R3"},
    {0x20, &typeid(clDecodeCLR), 1, 1, "CLR     R0"},
    {0x21, &typeid(clDecodeXOR), 1, 1, "XOR     R1, R0"},
    {0x22, &typeid(clDecodeXOR), 1, 1, "XOR     R2, R0"},
    {0x23, &typeid(clDecodeXOR), 1, 1, "XOR     R3, R0"},
    {0x24, &typeid(clDecodeXOR), 1, 1, "XOR     R0, R1"},
    {0x25, &typeid(clDecodeCLR), 1, 1, "CLR     R1"},
    {0x26, &typeid(clDecodeXOR), 1, 1, "XOR     R2, R1"},
    {0x27, &typeid(clDecodeXOR), 1, 1, "XOR     R3, R1"},
    {0x28, &typeid(clDecodeXOR), 1, 1, "XOR     R0, R2"},
    {0x29, &typeid(clDecodeXOR), 1, 1, "XOR     R1, R2"},
    {0x2A, &typeid(clDecodeCLR), 1, 1, "CLR     R2"},
    {0x2B, &typeid(clDecodeXOR), 1, 1, "XOR     R3, R2"},
    {0x2C, &typeid(clDecodeXOR), 1, 1, "XOR     R0, R3"},
    {0x2D, &typeid(clDecodeXOR), 1, 1, "XOR     R1, R3"},
    {0x2E, &typeid(clDecodeXOR), 1, 1, "XOR     R2, R3"},
    {0x2F, &typeid(clDecodeCLR), 1, 1, "CLR     R3"},
    {0x30, &typeid(clDecodeINV), 1, 1, "INV     R0"},
    {0x31, &typeid(clDecodeOR), 1, 1, "OR      R1, R0"},
    {0x32, &typeid(clDecodeOR), 1, 1, "OR      R2, R0"},
    {0x33, &typeid(clDecodeOR), 1, 1, "OR      R3, R0"},
    {0x34, &typeid(clDecodeOR), 1, 1, "OR      R0, R1"},
    {0x35, &typeid(clDecodeINV), 1, 1, "INV     R1"},
    {0x36, &typeid(clDecodeOR), 1, 1, "OR      R2, R1"},
    {0x37, &typeid(clDecodeOR), 1, 1, "OR      R3, R1"},
    {0x38, &typeid(clDecodeOR), 1, 1, "OR      R0, R2"},
    {0x39, &typeid(clDecodeOR), 1, 1, "OR      R1, R2"},
    {0x3A, &typeid(clDecodeINV), 1, 1, "INV     R2"},
    {0x3B, &typeid(clDecodeOR), 1, 1, "OR      R3, R2"},
    {0x3C, &typeid(clDecodeOR), 1, 1, "OR      R0, R3"},
    {0x3D, &typeid(clDecodeOR), 1, 1, "OR      R1, R3"},
    {0x3E, &typeid(clDecodeOR), 1, 1, "OR      R2, R3"},
    {0x3F, &typeid(clDecodeINV), 1, 1, "INV     R3"},
    {0x40, &typeid(clDecodeADD), 1, 1, "ADD     R0, R0"},
    {0x41, &typeid(clDecodeADD), 1, 1, "ADD     R1, R0"},
    {0x42, &typeid(clDecodeADD), 1, 1, "ADD     R2, R0"},
    {0x43, &typeid(clDecodeADD), 1, 1, "ADD     R3, R0"},
    {0x44, &typeid(clDecodeADD), 1, 1, "ADD     R0, R1"},
    {0x45, &typeid(clDecodeADD), 1, 1, "ADD     R1, R1"},
    {0x46, &typeid(clDecodeADD), 1, 1, "ADD     R2, R1"},
    {0x47, &typeid(clDecodeADD), 1, 1, "ADD     R3, R1"},
    {0x48, &typeid(clDecodeADD), 1, 1, "ADD     R0, R2"},
    {0x49, &typeid(clDecodeADD), 1, 1, "ADD     R1, R2"},
    {0x4A, &typeid(clDecodeADD), 1, 1, "ADD     R2, R2"},
    {0x4B, &typeid(clDecodeADD), 1, 1, "ADD     R3, R2"},
    {0x4C, &typeid(clDecodeADD), 1, 1, "ADD     R0, R3"},
    {0x4D, &typeid(clDecodeADD), 1, 1, "ADD     R1, R3"},
    {0x4E, &typeid(clDecodeADD), 1, 1, "ADD     R2, R3"},
    {0x4F, &typeid(clDecodeADD), 1, 1, "ADD     R3, R3"},
    {0x50, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R0, #2"},
    {0x51, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R1, #2"},
    {0x52, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R2, #2"},
    {0x53, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R3, #2"},
    {0x54, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R0, #1"},
    {0x55, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R1, #1"},
    {0x56, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R2, #1"},
    {0x57, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R3, #1"},
    {0x58, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R0, #-2"},
    {0x59, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R1, #-2"},
    {0x5A, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R2, #-2"},
    {0x5B, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R3, #-2"},
    {0x5C, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R0, #-1"},
    {0x5D, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R1, #-1"},
    {0x5E, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R2, #-1"},
    {0x5F, &typeid(clDecodeADDQ), 1, 1, "ADDQ    R3, #-1"},
    {0x60, &typeid(clDecodeNEG), 1, 1, "NEG     R0"},
    {0x61, &typeid(clDecodeSUB), 1, 1, "SUB     R1, R0"},
    {0x62, &typeid(clDecodeSUB), 1, 1, "SUB     R2, R0"},
    {0x63, &typeid(clDecodeSUB), 1, 1, "SUB     R3, R0"},
    {0x64, &typeid(clDecodeSUB), 1, 1, "SUB     R0, R1"},
    {0x65, &typeid(clDecodeNEG), 1, 1, "NEG     R1"},
    {0x66, &typeid(clDecodeSUB), 1, 1, "SUB     R2, R1"},
    {0x67, &typeid(clDecodeSUB), 1, 1, "SUB     R3, R1"},
    {0x68, &typeid(clDecodeSUB), 1, 1, "SUB     R0, R2"},
    {0x69, &typeid(clDecodeSUB), 1, 1, "SUB     R1, R2"},
    {0x6A, &typeid(clDecodeNEG), 1, 1, "NEG     R2"},
    {0x6B, &typeid(clDecodeSUB), 1, 1, "SUB     R3, R2"},
    {0x6C, &typeid(clDecodeSUB), 1, 1, "SUB     R0, R3"},
    {0x6D, &typeid(clDecodeSUB), 1, 1, "SUB     R1, R3"},
    {0x6E, &typeid(clDecodeSUB), 1, 1, "SUB     R2, R3"},
    {0x6F, &typeid(clDecodeNEG), 1, 1, "NEG     R3"},
    {0x70, &typeid(clDecodeABS), 1, 1, "ABS     R0"},
    {0x71, &typeid(clDecodeCMP), 1, 1, "CMP     R1, R0"},
    {0x72, &typeid(clDecodeCMP), 1, 1, "CMP     R2, R0"},
    {0x73, &typeid(clDecodeCMP), 1, 1, "CMP     R3, R0"},
    {0x74, &typeid(clDecodeCMP), 1, 1, "CMP     R0, R1"},
    {0x75, &typeid(clDecodeABS), 1, 1, "ABS     R1"},
    {0x76, &typeid(clDecodeCMP), 1, 1, "CMP     R2, R1"},
    {0x77, &typeid(clDecodeCMP), 1, 1, "CMP     R3, R1"},
    {0x78, &typeid(clDecodeCMP), 1, 1, "CMP     R0, R2"},
    {0x79, &typeid(clDecodeCMP), 1, 1, "CMP     R1, R2"},
    {0x7A, &typeid(clDecodeABS), 1, 1, "ABS     R2"},
    {0x7B, &typeid(clDecodeCMP), 1, 1, "CMP     R3, R2"},
    {0x7C, &typeid(clDecodeCMP), 1, 1, "CMP     R0, R3"},
    {0x7D, &typeid(clDecodeCMP), 1, 1, "CMP     R1, R3"},
    {0x7E, &typeid(clDecodeCMP), 1, 1, "CMP     R2, R3"},
    {0x7F, &typeid(clDecodeABS), 1, 1, "ABS     R3"},
    {0x80, &typeid(clDecodeIndirect), 1, 3, "LD.W    R0, (R2)"},
    {0x81, &typeid(clDecodeIndirect), 1, 3, "LD.W    R1, (R2)"},
    {0x82, &typeid(clDecodeIndirect), 1, 3, "LD.W    R0, (R3)"},
    {0x83, &typeid(clDecodeIndirect), 1, 3, "LD.W    R1, (R3)"},
    {0x84, &typeid(clDecodeIndirect), 1, 2, "LD.B    R0, (R2)"},
    {0x85, &typeid(clDecodeIndirect), 1, 2, "LD.B    R1, (R2)"},
    {0x86, &typeid(clDecodeIndirect), 1, 2, "LD.B    R0, (R3)"},
    {0x87, &typeid(clDecodeIndirect), 1, 2, "LD.B    R1, (R3)"},
    {0x88, &typeid(clDecodeIndirect), 1, 3, "ST.W    (R2), R0"},
    {0x89, &typeid(clDecodeIndirect), 1, 3, "ST.W    (R2), R1"},
    {0x8A, &typeid(clDecodeIndirect), 1, 3, "ST.W    (R3), R0"},
    {0x8B, &typeid(clDecodeIndirect), 1, 3, "ST.W    (R3), R1"},
    {0x8C, &typeid(clDecodeIndirect), 1, 2, "ST.B    (R2), R0"},
    {0x8D, &typeid(clDecodeIndirect), 1, 2, "ST.B    (R2), R1"},
    {0x8E, &typeid(clDecodeIndirect), 1, 2, "ST.B    (R3), R0"},
    {0x8F, &typeid(clDecodeIndirect), 1, 2, "ST.B    (R3), R1"},
    {0x90, &typeid(clDecodePostInc), 1, 3, "LD.W    R0, (R2++)"},
    {0x91, &typeid(clDecodePostInc), 1, 3, "LD.W    R1, (R2++)"},
    {0x92, &typeid(clDecodePostInc), 1, 3, "LD.W    R0, (R3++)"},
    {0x93, &typeid(clDecodePostInc), 1, 3, "LD.W    R1, (R3++)"},
    {0x94, &typeid(clDecodePostInc), 1, 2, "LD.B    R0, (R2++)"},
    {0x95, &typeid(clDecodePostInc), 1, 2, "LD.B    R1, (R2++)"},
    {0x96, &typeid(clDecodePostInc), 1, 2, "LD.B    R0, (R3++)"},
    {0x97, &typeid(clDecodePostInc), 1, 2, "LD.B    R1, (R3++)"},
    {0x98, &typeid(clDecodePostInc), 1, 3, "ST.W    (R2++), R0"},
    {0x99, &typeid(clDecodePostInc), 1, 3, "ST.W    (R2++), R1"},
    {0x9A, &typeid(clDecodePostInc), 1, 3, "ST.W    (R3++), R0"},
    {0x9B, &typeid(clDecodePostInc), 1, 3, "ST.W    (R3++), R1"},
    {0x9C, &typeid(clDecodePostInc), 1, 2, "ST.B    (R2++), R0"},
    {0x9D, &typeid(clDecodePostInc), 1, 2, "ST.B    (R2++), R1"},
    {0x9E, &typeid(clDecodePostInc), 1, 2, "ST.B    (R3++), R0"},
    {0x9F, &typeid(clDecodePostInc), 1, 2, "ST.B    (R3++), R1"},
    {0xA0, &typeid(clDecodeStackRel), 2, 4, "LD.W    R0, (SP,18)"},
    {0xA1, &typeid(clDecodeStackRel), 2, 4, "LD.W    R1, (SP,18)"},
    {0xA2, &typeid(clDecodeStackRel), 2, 4, "LD.W    R2, (SP,18)"},
    {0xA3, &typeid(clDecodeStackRel), 2, 4, "LD.W    R3, (SP,18)"},
    {0xA4, &typeid(clDecodeStackRel), 2, 3, "LD.B    R0, (SP,18)"},
    {0xA5, &typeid(clDecodeStackRel), 2, 3, "LD.B    R1, (SP,18)"},
    {0xA6, &typeid(clDecodeStackRel), 2, 3, "LD.B    R2, (SP,18)"},
    {0xA7, &typeid(clDecodeStackRel), 2, 3, "LD.B    R3, (SP,18)"},
    {0xA8, &typeid(clDecodeStackRel), 2, 4, "ST.W    (SP,18), R0"},
    {0xA9, &typeid(clDecodeStackRel), 2, 4, "ST.W    (SP,18), R1"},
    {0xAA, &typeid(clDecodeStackRel), 2, 4, "ST.W    (SP,18), R2"},
    {0xAB, &typeid(clDecodeStackRel), 2, 4, "ST.W    (SP,18), R3"},
    {0xAC, &typeid(clDecodeStackRel), 2, 3, "ST.B    (SP,18), R0"},
    {0xAD, &typeid(clDecodeStackRel), 2, 3, "ST.B    (SP,18), R1"},
    {0xAE, &typeid(clDecodeStackRel), 2, 3, "ST.B    (SP,18), R2"},
    {0xAF, &typeid(clDecodeStackRel), 2, 3, "ST.B    (SP,18), R3"},
    {0xB0, &typeid(clDecodeAbsolute), 3, 5, "LD.W    R0, 0x3412"},
    {0xB1, &typeid(clDecodeAbsolute), 3, 5, "LD.W    R1, 0x3412"},
    {0xB2, &typeid(clDecodeAbsolute), 3, 5, "LD.W    R2, 0x3412"},
    {0xB3, &typeid(clDecodeAbsolute), 3, 5, "LD.W    R3, 0x3412"},
    {0xB4, &typeid(clDecodeAbsolute), 3, 4, "LD.B    R0, 0x3412"},
    {0xB5, &typeid(clDecodeAbsolute), 3, 4, "LD.B    R1, 0x3412"},
    {0xB6, &typeid(clDecodeAbsolute), 3, 4, "LD.B    R2, 0x3412"},
    {0xB7, &typeid(clDecodeAbsolute), 3, 4, "LD.B    R3, 0x3412"},
    {0xB8, &typeid(clDecodeAbsolute), 3, 5, "ST.W    0x3412, R0"},
    {0xB9, &typeid(clDecodeAbsolute), 3, 5, "ST.W    0x3412, R1"},
    {0xBA, &typeid(clDecodeAbsolute), 3, 5, "ST.W    0x3412, R2"},
    {0xBB, &typeid(clDecodeAbsolute), 3, 5, "ST.W    0x3412, R3"},
    {0xBC, &typeid(clDecodeAbsolute), 3, 4, "ST.B    0x3412, R0"},
    {0xBD, &typeid(clDecodeAbsolute), 3, 4, "ST.B    0x3412, R1"},
    {0xBE, &typeid(clDecodeAbsolute), 3, 4, "ST.B    0x3412, R2"},
    {0xBF, &typeid(clDecodeAbsolute), 3, 4, "ST.B    0x3412, R3"},
    {0xC0, &typeid(clDecodePushPop), 1, 3, "POP     R0"},
    {0xC1, &typeid(clDecodePushPop), 1, 3, "POP     R1"},
    {0xC2, &typeid(clDecodePushPop), 1, 3, "POP     R2"},
    {0xC3, &typeid(clDecodePushPop), 1, 3, "POP     R3"},
    {0xC4, &typeid(clDecodePushPop), 1, 2, "POP     PS"},
    {0xC5, &typeid(clDecodeNOP), 1, 1, "NOP_x   "},
    {0xC6, &typeid(clDecodeRET), 1, 4, "RET     "},
    {0xC7, &typeid(clDecodeRETI), 1, 5, "RETI    "},
    {0xC8, &typeid(clDecodePushPop), 1, 3, "PUSH    R0"},
    {0xC9, &typeid(clDecodePushPop), 1, 3, "PUSH    R1"},
    {0xCA, &typeid(clDecodePushPop), 1, 3, "PUSH    R2"},
    {0xCB, &typeid(clDecodePushPop), 1, 3, "PUSH    R3"},
    {0xCC, &typeid(clDecodePushPop), 1, 2, "PUSH    PS"},
    {0xCD, &typeid(clDecodeTRAP), 1, 6, "TRAP    #3"},
    {0xCE, &typeid(clDecodeJSR_R0), 1, 4, "JSR     (R0)"},
    {0xCF, &typeid(clDecodeJSR_ABS), 3, 6, "JSR     0x3412"},
    {0xD0, &typeid(clDecodeImmediate), 3, 3, "LD.W    R0, #0x3412"},
    {0xD1, &typeid(clDecodeImmediate), 3, 3, "LD.W    R1, #0x3412"},
    {0xD2, &typeid(clDecodeImmediate), 3, 3, "LD.W    R2, #0x3412"},
    {0xD3, &typeid(clDecodeImmediate), 3, 3, "LD.W    R3, #0x3412"},
    {0xD4, &typeid(clDecodeImmediate), 2, 2, "LD.B    R0, #0x12"},
    {0xD5, &typeid(clDecodeImmediate), 2, 2, "LD.B    R1, #0x12"},
    {0xD6, &typeid(clDecodeImmediate), 2, 2, "LD.B    R2, #0x12"},
    {0xD7, &typeid(clDecodeImmediate), 2, 2, "LD.B    R3, #0x12"},
    {0xD8, &typeid(clDecodeShifter), 2, 0, "LSL     R0, #-14"},
    {0xD9, &typeid(clDecodeShifter), 2, 0, "LSL     R1, #-14"},
    {0xDA, &typeid(clDecodeShifter), 2, 0, "LSL     R2, #-14"},
    {0xDB, &typeid(clDecodeShifter), 2, 0, "LSL     R3, #-14"},
    {0xDC, &typeid(clDecodeBit), 2, 3, "BTST    R0, #2"},
    {0xDD, &typeid(clDecodeBit), 2, 3, "BTST    R1, #2"},
    {0xDE, &typeid(clDecodeBit), 2, 3, "BTST    R2, #2"},
    {0xDF, &typeid(clDecodeBit), 2, 3, "BTST    R3, #2"},
    {0xE0, &typeid(clDecodeBcc), 2, 2, "BUC     0x0014"},
    {0xE1, &typeid(clDecodeBcc), 2, 2, "BUS     0x0014"},
    {0xE2, &typeid(clDecodeBcc), 2, 2, "BHI     0x0014"},
    {0xE3, &typeid(clDecodeBcc), 2, 2, "BLS     0x0014"},
    {0xE4, &typeid(clDecodeBcc), 2, 2, "BCC     0x0014"},
    {0xE5, &typeid(clDecodeBcc), 2, 2, "BCS     0x0014"},
    {0xE6, &typeid(clDecodeBcc), 2, 2, "BNE     0x0014"},
    {0xE7, &typeid(clDecodeBcc), 2, 2, "BEQ     0x0014"},
    {0xE8, &typeid(clDecodeBcc), 2, 2, "BVC     0x0014"},
    {0xE9, &typeid(clDecodeBcc), 2, 2, "BVS     0x0014"},
    {0xEA, &typeid(clDecodeBcc), 2, 2, "BPL     0x0014"},
    {0xEB, &typeid(clDecodeBcc), 2, 2, "BMI     0x0014"},
    {0xEC, &typeid(clDecodeBcc), 2, 2, "BGE     0x0014"},
    {0xED, &typeid(clDecodeBcc), 2, 2, "BLT     0x0014"},
    {0xEE, &typeid(clDecodeBcc), 2, 2, "BGT     0x0014"},
    {0xEF, &typeid(clDecodeBcc), 2, 2, "BLE     0x0014"},
    {0xF0, &typeid(clDecodeMOVER), 1, 2, "MOVE    R0, SP"},
    {0xF1, &typeid(clDecodeMOVER), 1, 2, "MOVE    SP, R0"},
    {0xF2, &typeid(clDecodeJMP_R0), 1, 2, "JMP     (R0)"},
    {0xF3, &typeid(clDecodeJMP_ABS), 3, 4, "JMP     0x3412"},
    {0xF4, &typeid(clDecodeANDI_PS), 2, 2, "AND     PS, #0x12"},
    {0xF5, &typeid(clDecodeORI_PS), 2, 2, "OR      PS, #0x12"},
    {0xF6, &typeid(clDecodeADDI_SP), 2, 3, "ADD     SP, #0x12"},
    {0xF7, &typeid(clDecodeSqrt), 1, 18, "SQRT    "},
    {0xF8, &typeid(clDecodeMUL), 1, 18, "MULU    "},
    {0xF9, &typeid(clDecodeMUL), 1, 19, "MULS    "},
    {0xFA, &typeid(clDecodeDIV), 1, 18, "DIV.U   "},
    {0xFB, &typeid(clDecodeDIV), 1, 19, "DIV.S   "},
    {0xFC, &typeid(clDecodeADDX), 1, 1, "ADDX    R0, R1"},
    {0xFD, &typeid(clDecodeSUBX), 1, 1, "SUBX    R0, R1"},
    {0xFE, &typeid(clDecodeNEGX), 1, 1, "NEGX    R0"},
    {0xFF, &typeid(clDecodeNOP), 1, 1, "NOP     "},
};

// Gives the label that failure traces show for an opcode, for example 0x0A for 10. A one-byte
// value needs five of the eight characters, terminator included.
std::string Hex(int byte1) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte1);
    return text;
}

TEST(Decoder, EveryOpcodeByteFollowsTheOpcodeMap) {
    // The full 64K address space, zero-filled; the decoder gets its start and the address to
    // decode from as separate arguments.
    std::vector<uint8_t> memory(65536);
    memory[1] = 0x12;
    memory[2] = 0x34;
    for (const OpcodeRow& row : kOpcodeMap) {
        SCOPED_TRACE(Hex(row.byte1));
        memory[0] = static_cast<uint8_t>(row.byte1);
        // The caller owns the decoded object, so unique_ptr frees it at the end of each round,
        // also when an expectation fails.
        const std::unique_ptr<clDecode> decoded(DecodeInstruction(memory.data(), 0x0000));
        // typeid on the dereferenced pointer gives the class of the object that was created, not
        // the clDecode of the pointer. The name is added to make a mismatch readable.
        EXPECT_EQ(typeid(*decoded), *row.type) << typeid(*decoded).name();
        EXPECT_EQ(decoded->NumBytes(), row.bytes);
        EXPECT_EQ(decoded->NumCycles(), row.cycles);
        EXPECT_EQ(Text(*decoded), row.text);
    }
}

TEST(Decoder, OperandBytesWrapPastTheTopOfMemory) {
    std::vector<uint8_t> memory(65536);
    memory[0xFFFF] = 0xF3;  // JMP 0x5678
    // The jump opcode sits in the last byte of memory, so its operand comes from 0x0000 and
    // 0x0001, low byte first: 0x78 and 0x56 make 0x5678.
    memory[0x0000] = 0x78;
    memory[0x0001] = 0x56;
    const std::unique_ptr<clDecode> jump(DecodeInstruction(memory.data(), 0xFFFF));
    EXPECT_EQ(Text(*jump), "JMP     0x5678");
    memory[0xFFFE] = 0xD0;  // LD.W R0, #0x78xx
    // This replaces the jump opcode, whose text has been checked by now. The load takes its low
    // byte from here and its high byte from 0x0000, which still holds 0x78, so the wrap falls
    // between the two operand bytes.
    memory[0xFFFF] = 0xAA;
    const std::unique_ptr<clDecode> load(DecodeInstruction(memory.data(), 0xFFFE));
    EXPECT_EQ(Text(*load), "LD.W    R0, #0x78AA");
}

TEST(Decoder, BranchTargetDependsOnTheAddress) {
    std::vector<uint8_t> memory(65536);
    memory[0x0200] = 0xE6;  // BNE to itself
    // 0xFE is -2 as a signed byte, and the displacement counts from the end of the two-byte
    // instruction: 0x0200 + 2 - 2 = 0x0200.
    memory[0x0201] = 0xFE;
    const std::unique_ptr<clDecode> branch(DecodeInstruction(memory.data(), 0x0200));
    EXPECT_EQ(Text(*branch), "BNE     0x0200");
}

// Splits at newlines and drops them. A blank line in the middle gives an empty string, which the
// separator checks rely on, so an A, a blank line and a B give three elements. Empty text gives an
// empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // Text after the last newline still counts as a line; when the text ends in a newline, start
    // equals its size and nothing is added.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string ReadAll(std::FILE* f) {
    std::string text;
    // The stream may have just been written and stand at its end. C also requires a repositioning
    // or a flush between writing and reading the same stream, and rewind serves for both.
    std::rewind(f);
    // c is an int so that EOF stays distinct from a byte of value 0xFF; the cast to char comes
    // after that test.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// Captures what the stream form of WriteDecodeCoverage prints without leaving a file behind:
// tmpfile opens a stream for writing and reading whose file is removed when it is closed. The text
// is therefore copied out before fclose. Each call produces a new report.
std::string CoverageReport() {
    std::FILE* f = std::tmpfile();
    WriteDecodeCoverage(f);
    std::string text = ReadAll(f);
    std::fclose(f);
    return text;
}

// The report line of one opcode-map row: its bytes, fillers to three columns, cycles and text.
std::string ReportLine(const OpcodeRow& row) {
    const int image[3] = {row.byte1, 0x12, 0x34};
    std::string line;
    // Two digits, a space and the terminator fill the four characters exactly, so an entry of
    // image must not exceed 0xFF.
    char hex[4];
    for (int i = 0; i < 3; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", image[i]);
        // A filler is as wide as a printed byte, so the bytes part is nine characters long
        // whatever the length, and the colon lands at index 9.
        line += i < row.bytes ? hex : "   ";
    }
    char cycles[8];
    std::snprintf(cycles, sizeof cycles, ":%2d: ", row.cycles);
    // Row 0xD4 has two bytes and 2 cycles: D4 and 12 are followed by one filler, then the cycles
    // column with a padded 2 between colons, then its text.
    return line + cycles + row.text;
}

TEST(CoverageReport, FourPassesSeparatedByTwoBlankLines) {
    const std::string report = CoverageReport();
    const std::vector<std::string> lines = Lines(report);
    // The heading, 256 opcodes, 16 branches, 32 shifts and 32 bit operations, with two blank lines
    // before each pass after the first: 343 lines. The test stops here on another count because
    // the fixed positions below would then point at the wrong lines.
    ASSERT_EQ(lines.size(), 1u + 256 + 2 + 16 + 2 + 32 + 2 + 32);
    EXPECT_EQ(lines.front(), "Looking at disassembler coverage...");
    EXPECT_EQ(report.back(), '\n');
    // Together with the check above this means the report ends in exactly one newline. Lines would
    // hide a missing final newline, so the raw text is examined.
    EXPECT_NE(report.substr(report.size() - 2), "\n\n") << "nothing follows the last line";

    // One to three bytes, up to two fillers, a cycle count padded to two columns, then the
    // mnemonic. The final .* takes the operands and also the lower-case x of NOP_x.
    const std::regex wellFormed(R"(([0-9A-F]{2} ){1,3}(   ){0,2}:[ 1-9][0-9]: [A-Z][A-Z._]* *.*)");
    for (size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const bool separator = i == 257 || i == 258 || i == 275 || i == 276 || i == 309 || i == 310;
        if (separator) {
            EXPECT_EQ(lines[i], "");
            continue;
        }
        EXPECT_TRUE(std::regex_match(lines[i], wellFormed)) << lines[i];
        // The pattern alone would accept one byte with one filler; a colon at index 9 shows that
        // bytes and fillers add up to three columns.
        EXPECT_EQ(lines[i][9], ':') << lines[i];
    }
}

TEST(CoverageReport, FirstPassListsTheOpcodeMap) {
    const std::vector<std::string> lines = Lines(CoverageReport());
    ASSERT_GE(lines.size(), 257u);
    // These two literal lines pin the layout without ReportLine, so the first and last opcode are
    // checked independently of that helper.
    EXPECT_EQ(lines[1], "00       : 1: SXT     R0");
    EXPECT_EQ(lines[256], "FF       : 1: NOP     ");
    for (const OpcodeRow& row : kOpcodeMap) EXPECT_EQ(lines[1 + row.byte1], ReportLine(row));
}

TEST(CoverageReport, BranchShiftAndBitPasses) {
    const std::vector<std::string> lines = Lines(CoverageReport());
    ASSERT_EQ(lines.size(), 343u);
    // An index is the start of the pass plus the place in it. Branches start at 259, so BNE,
    // opcode 0xE6, is at 259 + 6 = 265; its displacement 0xE0 is -32, and 0 + 2 - 32 wraps to
    // 0xFFE2. Shifts start at 277 and bit operations at 311, in groups of eight by the top two
    // bits of the second byte: 0x42 is at 311 + 8 + 2 = 321. With 0x20 set in that byte, the low
    // two bits name a register, as in 0x3F for R3.
    const std::pair<size_t, const char*> samples[] = {
        {259, "E0 E0    : 2: BUC     0xFFE2"}, {265, "E6 E0    : 2: BNE     0xFFE2"},
        {274, "EF E0    : 2: BLE     0xFFE2"}, {277, "D8 00    : 0: LSL     R0, #0"},
        {281, "D8 3F    : 0: LSR.WT  R0, R3"}, {282, "D8 20    : 0: LSL     R0, R0"},
        {288, "D8 43    : 0: ASL     R0, #3"}, {301, "D8 C0    : 0: ROXL    R0, #0"},
        {305, "D8 FF    : 0: ROXR.WT R0, R3"}, {308, "D8 E2    : 0: ROXL    R0, R2"},
        {311, "DC 00    : 3: BTST    R0, #0"}, {315, "DC 3F    : 3: BTST    R0, R3"},
        {321, "DC 42    : 3: BCHG    R0, #2"}, {331, "DC BF    : 3: BCLR    R0, R3"},
        {342, "DC E2    : 3: BSET    R0, R2"},
    };
    for (const auto& [index, text] : samples) EXPECT_EQ(lines[index], text) << "line " << index;
}

// Runs a test in a fresh temporary directory and returns to the previous one however it ends.
class InTemporaryDirectory {
public:
    // The random number in the name makes a clash between test processes running at the same time
    // unlikely. The directory has to exist before it can be made current, so creating it comes
    // first.
    InTemporaryDirectory()
        : m_previous(std::filesystem::current_path()),
          m_dir(std::filesystem::temp_directory_path() /
                ("brontium_coverage_" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
    }
    // Leaves the directory before deleting it, because some platforms refuse to remove the current
    // directory and elsewhere the process would be left without a valid one. Running in the
    // destructor covers an ASSERT that returns early from the test.
    ~InTemporaryDirectory() {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_dir);
    }

private:
    // An absolute path, as current_path returns it, so it can be restored from whatever directory
    // is current by then.
    std::filesystem::path m_previous;
    std::filesystem::path m_dir;
};

TEST(CoverageReport, FileFormWritesTheSameTextAndSkipsAnUnwritablePlace) {
    // The object needs a name: a nameless temporary would be destroyed at the end of this
    // statement, and the log would land in the directory the tests were started from.
    InTemporaryDirectory here;
    WriteDecodeCoverage();
    std::FILE* f = std::fopen("decode_coverage.log", "r");
    // ASSERT and not EXPECT, since ReadAll cannot work on a null stream.
    ASSERT_NE(f, nullptr);
    const std::string written = ReadAll(f);
    std::fclose(f);
    EXPECT_EQ(written, CoverageReport());

    // A directory in the file's place cannot be opened for writing.
    std::filesystem::remove("decode_coverage.log");
    std::filesystem::create_directory("decode_coverage.log");
    // The open fails now, and the call has to return normally; a crash or an exception would fail
    // the test.
    WriteDecodeCoverage();
    // The obstacle must still be there, so the failed write has not replaced or removed it.
    EXPECT_TRUE(std::filesystem::is_directory("decode_coverage.log"));
}

}  // namespace
