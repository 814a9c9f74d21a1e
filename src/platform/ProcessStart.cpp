#include "platform/ProcessStart.h"

#include "platform/NativeName.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zovek {

namespace {

// Starts the program detached from raw names, for folders whose names Qt's process class
// cannot pass (it hands arguments on as UTF-8). The grandchild is adopted by init, so nothing
// waits for it; a pipe closed by a successful exec tells whether it started.
bool startDetachedRaw(const std::string &folder, const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        if (::fork() == 0) {
            int err = 0;
            if (::chdir(folder.c_str()) != 0)
                err = errno;
            else {
                ::execv(argv[0], argv.data());
                err = errno;
            }
            [[maybe_unused]] const ssize_t n = ::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n = 0;
    do
        n = ::read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    return n == 0;
}

bool isRegularFile(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString startEngine(const QString &appDir, const QString &argument)
{
    const QString exe = appDir + QStringLiteral("VIVERODE.exe");
    const std::string nativeDir = nativeName(appDir), nativeExe = nativeName(exe), nativeArg = nativeName(argument);
    if (!isRegularFile(nativeExe))
        return QStringLiteral("The analysis program ") + exe + QStringLiteral(" was not found.");
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (!qtCanReach(nativeDir) || !qtCanReach(nativeArg)) {
        if (startDetachedRaw(nativeDir, {nativeExe, nativeArg}))
            return {};
        if (!wine.isEmpty() && startDetachedRaw(nativeDir, {nativeName(wine), nativeExe, nativeArg}))
            return {};
        return QStringLiteral("The analysis program ") + exe + QStringLiteral(" could not be started.");
    }
    // One argument, never through a shell, so blanks and shell characters in names reach it whole.
    if (QProcess::startDetached(exe, {argument}, appDir))
        return {};
    if (!wine.isEmpty() && QProcess::startDetached(wine, {exe, argument}, appDir))
        return {};
    return QStringLiteral("The analysis program ") + exe + QStringLiteral(" could not be started.");
}

} // namespace zovek
