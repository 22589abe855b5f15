/*
 * A stream buffer over a file descriptor that waits for input before each refill. End of file, a
 * read error and a wait that gives up all reach the stream as end of input.
 */
#include "cli/cli_input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_interrupt.h"

clInputFile::~clInputFile() {
    if (m_fd >= 0) close(m_fd);
}

bool clInputFile::Open(const std::string& path) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, deaf to Ctrl+C.
    m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // A directory can be opened read-only, so the type is checked afterwards.
    if (m_fd >= 0 && (fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(m_fd);
        m_fd = -1;
    }
    return m_fd >= 0;
}

clInputFile::int_type clInputFile::underflow() {
    while (WaitReadable(m_fd)) {
        const ssize_t n = read(m_fd, m_buffer, sizeof m_buffer);
        if (n > 0) {
            setg(m_buffer, m_buffer, m_buffer + n);
            return traits_type::to_int_type(m_buffer[0]);
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) break;
    }
    return traits_type::eof();
}
