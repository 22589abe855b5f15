// The decoder, laid out like the opcode map, and the decode coverage report.
#include "model/emulator/disassembler.h"

#include "model/emulator/emu_bit.h"
#include "model/emulator/emu_change_pc.h"
#include "model/emulator/emu_extended.h"
#include "model/emulator/emu_mem_access.h"
#include "model/emulator/emu_misc.h"
#include "model/emulator/emu_shift.h"
#include "model/emulator/emu_simple_dyadic.h"
#include "model/emulator/emu_simple_monadic.h"

namespace {

// Groups 0x0-0x3, 0x6, 0x7: equal register fields select the group's one-register operation.
template <class OneRegister, class TwoRegisters>
clDecode* OneOrTwoRegisters(int byte1) {
    if (EMU_ExtractRA(byte1) == EMU_ExtractRB(byte1)) return new OneRegister(byte1);
    return new TwoRegisters(byte1);
}

// The opcode map: a new object of the class that byte1 (and, where it selects the operation, byte2)
// names; DecodeInstruction hands it over owned.
clDecode* NewInstruction(const uint8_t* memory, uint16_t address) {
    const int byte1 = memory[address];
    const int byte2 = memory[static_cast<uint16_t>(address + 1)];
    const int byte3 = memory[static_cast<uint16_t>(address + 2)];

    switch (byte1 >> 4) {
        // 0x00-0x0F  RA = RB: SXT RA    RA != RB: MOVE RA, RB
        case 0x0:
            return OneOrTwoRegisters<clDecodeSXT, clDecodeMOVER>(byte1);
        // 0x10-0x1F  RA = RB: TEST RA   RA != RB: AND RA, RB
        case 0x1:
            return OneOrTwoRegisters<clDecodeTEST, clDecodeAND>(byte1);
        // 0x20-0x2F  RA = RB: CLR RA    RA != RB: XOR RA, RB
        case 0x2:
            return OneOrTwoRegisters<clDecodeCLR, clDecodeXOR>(byte1);
        // 0x30-0x3F  RA = RB: INV RA    RA != RB: OR RA, RB
        case 0x3:
            return OneOrTwoRegisters<clDecodeINV, clDecodeOR>(byte1);
        // 0x40-0x4F  ADD RA, RB (the registers may be equal)
        case 0x4:
            return new clDecodeADD(byte1);
        // 0x50-0x5F  ADDQ RA, #+2/+1/-2/-1 by bits 3-2
        case 0x5:
            return new clDecodeADDQ(byte1);
        // 0x60-0x6F  RA = RB: NEG RA    RA != RB: SUB RA, RB
        case 0x6:
            return OneOrTwoRegisters<clDecodeNEG, clDecodeSUB>(byte1);
        // 0x70-0x7F  RA = RB: ABS RA    RA != RB: CMP RA, RB
        case 0x7:
            return OneOrTwoRegisters<clDecodeABS, clDecodeCMP>(byte1);
        // 0x80-0x8F  LD/ST (R2/R3)      bit 3 store, bit 2 byte, bit 1 R3/R2, bit 0 R1/R0
        case 0x8:
            return new clDecodeIndirect(byte1);
        // 0x90-0x9F  LD/ST (R2/R3++)    as 0x8x, address register incremented
        case 0x9:
            return new clDecodePostInc(byte1);
        // 0xA0-0xAF  LD/ST (SP,byte2)   bit 3 store, bit 2 byte, register RA
        case 0xA:
            return new clDecodeStackRel(byte1, byte2);
        // 0xB0-0xBF  LD/ST byte3:byte2  bit 3 store, bit 2 byte, register RA
        case 0xB:
            return new clDecodeAbsolute(byte1, byte2, byte3);
        // 0xC0-0xC3 POP RA   0xC4 POP PS    0xC5 NOP_x  0xC6 RET   0xC7 RETI
        // 0xC8-0xCB PUSH RA  0xCC PUSH PS   0xCD TRAP   0xCE JSR (R0)   0xCF JSR byte3:byte2
        case 0xC:
            switch (byte1) {
                case 0xC5:
                    return new clDecodeNOP(byte1);
                case 0xC6:
                    return new clDecodeRET(byte1);
                case 0xC7:
                    return new clDecodeRETI(byte1);
                // NOTE: every trap instruction enters vector 3.
                case 0xCD:
                    return new clDecodeTRAP(byte1, 3);
                case 0xCE:
                    return new clDecodeJSR_R0(byte1);
                case 0xCF:
                    return new clDecodeJSR_ABS(byte1, byte2, byte3);
                default:
                    return new clDecodePushPop(byte1);
            }
        // 0xD0-0xD3 LD.W RA, #byte3:byte2   0xD4-0xD7 LD.B RA, #byte2
        // 0xD8-0xDB shift RA by byte2       0xDC-0xDF bit operation on RA by byte2
        case 0xD:
            if ((byte1 & 0x08) == 0) return new clDecodeImmediate(byte1, byte2, byte3);
            if ((byte1 & 0x04) == 0) return new clDecodeShifter(byte1, byte2);
            return new clDecodeBit(byte1, byte2);
        // 0xE0-0xEF  Bcc by bits 3-0, byte2 signed displacement
        case 0xE:
            return new clDecodeBcc(byte1, byte2, address);
        // 0xF0 MOVE R0, SP  0xF1 MOVE SP, R0  0xF2 JMP (R0)  0xF3 JMP byte3:byte2
        // 0xF4 AND PS  0xF5 OR PS  0xF6 ADD SP  0xF7 SQRT  0xF8 MULU  0xF9 MULS  0xFA DIV.U  0xFB DIV.S
        // 0xFC ADDX  0xFD SUBX  0xFE NEGX  0xFF NOP
        default:
            switch (byte1) {
                case 0xF0:
                case 0xF1:
                    return new clDecodeMOVER(byte1);
                case 0xF2:
                    return new clDecodeJMP_R0(byte1);
                case 0xF3:
                    return new clDecodeJMP_ABS(byte1, byte2, byte3);
                case 0xF4:
                    return new clDecodeANDI_PS(byte1, byte2);
                case 0xF5:
                    return new clDecodeORI_PS(byte1, byte2);
                case 0xF6:
                    return new clDecodeADDI_SP(byte1, byte2);
                case 0xF7:
                    return new clDecodeSqrt(byte1);
                case 0xF8:
                case 0xF9:
                    return new clDecodeMUL(byte1);
                case 0xFA:
                case 0xFB:
                    return new clDecodeDIV(byte1);
                case 0xFC:
                    return new clDecodeADDX(byte1);
                case 0xFD:
                    return new clDecodeSUBX(byte1);
                case 0xFE:
                    return new clDecodeNEGX(byte1);
                default:
                    return new clDecodeNOP(byte1);
            }
    }
}

}  // namespace

std::unique_ptr<clDecode> DecodeInstruction(const uint8_t* memory, uint16_t address) {
    return std::unique_ptr<clDecode>(NewInstruction(memory, address));
}

namespace {

// Decodes the three-byte image at address 0 and writes one report line for it.
void WriteProbe(std::FILE* out, const uint8_t image[3]) {
    const std::unique_ptr<clDecode> decoded = DecodeInstruction(image, 0);
    const int length = decoded->NumBytes();
    for (int i = 0; i < 3; ++i) {
        if (i < length)
            std::fprintf(out, "%02X ", image[i]);
        else
            std::fputs("   ", out);
    }
    char text[100];
    decoded->Disassemble(text, sizeof text);
    std::fprintf(out, ":%2i: %s\n", decoded->NumCycles(), text);
}

// Operand bytes for the shift and bit groups: for each of the four operations, the immediate forms
// 0 to 3 and the register forms of bits 5-0 = 0x3F, 0x20, 0x21, 0x22.
void WriteOperandPass(std::FILE* out, uint8_t image[3]) {
    static const int kOffsets[8] = {0x00, 0x01, 0x02, 0x03, 0x3F, 0x20, 0x21, 0x22};
    for (int k = 0; k < 256; k += 64) {
        for (int offset : kOffsets) {
            image[1] = static_cast<uint8_t>(k + offset);
            WriteProbe(out, image);
        }
    }
}

}  // namespace

void WriteDecodeCoverage(std::FILE* out) {
    std::fputs("Looking at disassembler coverage...\n", out);
    // NOTE: the image is only three bytes; DecodeInstruction reads no further at address 0.
    uint8_t image[3] = {0x00, 0x12, 0x34};

    for (int byte1 = 0x00; byte1 <= 0xFF; ++byte1) {
        image[0] = static_cast<uint8_t>(byte1);
        WriteProbe(out, image);
    }
    std::fputs("\n\n", out);

    image[1] = 0xE0;  // branch displacement -32
    for (int byte1 = 0xE0; byte1 <= 0xEF; ++byte1) {
        image[0] = static_cast<uint8_t>(byte1);
        WriteProbe(out, image);
    }
    std::fputs("\n\n", out);

    image[0] = 0xD8;
    WriteOperandPass(out, image);
    std::fputs("\n\n", out);

    image[0] = 0xDC;
    WriteOperandPass(out, image);
}

void WriteDecodeCoverage() {
    std::FILE* out = std::fopen("decode_coverage.log", "w");
    if (out == nullptr) return;
    WriteDecodeCoverage(out);
    std::fclose(out);
}
