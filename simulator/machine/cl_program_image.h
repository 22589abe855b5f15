// A program read from a file and ready to load: the bytes it stores and, for a source, its names.
//
// Reading and loading are apart, so that a file can be read where the machine cannot be touched (the
// desktop's loader thread), read once and loaded into many machines (the grader), or refused without
// touching the machine at all:
//   clProgramImage image;
//   ReadHexImage(in, image, host, &stop);                       // messages through host
//   std::vector<clAsmError> errors = AssembleImage(text, path, image);
//   session.Load(image);
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/cl_program_symbols.h"
#include "simulator/machine/hex_loader.h"
#include "tools/assembler/assembler.h"

class clHost;

struct clProgramImage {
    // The runs of bytes the program stores, in address order.
    std::vector<clAsmChunk> m_chunks;
    // The names and line map of a source; empty for a HEX file.
    clProgramSymbols m_symbols;
    // The whole program was read: a HEX file's end record was reached, or a source assembled. A load of
    // an image that is not complete stores its bytes, as a HEX load that stops does, and resets nothing.
    bool m_complete = false;
};

// Reads an Intel HEX file into image, telling each problem through host as the loader does; true when
// the end record was reached. The bytes of the records read before a stop stay in the image.
bool ReadHexImage(std::istream& in, clProgramImage& image, clHost& host, clHexStop* stop = nullptr);

// Assembles text, the contents of the file at path, into image; the errors, none when it is complete.
std::vector<clAsmError> AssembleImage(std::string_view text, const std::string& path, clProgramImage& image);

// The runs of bytes a HEX load stored: memory at every address where written is not 0.
std::vector<clAsmChunk> WrittenChunks(const uint8_t* memory, const uint8_t* written);
