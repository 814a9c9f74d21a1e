#include "platform/ui/Display.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zovek {

namespace {

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

// Whether something listens on the local socket at path; abstract: in the abstract namespace.
bool answers(const std::string &path, bool abstract)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0;
    ::close(fd);
    return ok;
}

// DISPLAY is [host]:number[.screen]; a local one listens on the X socket of its number.
bool x11Answers()
{
    const std::string display = env("DISPLAY");
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return answers(socket, true) || answers(socket, false);
}

bool waylandAnswers()
{
    const std::string name = env("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    if (name[0] == '/')
        return answers(name, false);
    const std::string runtime = env("XDG_RUNTIME_DIR");
    return !runtime.empty() && answers(runtime + "/" + name, false);
}

} // namespace

bool windowsCanBeSeen()
{
    // The first platform of a list, without its options.
    std::string platform = env("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find(';'));
    platform = platform.substr(0, platform.find(':'));
    if (platform == "offscreen" || platform == "minimal" || platform == "minimalegl")
        return false;
    if (platform == "xcb")
        return x11Answers();
    if (platform.rfind("wayland", 0) == 0)
        return waylandAnswers();
    if (!platform.empty())
        return true;
    return x11Answers() || waylandAnswers();
}

} // namespace zovek
