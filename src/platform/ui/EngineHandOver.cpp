#include "platform/ui/EngineHandOver.h"

#include <QStringList>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovek {

namespace {

bool readInt(const QString &text, int &value)
{
    const std::string s = text.trimmed().toStdString();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

} // namespace

QString placeText(const WindowPlace &place)
{
    const QRect &f = place.frame;
    const QMargins &m = place.margins;
    QStringList parts;
    for (int v : {f.left(), f.top(), f.width(), f.height(), m.left(), m.top(), m.right(), m.bottom()})
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

std::optional<WindowPlace> readPlace(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 8)
        return std::nullopt;
    int v[8];
    for (int i = 0; i < 8; ++i)
        if (!readInt(parts[i], v[i]))
            return std::nullopt;
    if (v[2] <= 0 || v[3] <= 0 || v[4] < 0 || v[5] < 0 || v[6] < 0 || v[7] < 0)
        return std::nullopt;
    return WindowPlace{QRect(v[0], v[1], v[2], v[3]), QMargins(v[4], v[5], v[6], v[7])};
}

QRect besideWindow(const QRect &available, const QRect &other, const QSize &preferred, const QSize &minimum)
{
    enum Side { Right, Left, Below, Above };
    const QRect rooms[] = {
        QRect(QPoint(other.right() + 1, available.top()), available.bottomRight()),
        QRect(available.topLeft(), QPoint(other.left() - 1, available.bottom())),
        QRect(QPoint(available.left(), other.bottom() + 1), available.bottomRight()),
        QRect(available.topLeft(), QPoint(available.right(), other.top() - 1)),
    };
    const auto clamp = [](int want, int low, int high) { return std::max(low, std::min(want, high)); };
    QRect best;
    for (int side = Right; side <= Above; ++side) {
        const QRect &room = rooms[side];
        if (room.width() < minimum.width() || room.height() < minimum.height())
            continue;
        const QSize size = preferred.boundedTo(room.size());
        QRect r(QPoint(), size);
        // Level with the other window's top or left edge, as far as the room allows.
        if (side == Right || side == Left) {
            r.moveTop(clamp(other.top(), room.top(), room.bottom() - size.height() + 1));
            r.moveLeft(side == Right ? room.left() : room.right() - size.width() + 1);
        } else {
            r.moveLeft(clamp(other.left(), room.left(), room.right() - size.width() + 1));
            r.moveTop(side == Below ? room.top() : room.bottom() - size.height() + 1);
        }
        if (size == preferred)
            return r;
        if (best.isNull())
            best = r;
    }
    return best;
}

DataFileClaim::DataFileClaim(const std::string &dataFile)
{
    const int fd = ::open(dataFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            // A run that has ended shares its claim; one that goes on does not.
            while ((rc = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
            }
            m_state = rc == 0 ? State::Shown : errno == EWOULDBLOCK ? State::Running : State::Unknown;
        }
        ::close(fd);
        return;
    }
    // A copy above the standard descriptors, which a started program gets anew, and without
    // close-on-exec, so that the program keeps the lock; the lock belongs to the open file, which
    // both copies share.
    m_fd = ::fcntl(fd, F_DUPFD, 3);
    ::close(fd);
    m_state = m_fd >= 0 ? State::Claimed : State::Unknown;
}

DataFileClaim::~DataFileClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DataFileClaim::variable() const
{
    return QString::fromLatin1(kEngineClaim) + QLatin1Char('=') + QString::number(m_fd);
}

namespace {

// The descriptor kEngineClaim names when it is an open ordinary file, else -1: nothing else of
// the program's is touched.
int inheritedClaim()
{
    const char *text = std::getenv(kEngineClaim);
    if (!text)
        return -1;
    int fd = -1;
    const char *end = text + std::strlen(text);
    const auto [at, ec] = std::from_chars(text, end, fd);
    struct stat st{};
    if (ec != std::errc() || at != end || fd < 3 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return fd;
}

} // namespace

void shareInheritedClaim()
{
    if (const int fd = inheritedClaim(); fd >= 0)
        while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
}

void releaseInheritedClaim()
{
    const int fd = inheritedClaim();
    ::unsetenv(kEngineClaim);
    if (fd >= 0)
        ::close(fd);
}

} // namespace zovek
