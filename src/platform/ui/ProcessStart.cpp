#include "platform/ui/ProcessStart.h"

#include "platform/save/NativeName.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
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
// waits for it; a pipe closed by a successful exec tells whether it started. Returns 0 or the
// errno of the failure.
int startDetachedRaw(const std::string &folder, const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return err;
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
    return n == 0 ? 0 : n == sizeof err && err != 0 ? err : ECHILD;
}

// A start that failed: the host's words, then what they mean for this file.
QString failureReason(const QString &hostWords, int err)
{
    QString reason = hostWords + QLatin1Char('.');
    if (err == EACCES || err == EPERM)
        reason += QStringLiteral("  The file may not be run as a program here.");
    else if (err == ENOEXEC)
        reason += QStringLiteral("  The file is no program that this system runs by itself.");
    return reason;
}

QString errnoWords(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Qt says why a start failed as "<call>: <reason>"; the reason is the host's own words.
QString hostWords(const QProcess &process)
{
    const QString said = process.errorString();
    const qsizetype colon = said.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? said : said.mid(colon + 2);
}

// What Qt's failed start was, as an errno, so that both ways of starting give the host's words
// in the user's language: permission is asked of the file itself, and a file that may be run
// but is neither a program nor a script is one the system cannot run by itself. 0: unknown.
int failedStartErrno(const std::string &exe)
{
    if (::access(exe.c_str(), X_OK) != 0)
        return errno;
    char head[4] = {};
    const int fd = ::open(exe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    const bool program = n == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
    const bool script = n >= 2 && head[0] == '#' && head[1] == '!';
    return program || script ? 0 : ENOEXEC;
}

} // namespace

EngineStart startEngine(const QString &appDir, const QString &argument)
{
    const QString exe = appDir + QStringLiteral("VIVERODE.exe");
    const std::string nativeDir = nativeName(appDir), nativeExe = nativeName(exe), nativeArg = nativeName(argument);
    struct stat st{};
    if (::stat(nativeExe.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return {EngineStart::Outcome::Missing, {}};
        return {EngineStart::Outcome::Failed, failureReason(errnoWords(err), err)};
    }
    if (S_ISDIR(st.st_mode))
        return {EngineStart::Outcome::Failed, QStringLiteral("It is a folder, not a program.")};
    if (!S_ISREG(st.st_mode))
        return {EngineStart::Outcome::Failed, QStringLiteral("It is not an ordinary file.")};

    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    QString words, wineWords;
    int err = 0;
    if (!qtCanReach(nativeDir) || !qtCanReach(nativeArg)) {
        err = startDetachedRaw(nativeDir, {nativeExe, nativeArg});
        if (err == 0)
            return {};
        words = errnoWords(err);
        if (!wine.isEmpty()) {
            const int wineErr = startDetachedRaw(nativeDir, {nativeName(wine), nativeExe, nativeArg});
            if (wineErr == 0)
                return {};
            wineWords = errnoWords(wineErr);
        }
    } else {
        // One argument, never through a shell, so blanks and shell characters in names reach it whole.
        QProcess direct;
        direct.setProgram(exe);
        direct.setArguments({argument});
        direct.setWorkingDirectory(appDir);
        if (direct.startDetached())
            return {};
        err = failedStartErrno(nativeExe);
        words = err ? errnoWords(err) : hostWords(direct);
        if (!wine.isEmpty()) {
            QProcess throughWine;
            throughWine.setProgram(wine);
            throughWine.setArguments({exe, argument});
            throughWine.setWorkingDirectory(appDir);
            if (throughWine.startDetached())
                return {};
            wineWords = hostWords(throughWine);
        }
    }
    QString reason = failureReason(words, err);
    if (wine.isEmpty())
        reason += QStringLiteral("  Windows programs run here through wine, which was not found.");
    else
        reason += QStringLiteral("  Through wine it did not start either: ") + wineWords + QLatin1Char('.');
    return {EngineStart::Outcome::Failed, reason};
}

} // namespace zovek
