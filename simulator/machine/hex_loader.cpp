#include "simulator/machine/hex_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "simulator/machine/cl_host.h"
#include "simulator/machine/cl_simulator.h"
#include "tools/assembler/hex_number.h"

namespace {

// A record is read as text of at most this many characters, its line end not counted. The longest data
// record needs 521, so a longer line is never a record: it is refused as badly formed.
constexpr std::size_t kMaxLineLength = 549;

constexpr int kRecordData = 0;
constexpr int kRecordEnd = 1;

enum class LineResult { kLine, kTooLong, kEnd };

// Reads one line without its line end ("\n", or "\r\n" as on text files of other hosts). Stops reading
// once the line is too long, so an endless line costs bounded memory. NUL and other bytes are kept as
// they are and later refused as non-hexadecimal.
LineResult ReadLine(std::streambuf& in, std::string& line) {
    line.clear();
    int c = in.sbumpc();
    if (c == std::char_traits<char>::eof()) return LineResult::kEnd;
    while (c != std::char_traits<char>::eof() && c != '\n') {
        // One more character than the limit is kept: it may be the CR of a CR LF line end.
        if (line.size() > kMaxLineLength) return LineResult::kTooLong;
        line.push_back(static_cast<char>(c));
        c = in.sbumpc();
    }
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    return line.size() > kMaxLineLength ? LineResult::kTooLong : LineResult::kLine;
}

// The byte written as the two digits at text[pos]; the digits are known to be valid.
int HexByte(std::string_view text, std::size_t pos) {
    return HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1]);
}

// The text after the colon: an even number, at least 10, of hexadecimal digits.
bool IsWellFormed(std::string_view line) {
    if (line.empty() || line[0] != ':') return false;
    const std::string_view text = line.substr(1);
    if (text.size() < 10 || text.size() % 2 != 0) return false;
    for (char c : text) {
        if (HexDigit(c) < 0) return false;
    }
    return true;
}

enum class RecordResult { kNext, kStop, kEnd };

// Stores the bytes of a data record as they are read, then compares its checksum.
RecordResult LoadDataRecord(std::string_view text, const clHexImage& image, clHost& host) {
    const int count = HexByte(text, 0);
    if (text.size() != static_cast<std::size_t>(2 * count + 10)) {
        host.ShowMessage(kHexLengthWrong);
        return RecordResult::kNext;
    }
    const int address = HexByte(text, 2) * 256 + HexByte(text, 4);
    int sum = count + (address >> 8) + (address & 0xFF) + kRecordData;
    for (int i = 0; i < count; ++i) {
        const int byte = HexByte(text, 8 + 2 * i);
        const int at = (address + i) & 0xFFFF;
        image.m_memory[at] = static_cast<uint8_t>(byte);
        if (image.m_written) image.m_written[at] = 1;
        sum += byte;
    }
    const int expected = (0 - sum) & 0xFF;
    if (HexByte(text, 8 + 2 * count) != expected) {
        host.ShowMessage(kHexChecksumMismatch);
        return RecordResult::kStop;
    }
    return RecordResult::kNext;
}

RecordResult LoadRecord(std::string_view line, const clHexImage& image, clHost& host) {
    if (!IsWellFormed(line)) {
        host.ShowMessage(kHexBadlyFormed);
        return RecordResult::kStop;
    }
    const std::string_view text = line.substr(1);
    switch (HexByte(text, 6)) {
        case kRecordData:
            return LoadDataRecord(text, image, host);
        case kRecordEnd:
            // The end record's count, address, data and checksum are not examined.
            return RecordResult::kEnd;
        default:
            host.ShowMessage(kHexTypeNotHandled);
            return RecordResult::kStop;
    }
}

}  // namespace

std::string HexStopText(const std::string& path, const clHexStop& stop) {
    if (stop.m_line <= 0) return {};
    return path + ":" + std::to_string(stop.m_line) +
           (stop.m_endOfFile ? ": the file ends here, before an end record"
                             : ": the load stopped at this line");
}

bool LoadIntelHex(std::istream& in, clSimulator& sim, clHost& host, clHexStop* stop) {
    if (!LoadIntelHexImage(in, clHexImage{sim.m_pMemory}, host, stop)) return false;
    FinishIntelHexLoad(sim, host);
    return true;
}

void FinishIntelHexLoad(clSimulator& sim, clHost& host) {
    // A HEX file names nothing, so the names of an earlier source go with the old program.
    sim.LoadImage({}, {}, host);
}

bool LoadIntelHexImage(std::istream& in, const clHexImage& image, clHost& host, clHexStop* stop) {
    std::streambuf* buffer = in.rdbuf();
    std::string line;
    line.reserve(kMaxLineLength + 2);
    int number = 0;
    const auto stopped = [stop, &number](bool endOfFile) {
        if (stop) *stop = clHexStop{std::max(number, 1), endOfFile};
        return false;
    };
    while (true) {
        const LineResult read = buffer ? ReadLine(*buffer, line) : LineResult::kEnd;
        if (read == LineResult::kEnd) {
            host.ShowMessage(kHexNoEndRecord);
            return stopped(true);
        }
        ++number;
        if (read == LineResult::kTooLong) {
            host.ShowMessage(kHexBadlyFormed);
            return stopped(false);
        }
        switch (LoadRecord(line, image, host)) {
            case RecordResult::kNext:
                break;
            case RecordResult::kStop:
                return stopped(false);
            case RecordResult::kEnd:
                return true;
        }
    }
}

bool LoadIntelHexFile(const std::string& path, clSimulator& sim, clHost& host, clHexStop* stop) {
    std::error_code error;
    std::ifstream in;
    // A directory opens like a file on some systems but has no lines to read.
    if (!std::filesystem::is_directory(path, error)) in.open(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        host.ShowMessage(kHexCouldNotOpen);
        return false;
    }
    return LoadIntelHex(in, sim, host, stop);
}
