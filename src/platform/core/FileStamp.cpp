/*
 * Records and rechecks a file's content fingerprint so a window can tell whether the file changed
 * on disk since it read or saved it. fingerprintOfFile hashes the file in 1 MiB pieces. FileStamp
 * stores a path with a fingerprint and compares later reads against it. Two functions word the
 * questions asked when such a change is found.
 */
#include "FileStamp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace zovek {

namespace {

// The fingerprint of what the file holds now, read a piece at a time so that a large text is
// never held twice; nothing when it is no ordinary file or cannot be read.
std::optional<TextFingerprint> fingerprintOfFile(const std::string &path)
{
    // O_NONBLOCK keeps a FIFO under the name from stalling the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    std::optional<TextFingerprint> print;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        TextHasher hasher;
        std::vector<char> piece(std::size_t(1) << 20);
        for (;;) {
            const ssize_t n = ::read(fd, piece.data(), piece.size());
            if (n < 0 && errno == EINTR)
                continue;
            // A read error leaves print empty, so a half-read file gives no fingerprint.
            if (n < 0)
                break;
            if (n == 0) {
                print = hasher.result();
                break;
            }
            hasher.add(std::string_view(piece.data(), std::size_t(n)));
        }
    }
    ::close(fd);
    return print;
}

} // namespace

FileStamp::FileStamp(std::string path, std::string_view bytes) : m_path(std::move(path)), m_print(fingerprintOf(bytes))
{
}

FileStamp FileStamp::ofFile(const std::string &path)
{
    FileStamp stamp;
    // An unreadable file leaves m_path empty, so the stamp counts as empty and changedOnDisk and
    // sameOnDisk both return false.
    if (const auto print = fingerprintOfFile(path)) {
        stamp.m_path = path;
        stamp.m_print = *print;
    }
    return stamp;
}

bool FileStamp::changedOnDisk(const std::string &path) const
{
    if (m_path.empty() || path != m_path)
        return false;
    const auto now = fingerprintOfFile(path);
    // Unreadable now counts as unchanged, the opposite of sameOnDisk.
    return now && *now != m_print;
}

bool FileStamp::sameOnDisk() const
{
    if (m_path.empty())
        return false;
    const auto now = fingerprintOfFile(m_path);
    return now && *now == m_print;
}

std::string changedOnDiskQuestion(const std::string &file, const std::string &window)
{
    return "File " + file + " has been changed on the disk since the " + window +
           " read or saved it, by another window or program.  Do you want to override it?";
}

std::string unsavedChangesQuestion(const std::string &window, const std::string &file, const std::string &question)
{
    return "The " + window + " holds changes" + (file.empty() ? std::string() : " to " + file) +
           " that are not saved.  " + question;
}

} // namespace zovek
