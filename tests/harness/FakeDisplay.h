#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zovek::testing {

// An X display server's socket in the abstract namespace, listening while it lives: enough for a
// program that asks whether its display answers, though no window could be drawn on it.
class FakeDisplay
{
public:
    explicit FakeDisplay(int number)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path + 1, path.size());
        const auto len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), len) == 0 && ::listen(m_fd, 1) == 0;
    }
    ~FakeDisplay()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FakeDisplay(const FakeDisplay &) = delete;
    FakeDisplay &operator=(const FakeDisplay &) = delete;
    bool ok() const { return m_ok; }

    // The first display from `from` on that nobody else serves, listening; its number in number.
    static std::unique_ptr<FakeDisplay> firstFree(int from, int &number)
    {
        for (number = from; number < from + 100; ++number)
            if (auto d = std::make_unique<FakeDisplay>(number); d->ok())
                return d;
        return nullptr;
    }

private:
    int m_fd = -1;
    bool m_ok = false;
};

} // namespace zovek::testing
