// Executing an instruction whose concrete class is known.
//
// EMU_ExecuteKind(kind, instruction, regs, bus) does what instruction.Execute does and returns
// NumCycles asked afterwards, with kind = instruction.Kind() remembered from the decode. One switch
// replaces the virtual calls of a step, and each class's own operations are called directly, so the
// compiler can inline them; the instruction object stays the only source of the behaviour and cycles.
#pragma once

#include "model/emulator/emu_bit.h"
#include "model/emulator/emu_change_pc.h"
#include "model/emulator/emu_core.h"
#include "model/emulator/emu_extended.h"
#include "model/emulator/emu_mem_access.h"
#include "model/emulator/emu_misc.h"
#include "model/emulator/emu_shift.h"
#include "model/emulator/emu_simple_dyadic.h"
#include "model/emulator/emu_simple_monadic.h"

template <class T>
EMU_HOT_INLINE int EMU_ExecuteAs(clDecode& instruction, clRegisterFile& regs, clMemAccess& bus) {
    T& known = static_cast<T&>(instruction);
    clDecode::ExecuteAs(known, regs, bus);
    return known.NumCycles();
}

EMU_HOT_INLINE int EMU_ExecuteKind(clInstrKind kind, clDecode& instruction, clRegisterFile& regs,
                                   clMemAccess& bus) {
    switch (kind) {
#define EMU_KIND_CASE(name) \
    case clInstrKind::name: \
        return EMU_ExecuteAs<name>(instruction, regs, bus);
        EMU_INSTRUCTION_CLASSES(EMU_KIND_CASE)
#undef EMU_KIND_CASE
        case clInstrKind::Other:
            break;
    }
    return EMU_ExecuteAs<clDecode>(instruction, regs, bus);
}
