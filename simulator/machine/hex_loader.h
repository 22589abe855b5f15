// Loading an Intel HEX program into a machine's memory.
//
// LoadIntelHexFile opens a file and hands it to LoadIntelHex. Data records (type 0) are stored straight
// into memory as they are read; the end record (type 1) resets the machine, which decodes the new image.
// Every problem is told through host.ShowMessage and stops the load (a data record whose length
// disagrees with its count is only skipped). Both return true when the end record was reached.
// LoadIntelHexImage does the same into a bare memory image and leaves the reset to its caller: a load
// can then run where the machine cannot be touched (another thread) and be applied afterwards.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

class clHost;

// The loader's messages, each told through host.ShowMessage.
inline constexpr const char* kHexCouldNotOpen = "Could not open file.";
inline constexpr const char* kHexNoEndRecord = "Error in, or end of, file before finding end record.";
inline constexpr const char* kHexBadlyFormed = "Badly formed hex record";
inline constexpr const char* kHexLengthWrong = "Badly formed hex record (length wrong)";
inline constexpr const char* kHexChecksumMismatch = "Checksum mismatch";
inline constexpr const char* kHexTypeNotHandled = "Record type not handled (not 0 or 1)";
class clSimulator;

bool LoadIntelHex(std::istream& in, clSimulator& sim, clHost& host);

// 64 KiB that a load stores into; m_written, when not null, gets 1 at every address stored.
struct clHexImage {
    uint8_t* m_memory;
    uint8_t* m_written = nullptr;
};

// True when the end record was reached; nothing is reset.
bool LoadIntelHexImage(std::istream& in, const clHexImage& image, clHost& host);
// What the end record does to the machine once its image is in memory: the reset, which decodes it.
void FinishIntelHexLoad(clSimulator& sim, clHost& host);

// "Could not open file." when the path cannot be opened for reading or is a directory.
bool LoadIntelHexFile(const std::string& path, clSimulator& sim, clHost& host);
