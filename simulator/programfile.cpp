#include "simulator/programfile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <istream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_program_image.h"
#include "simulator/machine/cl_recording_host.h"
#include "simulator/machine/hex_loader.h"

namespace {

// How long a load may take before its progress dialog appears.
constexpr auto kQuietTime = std::chrono::milliseconds(500);
// How often the worker looks at the Cancel flag while it waits for input, and the dialog at the worker.
constexpr int kPollMilliseconds = 50;

// What the worker hands back: the image, the loader's messages.
struct clLoadResult {
    clProgramImage m_image;
    std::vector<std::string> m_messages;
    // Where a load that did not reach its end record stopped.
    clHexStop m_stop;
    // A source's text, read whole instead of loaded.
    std::string m_text;
};

// Reads a descriptor for the worker; ends like a file once cancel is set or once it has read more than
// a program can be (a file that grows while it is read), and counts what it read.
class clCancellableInput : public std::streambuf {
public:
    clCancellableInput(int fd, const std::atomic<bool>& cancel, std::atomic<int64_t>& done)
        : m_fd(fd), m_cancel(cancel), m_done(done) {}

protected:
    int_type underflow() override {
        while (!m_cancel && m_done <= kMaxProgramFileSize) {
            pollfd request{m_fd, POLLIN, 0};
            if (poll(&request, 1, kPollMilliseconds) == 0) continue;
            const ssize_t n = read(m_fd, m_buffer, sizeof m_buffer);
            if (n > 0) {
                m_done += n;
                setg(m_buffer, m_buffer, m_buffer + n);
                return traits_type::to_int_type(m_buffer[0]);
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) break;
        }
        return traits_type::eof();
    }

private:
    int m_fd;
    const std::atomic<bool>& m_cancel;
    std::atomic<int64_t>& m_done;
    char m_buffer[65536];
};

bool WaitWithProgress(std::future<clLoadResult>& worker, std::atomic<bool>& cancel,
                      const std::atomic<int64_t>& done, int64_t size, const QString& name, QWidget* parent);

clLoadResult LoadInWorker(int fd, const std::atomic<bool>& cancel, std::atomic<int64_t>& done,
                          bool textOnly) {
    clLoadResult result;
    clRecordingHost host;
    clCancellableInput input(fd, cancel, done);
    std::istream in(&input);
    if (textOnly)
        result.m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    else
        ReadHexImage(in, result.m_image, host, &result.m_stop);
    close(fd);
    result.m_messages = std::move(host.m_messages);
    return result;
}

// The worker on fd, its progress dialog, and the result; null when the user cancelled.
std::optional<clLoadResult> RunWorker(int fd, int64_t size, const QString& name, QWidget* dialogParent,
                                      bool textOnly) {
    std::atomic<bool> cancel{false};
    std::atomic<int64_t> done{0};
    std::future<clLoadResult> worker = std::async(std::launch::async, [fd, &cancel, &done, textOnly] {
        return LoadInWorker(fd, cancel, done, textOnly);
    });
    const bool cancelled = WaitWithProgress(worker, cancel, done, size, name, dialogParent);
    clLoadResult result = worker.get();
    if (cancelled) return std::nullopt;
    return result;
}

// Shows the progress dialog until the worker is done or the user cancels; true when cancelled.
bool WaitWithProgress(std::future<clLoadResult>& worker, std::atomic<bool>& cancel,
                      const std::atomic<int64_t>& done, int64_t size, const QString& name, QWidget* parent) {
    if (worker.wait_for(kQuietTime) == std::future_status::ready) return false;
    QProgressDialog dialog(QStringLiteral("Loading %1...").arg(name), QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("Brontium"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    // Per mille of the expected size; a busy indicator when the size is not known.
    if (size > 0) dialog.setMaximum(1000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (size > 0) dialog.setValue(static_cast<int>(std::min<int64_t>(done * 1000 / size, 999)));
        if (worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready) dialog.accept();
    });
    poll.start(kPollMilliseconds);
    dialog.exec();
    // The Cancel button (or Escape) hides the dialog, which ends exec.
    cancel = dialog.wasCanceled();
    return cancel;
}

}  // namespace

bool LoadProgramStream(int fd, int64_t size, const QString& name, CBrontiumDoc& doc, QWidget* dialogParent) {
    const std::optional<clLoadResult> loaded = RunWorker(fd, size, name, dialogParent, false);
    if (!loaded) return false;
    const clLoadResult& result = *loaded;

    // A load that stopped stores the bytes read before the stop ahead of its messages; a complete one
    // stores them and resets after its messages, and the views hear of the new program from that reset.
    const bool complete = result.m_image.m_complete;
    if (!complete) doc.Load(result.m_image);
    // The message that stopped the load (the last one) names the file and its line beneath its text.
    const QString where =
        complete ? QString() : QString::fromStdString(HexStopText(name.toStdString(), result.m_stop));
    for (size_t i = 0; i < result.m_messages.size(); ++i) {
        const bool last = i + 1 == result.m_messages.size();
        doc.ShowMessage(QString::fromStdString(result.m_messages[i]), last ? where : QString());
    }
    if (complete) doc.Load(result.m_image);
    return complete;
}

// Opens path for a load: a descriptor, or -1 with the reason shown.
static int OpenProgramFile(const QString& path, CBrontiumDoc& doc, int64_t& size) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, freezing the windows.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    QString refusal;
    if (fd < 0 || fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        refusal = QString::fromUtf8(kHexCouldNotOpen);
    } else if (!S_ISREG(st.st_mode)) {
        refusal = QStringLiteral(
                      "%1 is not a regular file (it is a device, a FIFO or a socket), so it cannot be "
                      "loaded.")
                      .arg(path);
    } else if (st.st_size > kMaxProgramFileSize) {
        refusal = QStringLiteral(
                      "%1 is larger than 64 MiB, so it cannot be a program: a whole memory image "
                      "takes about 180 KiB.")
                      .arg(path);
    }
    if (!refusal.isEmpty()) {
        if (fd >= 0) close(fd);
        doc.ShowMessage(refusal.toUtf8().constData());
        return -1;
    }
    size = st.st_size;
    return fd;
}

bool LoadProgramFile(const QString& path, CBrontiumDoc& doc, QWidget* dialogParent) {
    int64_t size = 0;
    const int fd = OpenProgramFile(path, doc, size);
    return fd >= 0 && LoadProgramStream(fd, size, QFileInfo(path).fileName(), doc, dialogParent);
}

bool ReadProgramText(const QString& path, CBrontiumDoc& doc, QWidget* dialogParent, QByteArray& text) {
    int64_t size = 0;
    const int fd = OpenProgramFile(path, doc, size);
    if (fd < 0) return false;
    const std::optional<clLoadResult> read =
        RunWorker(fd, size, QFileInfo(path).fileName(), dialogParent, true);
    if (!read) return false;
    text = QByteArray(read->m_text.data(), qsizetype(read->m_text.size()));
    return true;
}
