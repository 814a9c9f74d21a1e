#pragma once

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace zovek {

// Runs a stretch of a test as an ordinary user, since root writes whatever permissions say.
// As root it switches the effective ids to "nobody" and back; as any other user it changes
// nothing. The folders the stretch works in must be handed over with own() first.
class Unprivileged
{
public:
    static constexpr uid_t kUser = 65534;

    // As root, gives path to the stretch's user (a no-op otherwise).
    static void own(const QString &path)
    {
        if (::geteuid() == 0) {
            [[maybe_unused]] int rc = ::chown(path.toLocal8Bit().constData(), kUser, kUser);
        }
    }

    Unprivileged()
    {
        if (::geteuid() != 0)
            return;
        m_switched = ::setegid(kUser) == 0 && ::seteuid(kUser) == 0;
    }
    ~Unprivileged()
    {
        if (m_switched) {
            [[maybe_unused]] int a = ::seteuid(0);
            [[maybe_unused]] int b = ::setegid(0);
        }
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when root could not give up its rights: the caller fails with kRefused, since the
    // stretch would prove nothing as root.
    bool active() const { return ::geteuid() != 0; }
    static constexpr const char *kRefused = "running as root and unable to act as an ordinary user";

private:
    bool m_switched = false;
};

} // namespace zovek
