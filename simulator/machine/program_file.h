// Program files other than Intel HEX: assembly sources (.s, .asm), assembled in memory and loaded as
// their HEX file would be.
//
//   std::string text;
//   if (!ReadSourceFile(path, text)) ... strerror(errno) ...
//   const std::vector<clAsmError> errors = LoadAssembledSource(text, path, sim, host);
//   for (const clAsmError& e : errors) ... FormatAsmError(path, e) ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assembler/assembler.h"

class clHost;
class clSimulator;

// The largest source read: far more than any program for 64 KiB needs.
inline constexpr size_t kMaxSourceSize = size_t{16} << 20;

// True for a name ending in .s or .asm, in any case.
bool IsAssemblySource(std::string_view path);

// Reads the whole file; on failure returns false with errno set (EFBIG past 16 MiB, far more than any
// program for 64 KiB needs, so that an endless input cannot fill memory).
bool ReadSourceFile(const std::string& path, std::string& text);

// Assembles text, the contents of the file at path. On errors the machine is left exactly as it was and
// the errors are returned. Otherwise the bytes are stored, the machine takes the program's names and
// line map (m_symbols) and is reset, as after a HEX file's end record, and the result is empty.
std::vector<clAsmError> LoadAssembledSource(std::string_view text, const std::string& path, clSimulator& sim,
                                            clHost& host);
