// The encoder table and the rules that turn a row and its operands into bytes.
#include "tools/assembler/asm_forms.h"

#include <algorithm>
#include <cstdio>

#include "model/emulator/emu_simple_dyadic.h"
#include "model/emulator/register_names.h"

namespace {

using S = clAsmSlot;
using R = clAsmRule;

// clang-format off
const std::vector<clAsmForm> kForms = {
    // 0x00-0x7F: RA (bits 1-0) := RA op RB (bits 3-2); RA = RB gives the group's one-register form.
    {"MOVE",    {S::Reg03, S::Reg03},   1, 0x00, 0x00, R::RegPairDiff},
    {"SXT",     {S::Reg03, S::None},    1, 0x00, 0x00, R::RegSame},
    {"AND",     {S::Reg03, S::Reg03},   1, 0x10, 0x00, R::RegPairDiff},
    {"TEST",    {S::Reg03, S::None},    1, 0x10, 0x00, R::RegSame},
    {"XOR",     {S::Reg03, S::Reg03},   1, 0x20, 0x00, R::RegPairDiff},
    {"CLR",     {S::Reg03, S::None},    1, 0x20, 0x00, R::RegSame},
    {"OR",      {S::Reg03, S::Reg03},   1, 0x30, 0x00, R::RegPairDiff},
    {"INV",     {S::Reg03, S::None},    1, 0x30, 0x00, R::RegSame},
    {"ADD",     {S::Reg03, S::Reg03},   1, 0x40, 0x00, R::RegPair},
    {"ADDQ",    {S::Reg03, S::Imm},     1, 0x50, 0x00, R::Quick},
    {"SUB",     {S::Reg03, S::Reg03},   1, 0x60, 0x00, R::RegPairDiff},
    {"NEG",     {S::Reg03, S::None},    1, 0x60, 0x00, R::RegSame},
    {"CMP",     {S::Reg03, S::Reg03},   1, 0x70, 0x00, R::RegPairDiff},
    {"ABS",     {S::Reg03, S::None},    1, 0x70, 0x00, R::RegSame},
    // 0x80-0xBF: loads and stores; bit 3 store, bit 2 byte.
    {"LD.W",    {S::Reg01, S::Ind23},     1, 0x80, 0x00, R::Indirect},
    {"LD.B",    {S::Reg01, S::Ind23},     1, 0x84, 0x00, R::Indirect},
    {"ST.W",    {S::Ind23, S::Reg01},     1, 0x88, 0x00, R::Indirect},
    {"ST.B",    {S::Ind23, S::Reg01},     1, 0x8C, 0x00, R::Indirect},
    {"LD.W",    {S::Reg01, S::PostInc23}, 1, 0x90, 0x00, R::Indirect},
    {"LD.B",    {S::Reg01, S::PostInc23}, 1, 0x94, 0x00, R::Indirect},
    {"ST.W",    {S::PostInc23, S::Reg01}, 1, 0x98, 0x00, R::Indirect},
    {"ST.B",    {S::PostInc23, S::Reg01}, 1, 0x9C, 0x00, R::Indirect},
    {"LD.W",    {S::Reg03, S::Stack},     2, 0xA0, 0x00, R::Stack},
    {"LD.B",    {S::Reg03, S::Stack},     2, 0xA4, 0x00, R::Stack},
    {"ST.W",    {S::Stack, S::Reg03},     2, 0xA8, 0x00, R::Stack},
    {"ST.B",    {S::Stack, S::Reg03},     2, 0xAC, 0x00, R::Stack},
    {"LD.W",    {S::Reg03, S::Address},   3, 0xB0, 0x00, R::Absolute},
    {"LD.B",    {S::Reg03, S::Address},   3, 0xB4, 0x00, R::Absolute},
    {"ST.W",    {S::Address, S::Reg03},   3, 0xB8, 0x00, R::Absolute},
    {"ST.B",    {S::Address, S::Reg03},   3, 0xBC, 0x00, R::Absolute},
    // 0xC0-0xCF: stack and program flow.
    {"POP",     {S::Reg03, S::None},    1, 0xC0, 0x00, R::Reg},
    {"POP",     {S::PS, S::None},       1, 0xC4, 0x00, R::Opcode},
    {"NOP_X",   {S::None, S::None},     1, 0xC5, 0x00, R::Opcode},
    {"RET",     {S::None, S::None},     1, 0xC6, 0x00, R::Opcode},
    {"RETI",    {S::None, S::None},     1, 0xC7, 0x00, R::Opcode},
    {"PUSH",    {S::Reg03, S::None},    1, 0xC8, 0x00, R::Reg},
    {"PUSH",    {S::PS, S::None},       1, 0xCC, 0x00, R::Opcode},
    {"TRAP",    {S::Imm, S::None},      1, 0xCD, 0x00, R::Trap},
    {"TRAP",    {S::None, S::None},     1, 0xCD, 0x00, R::Opcode},
    {"JSR",     {S::IndR0, S::None},    1, 0xCE, 0x00, R::Opcode},
    {"JSR",     {S::Address, S::None},  3, 0xCF, 0x00, R::Jump},
    // 0xD0-0xD7: immediate loads.
    {"LD.W",    {S::Reg03, S::Imm},     3, 0xD0, 0x00, R::ImmWord},
    {"LD.B",    {S::Reg03, S::Imm},     2, 0xD4, 0x00, R::ImmByte},
    // 0xD8-0xDB: shifts. Byte 2: bits 7-6 operation, bit 5 distance in a register, bit 4 negate it
    // (right-hand mnemonic), bit 3 weight form; bits 4-0 an immediate distance -16..15.
    {"LSL",     {S::Reg03, S::Imm},     2, 0xD8, 0x00, R::ShiftImm},
    {"LSL",     {S::Reg03, S::Reg03},   2, 0xD8, 0x20, R::ShiftReg},
    {"LSL.WT",  {S::Reg03, S::Reg03},   2, 0xD8, 0x28, R::ShiftReg},
    {"LSR",     {S::Reg03, S::Reg03},   2, 0xD8, 0x30, R::ShiftReg},
    {"LSR.WT",  {S::Reg03, S::Reg03},   2, 0xD8, 0x38, R::ShiftReg},
    {"ASL",     {S::Reg03, S::Imm},     2, 0xD8, 0x40, R::ShiftImm},
    {"ASL",     {S::Reg03, S::Reg03},   2, 0xD8, 0x60, R::ShiftReg},
    {"ASL.WT",  {S::Reg03, S::Reg03},   2, 0xD8, 0x68, R::ShiftReg},
    {"ASR",     {S::Reg03, S::Reg03},   2, 0xD8, 0x70, R::ShiftReg},
    {"ASR.WT",  {S::Reg03, S::Reg03},   2, 0xD8, 0x78, R::ShiftReg},
    {"ROL",     {S::Reg03, S::Imm},     2, 0xD8, 0x80, R::ShiftImm},
    {"ROL",     {S::Reg03, S::Reg03},   2, 0xD8, 0xA0, R::ShiftReg},
    {"ROL.WT",  {S::Reg03, S::Reg03},   2, 0xD8, 0xA8, R::ShiftReg},
    {"ROR",     {S::Reg03, S::Reg03},   2, 0xD8, 0xB0, R::ShiftReg},
    {"ROR.WT",  {S::Reg03, S::Reg03},   2, 0xD8, 0xB8, R::ShiftReg},
    {"ROXL",    {S::Reg03, S::Imm},     2, 0xD8, 0xC0, R::ShiftImm},
    {"ROXL",    {S::Reg03, S::Reg03},   2, 0xD8, 0xE0, R::ShiftReg},
    {"ROXL.WT", {S::Reg03, S::Reg03},   2, 0xD8, 0xE8, R::ShiftReg},
    {"ROXR",    {S::Reg03, S::Reg03},   2, 0xD8, 0xF0, R::ShiftReg},
    {"ROXR.WT", {S::Reg03, S::Reg03},   2, 0xD8, 0xF8, R::ShiftReg},
    // 0xDC-0xDF: bit operations. Byte 2: bits 7-6 operation, bit 5 bit number in a register.
    {"BTST",    {S::Reg03, S::Imm},     2, 0xDC, 0x00, R::BitImm},
    {"BTST",    {S::Reg03, S::Reg03},   2, 0xDC, 0x20, R::BitReg},
    {"BCHG",    {S::Reg03, S::Imm},     2, 0xDC, 0x40, R::BitImm},
    {"BCHG",    {S::Reg03, S::Reg03},   2, 0xDC, 0x60, R::BitReg},
    {"BCLR",    {S::Reg03, S::Imm},     2, 0xDC, 0x80, R::BitImm},
    {"BCLR",    {S::Reg03, S::Reg03},   2, 0xDC, 0xA0, R::BitReg},
    {"BSET",    {S::Reg03, S::Imm},     2, 0xDC, 0xC0, R::BitImm},
    {"BSET",    {S::Reg03, S::Reg03},   2, 0xDC, 0xE0, R::BitReg},
    // 0xE0-0xEF: conditional branches, condition in bits 3-0.
    {"BUC",     {S::Address, S::None},  2, 0xE0, 0x00, R::Branch},
    {"BUS",     {S::Address, S::None},  2, 0xE1, 0x00, R::Branch},
    {"BHI",     {S::Address, S::None},  2, 0xE2, 0x00, R::Branch},
    {"BLS",     {S::Address, S::None},  2, 0xE3, 0x00, R::Branch},
    {"BCC",     {S::Address, S::None},  2, 0xE4, 0x00, R::Branch},
    {"BCS",     {S::Address, S::None},  2, 0xE5, 0x00, R::Branch},
    {"BNE",     {S::Address, S::None},  2, 0xE6, 0x00, R::Branch},
    {"BEQ",     {S::Address, S::None},  2, 0xE7, 0x00, R::Branch},
    {"BVC",     {S::Address, S::None},  2, 0xE8, 0x00, R::Branch},
    {"BVS",     {S::Address, S::None},  2, 0xE9, 0x00, R::Branch},
    {"BPL",     {S::Address, S::None},  2, 0xEA, 0x00, R::Branch},
    {"BMI",     {S::Address, S::None},  2, 0xEB, 0x00, R::Branch},
    {"BGE",     {S::Address, S::None},  2, 0xEC, 0x00, R::Branch},
    {"BLT",     {S::Address, S::None},  2, 0xED, 0x00, R::Branch},
    {"BGT",     {S::Address, S::None},  2, 0xEE, 0x00, R::Branch},
    {"BLE",     {S::Address, S::None},  2, 0xEF, 0x00, R::Branch},
    // 0xF0-0xFF: SP and PS forms, long arithmetic, extended precision.
    {"MOVE",    {S::R0, S::SP},         1, 0xF0, 0x00, R::Opcode},
    {"MOVE",    {S::SP, S::R0},         1, 0xF1, 0x00, R::Opcode},
    {"JMP",     {S::IndR0, S::None},    1, 0xF2, 0x00, R::Opcode},
    {"JMP",     {S::Address, S::None},  3, 0xF3, 0x00, R::Jump},
    {"AND",     {S::PS, S::Imm},        2, 0xF4, 0x00, R::PsImm},
    {"OR",      {S::PS, S::Imm},        2, 0xF5, 0x00, R::PsImm},
    {"ADD",     {S::SP, S::Imm},        2, 0xF6, 0x00, R::SpImm},
    {"SQRT",    {S::None, S::None},     1, 0xF7, 0x00, R::Opcode},
    {"MULU",    {S::None, S::None},     1, 0xF8, 0x00, R::Opcode},
    {"MULS",    {S::None, S::None},     1, 0xF9, 0x00, R::Opcode},
    {"DIV.U",   {S::None, S::None},     1, 0xFA, 0x00, R::Opcode},
    {"DIV.S",   {S::None, S::None},     1, 0xFB, 0x00, R::Opcode},
    {"ADDX",    {S::R0, S::R1},         1, 0xFC, 0x00, R::Opcode},
    {"SUBX",    {S::R0, S::R1},         1, 0xFD, 0x00, R::Opcode},
    {"NEGX",    {S::R0, S::None},       1, 0xFE, 0x00, R::Opcode},
    {"NOP",     {S::None, S::None},     1, 0xFF, 0x00, R::Opcode},
};
// clang-format on

bool IsRegister(const clAsmOperand& op, int low, int high) {
    // The kind has to be tested as well as the number, because indirect operands use m_reg too: R2
    // and (R2) both carry 2.
    return op.m_kind == clAsmOperandKind::Register && op.m_reg >= low && op.m_reg <= high;
}

// Tests only the shape of an operand: its kind and, where the slot restricts it, its register.
// Values are not looked at, so an immediate that is too large still fits here and is rejected by
// EncodeForm with a message about its range.
bool Fits(clAsmSlot slot, const clAsmOperand& op) {
    // clang-format off
    switch (slot) {
        // An operand never fits an unused slot, so NoFormFits can point at a surplus operand.
        case S::None: return false;
        case S::Reg03: return IsRegister(op, 0, 3);
        case S::Reg01: return IsRegister(op, 0, 1);
        case S::R0: return IsRegister(op, 0, 0);
        case S::R1: return IsRegister(op, 1, 1);
        // SP is register number 4 and PS is 6, outside the 0 to 3 of the data registers; that
        // keeps MOVE R0, SP away from the two-register MOVE row.
        case S::SP: return IsRegister(op, 4, 4);
        case S::PS: return IsRegister(op, 6, 6);
        case S::Imm: return op.m_kind == clAsmOperandKind::Immediate;
        case S::Address: return op.m_kind == clAsmOperandKind::Address;
        // Only R2 and R3 can hold the address, since the opcode has a single bit for the choice.
        case S::Ind23: return op.m_kind == clAsmOperandKind::Indirect && (op.m_reg == 2 || op.m_reg == 3);
        case S::IndR0: return op.m_kind == clAsmOperandKind::Indirect && op.m_reg == 0;
        case S::PostInc23: return op.m_kind == clAsmOperandKind::PostIncrement && (op.m_reg == 2 || op.m_reg == 3);
        case S::Stack: return op.m_kind == clAsmOperandKind::StackRelative;
    }
    // clang-format on
    return false;
}

// Counts the used slots. FindForm and FormSyntax take them to be the first ones, so a row with one
// operand must put it in slot 0 and None in slot 1.
int SlotCount(const clAsmForm& form) {
    return (form.m_slots[0] != S::None) + (form.m_slots[1] != S::None);
}

// The rule matters for Address alone: a branch asks for a target, while the other forms ask for an
// address.
const char* SlotText(clAsmSlot slot, clAsmRule rule) {
    // clang-format off
    switch (slot) {
        case S::None: return "";
        case S::Reg03: return "R0..R3";
        case S::Reg01: return "R0/R1";
        case S::R0: return "R0";
        case S::R1: return "R1";
        case S::SP: return "SP";
        case S::PS: return "PS";
        case S::Imm: return "#value";
        case S::Address: return rule == R::Branch ? "target" : "address";
        case S::Ind23: return "(R2/R3)";
        case S::IndR0: return "(R0)";
        case S::PostInc23: return "(R2/R3++)";
        case S::Stack: return "(SP,offset)";
    }
    // clang-format on
    return "";
}

// How a form is written: "LD.W R0/R1, (R2/R3)".
std::string FormSyntax(const clAsmForm& form) {
    std::string text = form.m_mnemonic;
    for (int i = 0; i < SlotCount(form); ++i) {
        text += i == 0 ? " " : ", ";
        text += SlotText(form.m_slots[i], form.m_rule);
    }
    return text;
}

// The mask limits the output to four digits, so with the prefix and the terminating zero it needs
// 7 of the 8 bytes.
std::string Hex4(long long v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(v & 0xFFFF));
    return text;
}

// Evaluates an operand and checks it against low and high, both inclusive. The check runs on the
// full long long before any byte is cut out, so 0x10000 is reported and does not silently become
// 0x0000. The error points at the expression and starts with rangeText, as in "a bit number is 0
// to 15; 16 is out of range".
long long Value(const clAsmOperand& op, const clAsmExpr::Resolver& resolve, long long low, long long high,
                const std::string& rangeText) {
    const long long v = op.m_expr.Evaluate(resolve);
    if (v < low || v > high)
        throw clAsmLineError{op.m_expr.m_column, rangeText + "; " + std::to_string(v) + " is out of range"};
    return v;
}

long long Address(const clAsmOperand& op, const clAsmExpr::Resolver& resolve) {
    return Value(op, resolve, 0, 0xFFFF, "an address is 0x0000 to 0xFFFF");
}

// The operand that names the data register and the one that names memory, whichever comes first.
const clAsmOperand& RegisterOperand(const std::vector<clAsmOperand>& ops) {
    // Needs two operands, one of them a register, which the load and store rows ensure. LD.W R1,
    // (R2) and ST.W (R2), R1 both give R1 here.
    return ops[0].m_kind == clAsmOperandKind::Register ? ops[0] : ops[1];
}
const clAsmOperand& MemoryOperand(const std::vector<clAsmOperand>& ops) {
    // The mirror of RegisterOperand: both test ops[0], so the two functions always return
    // different operands.
    return ops[0].m_kind == clAsmOperandKind::Register ? ops[1] : ops[0];
}

// Negative values come out in two's complement: -4 gives 0xFC.
uint8_t Low(long long v) {
    return static_cast<uint8_t>(v & 0xFF);
}
// Together with Low this splits a word: 0x1234 gives 0x12 here and 0x34 there, and -2 gives 0xFF
// and 0xFE.
uint8_t High(long long v) {
    return static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The one-register instruction whose byte a two-register form with equal registers would be.
const char* SameRegisterName(uint8_t opcode) {
    // Searches by opcode among the one-register rows: 0x60, the opcode of SUB, finds NEG. Each
    // RegPairDiff row has such a partner in the table, and a new one needs it too, or the message
    // built from this name has a gap.
    for (const clAsmForm& f : kForms)
        if (f.m_rule == R::RegSame && f.m_opcode == opcode) return f.m_mnemonic;
    return "";
}

// Builds the error for a known mnemonic whose operands match no row. Every path ends in a throw,
// which is what lets FindForm finish without a return value. It collects the syntax of all rows of
// the mnemonic and finds how far the operands got in the best of them, then prefers a special
// message for immediate distances over the general one.
[[noreturn]] void NoFormFits(const std::string& mnemonic, const std::vector<clAsmOperand>& ops,
                             int endColumn) {
    std::string shapes;
    bool takesImmediate = false;
    bool isShift = false;
    // The error points at the first operand that no form of the mnemonic accepts.
    size_t best = 0;
    for (const clAsmForm& f : kForms) {
        if (mnemonic != f.m_mnemonic) continue;
        if (!shapes.empty()) shapes += " or ";
        shapes += FormSyntax(f);
        // Looks at the second slot, where the left shifts have their immediate form. The right
        // shifts and the weight forms have none, and that is how they are recognised below.
        takesImmediate = takesImmediate || f.m_slots[1] == S::Imm;
        isShift = isShift || f.m_rule == R::ShiftReg;
        // Counts the leading operands this row accepts. The limit of 2 keeps the index inside
        // m_slots when more operands were written.
        size_t i = 0;
        while (i < ops.size() && i < 2 && Fits(f.m_slots[i], ops[i])) ++i;
        // The furthest match over all rows decides the column. For LD.W R0, R1 the first operand
        // fits and the second does not, so best is 1 and the error points at R1.
        best = std::max(best, i);
    }
    if (isShift && !takesImmediate && ops.size() == 2 && ops[1].m_kind == clAsmOperandKind::Immediate) {
        // This must come before the rewriting below, which replaces the last letter of the
        // mnemonic: LSR.WT would turn into LSR.WL.
        if (mnemonic.find(".WT") != std::string::npos)
            throw clAsmLineError{ops[1].m_column,
                                 "the weight form " + mnemonic + " takes its distance in a register"};
        // The same shift written the way it exists: LSR R1, #4 is LSL R1, #-4.
        const clAsmExpr& distance = ops[1].m_expr;
        // Only a distance that is a single number can be negated in the message. There is no
        // resolver here to evaluate names, so other expressions are shown as "-distance".
        const bool plain = distance.m_terms.size() == 1 && !distance.m_terms[0].m_isName;
        const long long value =
            plain ? (distance.m_terms[0].m_negative ? -1 : 1) * distance.m_terms[0].m_number : 0;
        // The first operand may itself be wrong, and then there is no register name to quote.
        const std::string reg =
            ops[0].m_kind == clAsmOperandKind::Register ? EMU_RegisterNames[ops[0].m_reg] : "Rn";
        // Swaps the final R for L: LSR becomes LSL and ROXR becomes ROXL.
        const std::string left = mnemonic.substr(0, mnemonic.size() - 1) + "L";
        throw clAsmLineError{ops[1].m_column, mnemonic +
                                                  " takes its distance in a register; an immediate distance "
                                                  "goes with " +
                                                  left + ", negative to shift right: " + left + " " + reg +
                                                  ", #" + (plain ? std::to_string(-value) : "-distance")};
    }
    // When best equals the number of operands, those present all fit but one is missing, as in
    // LD.W R0, so the error points at the end of the instruction.
    throw clAsmLineError{best < ops.size() ? ops[best].m_column : endColumn,
                         "operands do not fit " + mnemonic + "; expected " + shapes};
}

}  // namespace

// The comparison is exact, including case and size suffix: LD.W is found, while ld.w and plain LD
// are not.
bool IsMnemonic(const std::string& mnemonic) {
    for (const clAsmForm& f : kForms)
        if (mnemonic == f.m_mnemonic) return true;
    return false;
}

// Returns the first row whose slot count and operand shapes match, or throws through NoFormFits. A
// new row that accepts the same operands as an earlier row of its mnemonic would never be chosen.
// The reference points into the static table, so the caller does not own it.
const clAsmForm& FindForm(const std::string& mnemonic, const std::vector<clAsmOperand>& operands,
                          int endColumn) {
    for (const clAsmForm& f : kForms) {
        // Comparing the counts first keeps the slot index below in range, and it separates TRAP
        // from TRAP #3.
        if (mnemonic != f.m_mnemonic || SlotCount(f) != static_cast<int>(operands.size())) continue;
        bool fits = true;
        for (size_t i = 0; i < operands.size(); ++i) fits = fits && Fits(f.m_slots[i], operands[i]);
        if (fits) return f;
    }
    NoFormFits(mnemonic, operands, endColumn);
}

// Expects the row that FindForm chose for these same operands: the cases index ops and combine
// register numbers without checking them again. The number of bytes returned equals the third
// column of the row. The address is that of the instruction's first byte and matters only for
// branches.
std::vector<uint8_t> EncodeForm(const clAsmForm& form, const std::vector<clAsmOperand>& ops, uint16_t address,
                                const clAsmExpr::Resolver& resolve) {
    const uint8_t op = form.m_opcode;
    switch (form.m_rule) {
        case R::Opcode:
            return {op};
        case R::Reg:
            // The register goes into bits 1-0: PUSH R2 is 0xC8 | 2 = 0xCA.
            return {static_cast<uint8_t>(op | ops[0].m_reg)};
        case R::RegSame:
            // The same number fills both fields: NEG R1 is 0x60 | 1 << 2 | 1 = 0x65. The shift
            // binds tighter than the OR.
            return {static_cast<uint8_t>(op | ops[0].m_reg << 2 | ops[0].m_reg)};
        case R::RegPairDiff:
            // With equal registers the byte would decode as another instruction: SUB R1, R1 would
            // be 0x65, which is NEG R1. ADD has no one-register form in its group, so its row uses
            // RegPair and skips this check.
            if (ops[0].m_reg == ops[1].m_reg) {
                const std::string reg = "R" + std::to_string(ops[0].m_reg);
                throw clAsmLineError{ops[1].m_column, std::string(form.m_mnemonic) +
                                                          " needs two different registers; "
                                                          "the byte of " +
                                                          form.m_mnemonic + " " + reg + ", " + reg + " is " +
                                                          SameRegisterName(op) + " " + reg};
            }
            [[fallthrough]];
        case R::RegPair:
            // The first operand goes into bits 1-0 and the second into bits 3-2: SUB R2, R3 is
            // 0x60 | 0x0C | 0x02 = 0x6E.
            return {static_cast<uint8_t>(op | ops[1].m_reg << 2 | ops[0].m_reg)};
        case R::Indirect: {
            const int data = RegisterOperand(ops).m_reg;
            const int addr = MemoryOperand(ops).m_reg;
            // Bit 1 selects R2 or R3 as 0 or 1 and bit 0 selects R0 or R1, so LD.W R1, (R3) is
            // 0x80 | 2 | 1 = 0x83. Fits has already limited both registers to these pairs; other
            // numbers would spill into the opcode bits.
            return {static_cast<uint8_t>(op | (addr - 2) << 1 | data)};
        }
        case R::Stack: {
            // The offset is unsigned, unlike the byte of ADD SP: LD.B R3 at offset 16 gives A7 10,
            // and a negative offset is an error.
            const long long offset = Value(MemoryOperand(ops), resolve, 0, 255, "a stack offset is 0 to 255");
            return {static_cast<uint8_t>(op | RegisterOperand(ops).m_reg), Low(offset)};
        }
        case R::Absolute: {
            const long long a = Address(MemoryOperand(ops), resolve);
            // The low byte of the address comes first: LD.W R0 from 0x1234 gives B0 34 12.
            return {static_cast<uint8_t>(op | RegisterOperand(ops).m_reg), Low(a), High(a)};
        }
        case R::ImmWord: {
            // The range covers signed and unsigned spellings of a word, so -1 and 0xFFFF both give
            // the bytes FF FF.
            const long long v = Value(ops[1], resolve, -0x8000, 0xFFFF, "a word is -32768 to 65535 (0xFFFF)");
            return {static_cast<uint8_t>(op | ops[0].m_reg), Low(v), High(v)};
        }
        case R::ImmByte:
            return {static_cast<uint8_t>(op | ops[0].m_reg),
                    Low(Value(ops[1], resolve, -0x80, 0xFF, "a byte is -128 to 255 (0xFF)"))};
        case R::PsImm:
            // PS is implied by the opcode, so only the immediate is encoded: AND PS, #0xFE gives
            // F4 FE.
            return {op, Low(Value(ops[1], resolve, -0x80, 0xFF, "a byte is -128 to 255 (0xFF)"))};
        case R::SpImm: {
            const long long v = ops[1].m_expr.Evaluate(resolve);
            // The byte is sign-extended when executed, so 128 would act as -128 and is refused, as
            // is everything up to 0xFF7F. The upper range accepts the form the disassembly prints:
            // 0xFFFC gives the byte FC, the same as -4. Two separate ranges are the reason Value
            // is not used.
            if (!((v >= -0x80 && v <= 0x7F) || (v >= 0xFF80 && v <= 0xFFFF)))
                throw clAsmLineError{ops[1].m_expr.m_column,
                                     "ADD SP adds -128 to +127 (written 0xFF80 to 0xFFFF or 0x00 to 0x7F); " +
                                         std::to_string(v) + " is out of range"};
            return {op, Low(v)};
        }
        case R::Quick: {
            const long long v = ops[1].m_expr.Evaluate(resolve);
            // The position in kQuickAmounts is the code stored in bits 3-2, so the order of that
            // table is part of the encoding. ADDQ R3, #-1 is 0x5F: code 3 above register 3.
            for (int code = 0; code < 4; ++code)
                if (v == kQuickAmounts[code]) return {static_cast<uint8_t>(op | code << 2 | ops[0].m_reg)};
            throw clAsmLineError{ops[1].m_expr.m_column,
                                 "ADDQ adds 2, 1, -2 or -1; " + std::to_string(v) + " is not one of them"};
        }
        case R::ShiftImm: {
            const long long v =
                Value(ops[1], resolve, -16, 15, "a shift distance is -16 to 15 (negative shifts right)");
            // The distance is a five-bit two's complement number. The mask keeps the sign bits of
            // a negative value out of bits 7-5, which hold the operation and the register flag:
            // ASL R1, #-4 gives D9 and 0x40 | 0x1C = 0x5C.
            return {static_cast<uint8_t>(op | ops[0].m_reg), static_cast<uint8_t>(form.m_byte2 | (v & 0x1F))};
        }
        case R::BitImm: {
            const long long v = Value(ops[1], resolve, 0, 15, "a bit number is 0 to 15");
            // No mask is needed, since 0 to 15 stays within bits 3-0: BSET R0, #5 gives DC C5.
            return {static_cast<uint8_t>(op | ops[0].m_reg), static_cast<uint8_t>(form.m_byte2 | v)};
        }
        case R::ShiftReg:
        case R::BitReg:
            // The second byte already has bit 5 set in these rows, and the register that holds the
            // distance or bit number goes into its low bits: LSR R1, R2 gives D9 32.
            return {static_cast<uint8_t>(op | ops[0].m_reg),
                    static_cast<uint8_t>(form.m_byte2 | ops[1].m_reg)};
        case R::Branch: {
            const long long target = Address(ops[0], resolve);
            // The distance counts from the byte after the two-byte branch, so a branch to itself
            // is -2, encoded FE. The casts wrap at 64K: from 0xFFFE to 0x0004 is +4, not -65532.
            const int distance = static_cast<int16_t>(static_cast<uint16_t>(target - (address + 2)));
            // The distance has to fit one signed byte; without the check, Low would cut +128 to
            // 0x80, which means -128.
            if (distance < -128 || distance > 127)
                throw clAsmLineError{ops[0].m_expr.m_column,
                                     "branch target " + Hex4(target) + " is " + std::to_string(distance) +
                                         " bytes away; a branch reaches -128 to +127"};
            return {op, Low(distance)};
        }
        case R::Jump: {
            const long long a = Address(ops[0], resolve);
            // Jumps hold the absolute address and reach all of memory: JMP to 0x1234 gives F3 34
            // 12.
            return {op, Low(a), High(a)};
        }
        case R::Trap:
            // The operand is checked and then dropped, because the opcode has no room for a
            // vector; TRAP and TRAP #3 give the same byte.
            if (ops[0].m_expr.Evaluate(resolve) != 3)
                throw clAsmLineError{ops[0].m_expr.m_column, "TRAP always enters vector 3; write TRAP #3"};
            return {op};
    }
    // Reached only if m_rule holds a value without a case above; a new rule needs its own case, or
    // its rows produce no bytes.
    return {};
}
