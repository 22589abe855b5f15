// Loading an Intel HEX program into a machine's memory.
//
// LoadIntelHexFile opens a file and hands it to LoadIntelHex. Data records (type 0) are stored straight
// into memory as they are read; the end record (type 1) resets the machine, which decodes the new image.
// Every problem is told through host.ShowMessage and stops the load (a data record whose length
// disagrees with its count is only skipped). Both return true when the end record was reached.
// LoadIntelHexImage does the same into a bare memory image and leaves the reset to its caller: a load
// can then run where the machine cannot be touched (another thread) and be applied afterwards.
//
// A load that stops before its end record leaves in memory the bytes of the data records read before the
// one it stopped at, and those of a record whose checksum is wrong (they are stored before it is
// compared); it resets nothing. Given a clHexStop, each load says where it stopped; HexStopText makes the
// runner's second line of the message from it ("prog.hex:3: the load stopped at this line").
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

// Where a load that did not reach its end record stopped.
struct clHexStop {
    // The 1-based line of the record refused, or at the end of the file its last line (1 when it is
    // empty); 0 when nothing was read (the file could not be opened).
    int m_line = 0;
    // The file ended before an end record.
    bool m_endOfFile = false;
};

// "prog.hex:3: the load stopped at this line", or for a file that ended "prog.hex:3: the file ends
// here, before an end record"; empty when stop names no line.
std::string HexStopText(const std::string& path, const clHexStop& stop);

bool LoadIntelHex(std::istream& in, clSimulator& sim, clHost& host, clHexStop* stop = nullptr);

// 64 KiB that a load stores into; m_written, when not null, gets 1 at every address stored.
struct clHexImage {
    uint8_t* m_memory;
    uint8_t* m_written = nullptr;
};

// True when the end record was reached; nothing is reset.
bool LoadIntelHexImage(std::istream& in, const clHexImage& image, clHost& host, clHexStop* stop = nullptr);
// What the end record does to the machine once its image is in memory: the reset, which decodes it.
void FinishIntelHexLoad(clSimulator& sim, clHost& host);

// "Could not open file." when the path cannot be opened for reading or is a directory.
bool LoadIntelHexFile(const std::string& path, clSimulator& sim, clHost& host, clHexStop* stop = nullptr);
