// A program file read so that Ctrl+C can stop the reading at any time.
//
// Open never waits for a FIFO's writer; reading waits for input with WaitReadable, so an endless input,
// or a FIFO that no process writes to, ends at the next Ctrl+C as if the file had ended there.
//   clInputFile file;
//   if (!file.Open(path)) ...;
//   std::istream in(&file);
#pragma once

#include <streambuf>
#include <string>

class clInputFile : public std::streambuf {
public:
    clInputFile() = default;
    clInputFile(const clInputFile&) = delete;
    clInputFile& operator=(const clInputFile&) = delete;
    ~clInputFile() override;

    // False when path cannot be opened for reading or is a directory.
    bool Open(const std::string& path);

protected:
    int_type underflow() override;

private:
    int m_fd = -1;
    char m_buffer[65536];
};
