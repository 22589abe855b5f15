// Machine-state files (.brstate): a whole machine saved and read back (docs/state-format.md).
//
//   std::string error;
//   clSavedMachine saved = sim.CaptureState();
//   saved.m_programPath = path;
//   if (!WriteStateFile("stop.brstate", saved, error)) ... error ...
//   clSavedMachine loaded;
//   if (!ReadStateFile("stop.brstate", loaded, error)) ... "stop.brstate: " + error ...
//   host.UpdateAllViews(sim.RestoreState(loaded));
//
// A file is a header (magic, format version, section count, length, CRC-32) followed by tagged,
// length-prefixed sections. DecodeState checks everything (the header, the checksum, every size, count,
// index and kind) into a machine of its own and hands it over only when all of it is right, so a refused
// file leaves the caller's untouched; RestoreState then cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/machine/cl_saved_machine.h"

inline constexpr char kStateMagic[8] = {'B', 'R', 'S', 'T', 'A', 'T', 'E', '\0'};
inline constexpr uint32_t kStateFormatVersion = 1;
inline constexpr std::size_t kStateHeaderSize = 24;
// Far more than a machine of 64 KiB with its trace and symbols takes; a longer file is refused unread.
inline constexpr std::size_t kMaxStateFileSize = std::size_t{64} << 20;
// The extension the desktop program offers and recognises.
inline constexpr const char* kStateFileExtension = ".brstate";

std::string EncodeState(const clSavedMachine& saved);
// Empty when bytes are a state this program reads, then saved holds it; otherwise why not, with saved
// untouched: "it is not a machine-state file", "its checksum does not match: the file is damaged".
std::string DecodeState(std::string_view bytes, clSavedMachine& saved);

// Through WriteFileSafely: a failure leaves the file as it was. error: the system's reason.
bool WriteStateFile(const std::string& path, const clSavedMachine& saved, std::string& error);
// Reads and decodes; false with error ("cannot read the file: No such file or directory", or
// DecodeState's reason) leaves saved untouched.
bool ReadStateFile(const std::string& path, clSavedMachine& saved, std::string& error);

// The messages of a failed write and read, for the runner and the desktop program alike:
// Could not write the machine-state file "stop.brstate": No space left on device.
// Could not open the machine-state file "stop.brstate": its checksum does not match: the file is damaged.
std::string StateWriteMessage(const std::string& path, const std::string& error);
std::string StateReadMessage(const std::string& path, const std::string& error);

// True for a name ending in .brstate, in any case.
bool IsStateFile(std::string_view path);
