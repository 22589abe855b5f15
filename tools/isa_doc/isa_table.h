// The instruction-set table: every encoding probed from the model, gathered into rows.
//
// Encodings whose texts have the same shape (same mnemonic and punctuation, registers and numbers
// aside) and the same length form one row. The row's bit pattern names each varying bit after the
// operand it changes (a, b for registers, n for a number, x for a bit the processor ignores), as found
// by flipping the bit and disassembling again; the texts use the same letters.
#pragma once

#include <cstdio>

// Writes the whole Markdown document.
void WriteInstructionSetDocument(std::FILE* out);
