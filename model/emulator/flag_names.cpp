/*
 * Defines the table pairing each one-letter flag name with its PS mask.
 */
#include "model/emulator/flag_names.h"

#include "model/emulator/emu_core.h"

const EMU_FlagName EMU_FlagNames[8] = {{"I", PS_I}, {"N", PS_N}, {"Z", PS_Z}, {"V", PS_V},
                                       {"X", PS_X}, {"C", PS_C}, {"D", PS_D}, {"U", PS_U}};
