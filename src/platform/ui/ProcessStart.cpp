#include "platform/ui/ProcessStart.h"

#include "platform/save/NativeName.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <endian.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zovek {

namespace {

// The errno of a start that failed, or a report that could not be read whole.
struct RawStart
{
    int err = 0;
    QString lost;
};

// Starts the program detached from raw names, for folders whose names Qt's process class
// cannot pass (it hands arguments on as UTF-8). The grandchild is adopted by init, so nothing
// waits for it; a pipe closed by a successful exec tells whether it started.
RawStart startDetachedRaw(const std::string &folder, const std::vector<std::string> &command,
                          const std::vector<std::string> &environment)
{
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // This program's environment, but for the names given anew, then those.
    std::vector<char *> envp;
    for (char **e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string &n) {
            return entry.substr(0, entry.find('=') + 1) == std::string_view(n).substr(0, n.find('=') + 1);
        });
        if (!replaced)
            envp.push_back(*e);
    }
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {errno, {}};
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return {err, {}};
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild > 0)
            ::_exit(0);
        // A fork that failed is reported as an exec that failed would be.
        int err = errno;
        if (grandchild == 0) {
            // The engine's input is no terminal, so it shows its run in a window of its own even
            // when the front end was started from one.
            const int nothing = ::open("/dev/null", O_RDONLY);
            if (nothing > STDIN_FILENO) {
                ::dup2(nothing, STDIN_FILENO);
                ::close(nothing);
            }
            if (::chdir(folder.c_str()) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            err = errno;
        }
        [[maybe_unused]] const ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const StartReport r = readStartReport(report[0]);
    ::close(report[0]);
    return {r.err, QString::fromStdString(r.lost)};
}

QString errnoWords(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// What the engine file is, by its first bytes: that decides what a failed start means.
struct ProgramFile
{
    enum class Kind { Other, Elf, Script, Windows };
    Kind kind = Kind::Other;
    std::string interpreter; // a script's, as its first line names it
};

ProgramFile programFile(const std::string &exe)
{
    ProgramFile file;
    const int fd = ::open(exe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return file;
    // The system reads no more of a script's first line than this.
    char head[256] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    if (n >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) {
        file.kind = ProgramFile::Kind::Elf;
    } else if (n >= 2 && head[0] == '#' && head[1] == '!') {
        file.kind = ProgramFile::Kind::Script;
        const std::string_view line(head + 2, std::size_t(n - 2));
        const std::size_t from = line.find_first_not_of(" \t");
        if (from != std::string_view::npos) {
            const std::size_t to = line.find_first_of(std::string_view(" \t\n\0", 4), from);
            file.interpreter = std::string(line.substr(from, to == std::string_view::npos ? to : to - from));
        }
    } else if (n >= 0x40 && head[0] == 'M' && head[1] == 'Z') {
        // A Windows program: the DOS header's last field gives where its PE header starts.
        std::uint32_t at = 0;
        std::memcpy(&at, head + 0x3C, sizeof at);
        char pe[4] = {};
        if (::pread(fd, pe, sizeof pe, off_t(le32toh(at))) == 4 && std::memcmp(pe, "PE\0\0", 4) == 0)
            file.kind = ProgramFile::Kind::Windows;
    }
    ::close(fd);
    return file;
}

// Why a script started in folder cannot run its interpreter, as an errno; 0 when it can, or
// when the file is no script.
int interpreterErrno(const ProgramFile &file, const std::string &folder)
{
    if (file.kind != ProgramFile::Kind::Script || file.interpreter.empty())
        return 0;
    const std::string path = file.interpreter[0] == '/' ? file.interpreter : folder + "/" + file.interpreter;
    return ::access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Why a script cannot start for want of its interpreter; empty when that is not why.
QString interpreterTrouble(const ProgramFile &file, const std::string &folder)
{
    const int err = interpreterErrno(file, folder);
    if (err == 0)
        return {};
    const QString which = QStringLiteral("It is a script for the interpreter ") + shownName(file.interpreter);
    if (err == ENOENT || err == ENOTDIR)
        return which + QStringLiteral(", which was not found.");
    return which + QStringLiteral(", which cannot be run: ") + errnoWords(err) + QLatin1Char('.');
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

// Qt says why a start failed as "<call>: <reason>"; the reason is the host's own words.
QString hostWords(const QProcess &process)
{
    const QString said = process.errorString();
    const qsizetype colon = said.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? said : said.mid(colon + 2);
}

// What Qt's failed start of exe in folder was, as an errno, so that both ways of starting give
// the host's words in the user's language (Qt words some errors in English whatever the
// language): permission is asked of the file itself, a script of its interpreter, and a file
// that may be run but is neither a program nor a script is one the system cannot run by
// itself. 0: unknown.
int failedStartErrno(const std::string &exe, const ProgramFile &file, const std::string &folder)
{
    if (::access(exe.c_str(), X_OK) != 0)
        return errno;
    if (file.kind == ProgramFile::Kind::Script)
        return interpreterErrno(file, folder);
    return file.kind == ProgramFile::Kind::Elf ? 0 : ENOEXEC;
}

} // namespace

StartReport readStartReport(int fd)
{
    int err = 0;
    std::size_t have = 0;
    while (have < sizeof err) {
        const ssize_t n = ::read(fd, reinterpret_cast<char *>(&err) + have, sizeof err - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {0, std::string("its start could not be followed: ") + std::strerror(errno)};
        if (n == 0)
            break;
        have += std::size_t(n);
    }
    if (have == 0)
        return {};
    if (have < sizeof err)
        return {0, "its start was reported in part only (" + std::to_string(have) + " of " +
                       std::to_string(sizeof err) + " bytes)"};
    if (err == 0)
        return {0, "its start reported a failure without a cause"};
    return {err, {}};
}

EngineStart startEngine(const QString &appDir, const QString &argument, const QStringList &environment)
{
    std::vector<std::string> nativeEnvironment;
    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment) {
        nativeEnvironment.push_back(nativeName(entry));
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        processEnvironment.insert(entry.left(eq), entry.mid(eq + 1));
    }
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

    const ProgramFile file = programFile(nativeExe);
    // Only a Windows program is one that wine may run; for any other file wine would start and
    // fail out of sight.
    const bool windows = file.kind == ProgramFile::Kind::Windows;
    const QString wine = windows ? QStandardPaths::findExecutable(QStringLiteral("wine")) : QString();
    QString words, wineWords;
    int err = 0;
    if (!qtCanReach(nativeDir) || !qtCanReach(nativeArg)) {
        const RawStart direct = startDetachedRaw(nativeDir, {nativeExe, nativeArg}, nativeEnvironment);
        if (!direct.lost.isEmpty())
            return {EngineStart::Outcome::Unknown, direct.lost};
        if (direct.err == 0)
            return {};
        err = direct.err;
        words = errnoWords(err);
        if (!wine.isEmpty()) {
            const RawStart throughWine =
                startDetachedRaw(nativeDir, {nativeName(wine), nativeExe, nativeArg}, nativeEnvironment);
            if (!throughWine.lost.isEmpty())
                return {EngineStart::Outcome::Unknown, throughWine.lost};
            if (throughWine.err == 0)
                return {};
            wineWords = errnoWords(throughWine.err);
        }
    } else {
        // One argument, never through a shell, so blanks and shell characters in names reach it whole.
        QProcess direct;
        direct.setProgram(exe);
        direct.setArguments({argument});
        direct.setWorkingDirectory(appDir);
        direct.setStandardInputFile(QProcess::nullDevice());
        direct.setProcessEnvironment(processEnvironment);
        if (direct.startDetached())
            return {};
        err = failedStartErrno(nativeExe, file, nativeDir);
        words = err ? errnoWords(err) : hostWords(direct);
        if (!wine.isEmpty()) {
            QProcess throughWine;
            throughWine.setProgram(wine);
            throughWine.setArguments({exe, argument});
            throughWine.setWorkingDirectory(appDir);
            throughWine.setStandardInputFile(QProcess::nullDevice());
            throughWine.setProcessEnvironment(processEnvironment);
            if (throughWine.startDetached())
                return {};
            const std::string nativeWine = nativeName(wine);
            const int wineErr = failedStartErrno(nativeWine, programFile(nativeWine), nativeDir);
            wineWords = wineErr ? errnoWords(wineErr) : hostWords(throughWine);
        }
    }
    // The file's own permission comes first; the system reports a missing interpreter as if the
    // script itself were missing.
    if (::access(nativeExe.c_str(), X_OK) == 0)
        if (const QString trouble = interpreterTrouble(file, nativeDir); !trouble.isEmpty())
            return {EngineStart::Outcome::Failed, trouble};
    QString reason = failureReason(words, err);
    if (windows && wine.isEmpty())
        reason += QStringLiteral("  Windows programs run here through wine, which was not found.");
    else if (windows)
        reason += QStringLiteral("  Through wine it did not start either: ") + wineWords + QLatin1Char('.');
    return {EngineStart::Outcome::Failed, reason};
}

} // namespace zovek
