#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"
#include "platform/core/RunError.h"
#include "platform/save/SaveFile.h"
#include "platform/core/TextFile.h"
#include "SmallFileSystem.h"
#include "Unprivileged.h"

#include "FuseFolder.h"
#include "platform/core/ErrorText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <sys/acl.h>

using namespace zovek;

namespace {

std::string bytesOf(const QString &path)
{
    std::string bytes;
    readWholeFile(QFile::encodeName(path).toStdString(), bytes);
    return bytes;
}

void put(const QString &path, const std::string &bytes)
{
    QCOMPARE(saveUserFile(QFile::encodeName(path).toStdString(), bytes).number, 0);
}

mode_t modeOf(const QString &path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

FileFault save(const QString &path, const std::string &bytes)
{
    return saveUserFile(QFile::encodeName(path).toStdString(), bytes);
}

// The host's calls as a failing disk, a full quota, a network share or a file system that lacks
// a call makes them behave. Every call is named by what it does in a save (a file's and a
// folder's sync, the three renames, the opens told apart); a rule fails the `after`-th such call
// (counted from 0) and the `times` - 1 after it with err. For a write, err 0 makes it write
// nothing and kShort makes it write half; for a change of permissions, err 0 makes it answer
// success and change nothing.
constexpr int kShort = -1;
struct Rule
{
    QString call;
    int err = EIO;
    int after = 0;
    int times = 1;
};

// What the file system under the save can do, and what the save did on it.
struct Seam
{
    bool swapping = true;  // renames that swap two names or keep one
    bool unnamed = true;  // files without a name
    bool proc = true;  // /proc, that names an open file
    bool links = true;  // a second name on a file
    QList<Rule> rules;
    QStringList calls;  // every call made, in order
    QHash<QString, int> counts;
    mode_t widest = 0;  // the group and other permissions any temporary file ever had
    mode_t widestWriting = 0;  // the same while bytes went in
    time_t later = 0;  // how far the clock runs ahead
    time_t clock = 0;  // where set, the time the clock shows, standing still
    void (*beforeRename)() = nullptr;  // what another program does just before a plain rename
    void (*beforeExchange)() = nullptr;  // what another program does just before two names are swapped
    void (*beforeFolderSync)() = nullptr;  // what another program does while the folder is synced
    mode_t madeAs = 0;  // the permissions the file system gives every new file, whatever is asked
};
Seam g_seam;

bool isFolder(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

bool fails(const char *call)
{
    g_seam.calls << QLatin1String(call);
    const int n = g_seam.counts[QLatin1String(call)]++;
    for (const Rule &rule : std::as_const(g_seam.rules))
        if (rule.call == QLatin1String(call) && n >= rule.after && n < rule.after + rule.times) {
            errno = rule.err;
            return true;
        }
    return false;
}

int lacking(int err)
{
    errno = err;
    return -1;
}

// A failure of a copying library: reported through the context with errno set, as the libraries
// report theirs.
int reported(error_context *errors)
{
    const int err = errno;
    if (errors && errors->error)
        errors->error(errors, "%s", "failing as the test asks");
    errno = err;
    return -1;
}

// Notes the permissions a file of the save holds for others now.
template <typename Result> Result watched(int fd, Result result)
{
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        g_seam.widest |= st.st_mode & 077;
    return result;
}

const char *openKind(const char *name, int flags)
{
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return "unnamed open";
    if (flags & O_PATH)
        return flags & O_DIRECTORY ? "folder open" : "find";
    if (flags & O_DIRECTORY)
        return std::strcmp(name, ".") == 0 ? "listing open" : "folder open";
    if (flags & O_CREAT) {
        if (!(flags & O_EXCL))
            return "create through link";
        return std::strncmp(name, ".zovek-save-", 12) == 0 ? "temporary open" : "placeholder open";
    }
    return std::strncmp(name, ".zovek-save-", 12) == 0 ? "stale open" : "old open";
}

// The calls of seam: the host's, failing as the seam says.
const SaveCalls &seamCalls(const Seam &seam)
{
    g_seam = seam;
    static const SaveCalls calls{
        .openat = [](int folder, const char *name, int flags, mode_t mode) {
            const char *kind = openKind(name, flags);
            if (fails(kind))
                return -1;
            if (!g_seam.unnamed && std::strcmp(kind, "unnamed open") == 0)
                return lacking(EOPNOTSUPP);
            const int fd = SaveCalls::host().openat(folder, name, flags, mode);
            const bool temporary = std::strcmp(kind, "unnamed open") == 0 || std::strcmp(kind, "temporary open") == 0;
            if (fd >= 0 && temporary && g_seam.madeAs)
                ::fchmod(fd, g_seam.madeAs);
            return fd >= 0 && temporary ? watched(fd, fd) : fd;
        },
        .write = [](int fd, const void *bytes, std::size_t n) -> ssize_t {
            if (fails("write")) {
                if (errno == 0)
                    return 0;
                if (errno != kShort)
                    return -1;
                n = (n + 1) / 2;
            }
            struct stat st{};
            if (::fstat(fd, &st) == 0)
                g_seam.widestWriting |= st.st_mode & 077;
            return watched(fd, SaveCalls::host().write(fd, bytes, n));
        },
        .fsync = [](int fd) {
            const bool folder = isFolder(fd);
            if (folder && g_seam.beforeFolderSync)
                std::exchange(g_seam.beforeFolderSync, nullptr)();
            return fails(folder ? "folder sync" : "sync") ? -1 : SaveCalls::host().fsync(fd);
        },
        .close = [](int fd) {
            if (!fails("close"))
                return SaveCalls::host().close(fd);
            const int err = errno;
            SaveCalls::host().close(fd);  // as the kernel does: the descriptor goes, the error stays
            errno = err;
            return -1;
        },
        .renameat2 = [](int from, const char *a, int to, const char *b, unsigned flags) {
            const char *call = flags & RENAME_EXCHANGE ? "exchange" : flags & RENAME_NOREPLACE ? "no-replace rename" : "rename";
            if (fails(call))
                return -1;
            if (!g_seam.swapping && flags != 0)
                return lacking(EINVAL);
            if (flags == 0 && g_seam.beforeRename)
                g_seam.beforeRename();
            if ((flags & RENAME_EXCHANGE) && g_seam.beforeExchange)
                std::exchange(g_seam.beforeExchange, nullptr)();
            return SaveCalls::host().renameat2(from, a, to, b, flags);
        },
        .linkat = [](int from, const char *a, int to, const char *b, int flags) {
            const bool naming = std::strncmp(a, "/proc/self/fd/", 14) == 0;
            if (fails(naming ? "naming link" : "link"))
                return -1;
            if (naming ? !g_seam.proc : !g_seam.links)
                return lacking(naming ? ENOENT : EPERM);
            return SaveCalls::host().linkat(from, a, to, b, flags);
        },
        .unlinkat = [](int folder, const char *name, int flags) {
            return fails("unlink") ? -1 : SaveCalls::host().unlinkat(folder, name, flags);
        },
        .fstat = [](int fd, struct stat *st) { return fails("fstat") ? -1 : SaveCalls::host().fstat(fd, st); },
        .fstatat = [](int folder, const char *name, struct stat *st, int flags) {
            return fails("fstatat") ? -1 : SaveCalls::host().fstatat(folder, name, st, flags);
        },
        .readlinkat = [](int folder, const char *name, char *to, std::size_t size) -> ssize_t {
            const bool proc = std::strncmp(name, "/proc/", 6) == 0;
            if (fails(proc ? "readlink" : "readlink link"))
                return -1;
            if (proc && !g_seam.proc)
                return lacking(ENOENT);
            return SaveCalls::host().readlinkat(folder, name, to, size);
        },
        .faccessat = [](int folder, const char *name, int mode, int flags) {
            const bool proc = std::strcmp(name, "/proc/self/fd") == 0;
            if (fails(proc ? "proc check" : "access"))
                return -1;
            if (proc && !g_seam.proc)
                return lacking(ENOENT);
            return SaveCalls::host().faccessat(folder, name, mode, flags);
        },
        .fchown = [](int fd, uid_t owner, gid_t group) {
            return fails("fchown") ? -1 : watched(fd, SaveCalls::host().fchown(fd, owner, group));
        },
        .fchmod = [](int fd, mode_t mode) {
            if (fails("fchmod"))
                return errno == 0 ? 0 : -1;  // "nothing": a file system that ignores the change
            return watched(fd, SaveCalls::host().fchmod(fd, mode));
        },
        .llistxattr = [](const char *path, char *names, std::size_t size) -> ssize_t {
            return fails("listxattr") ? -1 : SaveCalls::host().llistxattr(path, names, size);
        },
        .lgetxattr = [](const char *path, const char *name, void *value, std::size_t size) -> ssize_t {
            return fails("getxattr") ? -1 : SaveCalls::host().lgetxattr(path, name, value, size);
        },
        .fgetxattr = [](int fd, const char *name, void *value, std::size_t size) -> ssize_t {
            return fails("fgetxattr") ? -1 : SaveCalls::host().fgetxattr(fd, name, value, size);
        },
        .fremovexattr = [](int fd, const char *name) {
            return fails("fremovexattr") ? -1 : watched(fd, SaveCalls::host().fremovexattr(fd, name));
        },
        .permCopy = [](const char *fromPath, int from, const char *toPath, int to, error_context *errors) {
            if (fails("perm copy"))
                return errno == 0 ? 0 : reported(errors);
            return watched(to, SaveCalls::host().permCopy(fromPath, from, toPath, to, errors));
        },
        .attrCopy = [](const char *fromPath, int from, const char *toPath, int to,
                       int (*check)(const char *, error_context *), error_context *errors) {
            if (fails("attr copy"))
                return reported(errors);
            return watched(to, SaveCalls::host().attrCopy(fromPath, from, toPath, to, check, errors));
        },
        .flock = [](int fd, int operation) { return fails("flock") ? -1 : SaveCalls::host().flock(fd, operation); },
        .getdents64 = [](int fd, void *entries, std::size_t size) -> ssize_t {
            return fails("getdents") ? -1 : SaveCalls::host().getdents64(fd, entries, size);
        },
        .time = [](time_t *) -> time_t {
            if (fails("time"))
                return time_t(-1);
            return g_seam.clock ? g_seam.clock : SaveCalls::host().time(nullptr) + g_seam.later;
        },
    };
    return calls;
}

const SaveCalls &failingCalls(const QList<Rule> &rules, bool swapping = true, bool unnamed = true)
{
    Seam seam;
    seam.rules = rules;
    seam.swapping = swapping;
    seam.unnamed = unnamed;
    return seamCalls(seam);
}

// The two kinds of file system a save meets: a local disk's, and a FUSE or network folder's.
struct Kind
{
    const char *name;
    bool modern;  // swapping names and unnamed temporary files
};
constexpr Kind kKinds[] = {{"local", true}, {"FUSE", false}};

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The rules a row gives as "call[#after][*times]:errno, ...".
QList<Rule> rulesOf(const QString &text)
{
    static const QHash<QString, int> numbers{
        {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EINVAL", EINVAL}, {"EXDEV", EXDEV},
        {"EPERM", EPERM},   {"EEXIST", EEXIST}, {"EINTR", EINTR},   {"ENOENT", ENOENT}, {"EACCES", EACCES},
        {"ENOSYS", ENOSYS},
        {"nothing", 0},     {"half", kShort},
    };
    QList<Rule> rules;
    for (const QString &part : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        QString call = part.left(colon);
        Rule rule;
        rule.err = numbers.value(part.mid(colon + 1), EIO);
        if (const qsizetype star = call.indexOf(QLatin1Char('*')); star >= 0) {
            rule.times = call.mid(star + 1).toInt();
            call.truncate(star);
        }
        if (const qsizetype hash = call.indexOf(QLatin1Char('#')); hash >= 0) {
            rule.after = call.mid(hash + 1).toInt();
            call.truncate(hash);
        }
        rule.call = call;
        rules << rule;
    }
    return rules;
}

// What a folder holds after a save of `name`: each entry and whether it holds the old bytes,
// the new ones, the start of them, something else or (for `name`) nothing, temporary names and
// the names of another program's files set aside shown by their pattern.
QString whatIsLeft(const QString &folder, const QString &name, const std::string &oldBytes, const std::string &newBytes)
{
    const auto holds = [&](const QString &path) {
        if (!QFileInfo::exists(path))
            return QStringLiteral("nothing");
        const std::string bytes = bytesOf(path);
        if (bytes == newBytes)
            return QStringLiteral("new");
        if (!oldBytes.empty() && bytes == oldBytes)
            return QStringLiteral("old");
        return newBytes.compare(0, bytes.size(), bytes) == 0 ? QStringLiteral("part") : QStringLiteral("other");
    };
    QStringList said{name + QStringLiteral(": ") + holds(folder + QLatin1Char('/') + name)};
    for (const QString &entry : everythingIn(folder)) {
        if (entry == name)
            continue;
        const QString shown = entry.startsWith(QLatin1String(".zovek-save-")) ? QStringLiteral(".zovek-save-*")
                              : entry.startsWith(name + QStringLiteral(".other-")) ? name + QStringLiteral(".other-*")
                                                                                   : entry;
        said << shown + QStringLiteral(": ") + holds(folder + QLatin1Char('/') + entry);
    }
    return said.join(QStringLiteral("; "));
}

// Where the folder differs from what the fault of a save says it holds; empty where it agrees.
QString faultMismatch(const QString &folder, const QString &name, const std::string &oldBytes, const std::string &newBytes,
                      const FileFault &fault)
{
    const bool atName = !fault || fault.newFileKept;
    QString expected = name + (atName ? QStringLiteral(": new") : fault.savedMeanwhile ? QStringLiteral(": other")
                               : oldBytes.empty() ? QStringLiteral(": nothing") : QStringLiteral(": old"));
    using Copy = FileFault::Copy;
    if (!fault.leftOver.empty()) {
        if (QFileInfo(QString::fromStdString(fault.leftOver)).dir() != QDir(folder))
            return QStringLiteral(" the left copy is elsewhere: ") + QString::fromStdString(fault.leftOver);
        const Copy holds = fault.leftOverHolds;
        // Another program's file is set aside under a name the user sees.
        const bool inSight = QFileInfo(QString::fromStdString(fault.leftOver)).fileName().startsWith(name + ".other-");
        const QString copy = inSight ? name + QStringLiteral(".other-*") : QStringLiteral(".zovek-save-*");
        expected += "; " + copy + ": " + (holds == Copy::OldFile     ? QStringLiteral("old")
                                          : holds == Copy::OtherFile ? QStringLiteral("other")
                                          : holds == Copy::NewFile   ? QStringLiteral("new")
                                                                     : QStringLiteral("part"));
    }
    QString left = whatIsLeft(folder, name, oldBytes, newBytes);
    // A part-written copy may hold every byte: the write went through, its sync or close did not.
    if (fault.leftOverHolds == Copy::PartOfNewFile)
        left.replace(QStringLiteral(".zovek-save-*: new"), QStringLiteral(".zovek-save-*: part"));
    return left == expected ? QString() : QStringLiteral(" the fault says \"%1\", the folder holds \"%2\"").arg(expected, left);
}

struct Owner
{
    uid_t uid;
    gid_t gid;
};

Owner ownerOf(const QString &path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return {st.st_uid, st.st_gid};
}

bool operator==(const Owner &a, const Owner &b)
{
    return a.uid == b.uid && a.gid == b.gid;
}

char *toString(const Owner &owner)
{
    return QTest::toString(QStringLiteral("%1:%2").arg(owner.uid).arg(owner.gid));
}

// The groups of the process, set for a stretch of a test and given back after it.
class Groups
{
public:
    explicit Groups(gid_t only)
    {
        m_groups.resize(std::size_t(std::max(0, ::getgroups(0, nullptr))));
        m_groups.resize(std::size_t(std::max(0, ::getgroups(int(m_groups.size()), m_groups.data()))));
        m_set = ::setgroups(1, &only) == 0;
    }
    ~Groups()
    {
        if (m_set)
            ::setgroups(m_groups.size(), m_groups.data());
    }
    bool set() const { return m_set; }

private:
    std::vector<gid_t> m_groups;
    bool m_set = false;
};

constexpr gid_t kProjectGroup = 4322;

std::string printName(int n)
{
    return "ZOVEK-print-" + std::to_string(n) + ".pdf";
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    // The modes the tables expect for new files are those of the usual mask.
    void initTestCase() { ::umask(022); }
    void replacesAndKeepsOldOnFailure();
    void keepsPermissions();
    void hardLinksKeepTheOldBytes();
    void writesThroughSymbolicLink();
    void refusesWhatIsNotAFile();
    void readOnlyIsRefused_data();
    void readOnlyIsRefused();
    void folderWritableButNotListable();
    void rootKeepsModeAndOwner_data();
    void rootKeepsModeAndOwner();
    void longNamesSave_data();
    void longNamesSave();
    void fullDiskKeepsOldFile();
    void folderNameNotUtf8();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void failingStepLeavesWhatItSays_data();
    void failingStepLeavesWhatItSays();
    void anyFailingCallOrPairOfCalls_data();
    void anyFailingCallOrPairOfCalls();
    void temporaryShowsNoMoreThanTheFile_data();
    void temporaryShowsNoMoreThanTheFile();
    void attributesAndAclKept_data();
    void attributesAndAclKept();
    void linksFollowedByTheKernel();
    void staleTemporariesRemoved_data();
    void staleTemporariesRemoved();
    void ordinaryUserKeepsTheGroup();
    void growingFilePastTheLimit();
    void pendingFileFailingStep_data();
    void pendingFileFailingStep();
    void pendingFileClaimsAFreeName_data();
    void pendingFileClaimsAFreeName();
    void pendingFileLastClaimReplacesNothingThatAppears();
    void pendingFileShowsNothingBeforeItsCommit();
    void anotherCopySavesMeanwhile_data();
    void anotherCopySavesMeanwhile();
    void failedSaveThroughLinkLeavesNoFile();
    void folderAclOpensNoPrivateFile_data();
    void folderAclOpensNoPrivateFile();
    void foldersThatRefusePermissions_data();
    void foldersThatRefusePermissions();
    void printoutNoMoreOpenThanItsText_data();
    void printoutNoMoreOpenThanItsText();
    void saveSaysWhatItLeftAndCouldNotKeep_data();
    void saveSaysWhatItLeftAndCouldNotKeep();
    void fileSystemThatOpensFilesWider();
    void fileUnderTheTemporaryNameStays();
    void anotherProgramsFileSetAside_data();
    void anotherProgramsFileSetAside();
    void folderThatIgnoresOwners_data();
    void folderThatIgnoresOwners();
    void folderThatOpensNewFilesToAll_data();
    void folderThatOpensNewFilesToAll();
    void sharedFolderRefusesOnlyAnothersFile();
    void newFileModelledOnAnother_data();
    void newFileModelledOnAnother();
};

void TestSaveFile::replacesAndKeepsOldOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    put(path, "old\r\n");
    put(path, "new\r\n");
    QCOMPARE(bytesOf(path), std::string("new\r\n"));

    const QString missing = dir.filePath(QStringLiteral("no/such/f.txt"));
    const FileFault fault = save(missing, "new");
    QCOMPARE(fault.number, int(FileNotFound));
    QCOMPARE(fault.file, missing.toStdString());
    QCOMPARE(fault.reason, std::string(std::strerror(ENOENT)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
}

void TestSaveFile::keepsPermissions()
{
    QTemporaryDir dir;
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        const QString path = dir.filePath(QStringLiteral("p%1").arg(mode, 0, 8));
        put(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
        put(path, "new");
        QCOMPARE(bytesOf(path), std::string("new"));
        QCOMPARE(modeOf(path), mode);
    }
}

// A file with other names keeps them, each with the old bytes, and the save says so.
void TestSaveFile::hardLinksKeepTheOldBytes()
{
    for (const Kind &kind : kKinds) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SP1.DAT")), other = dir.filePath(QStringLiteral("COPY.DAT"));
        put(path, "old\r\n");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        const FileFault fault = saveUserFile(QFile::encodeName(path).toStdString(), "new\r\n", failingCalls({}, kind.modern, kind.modern));
        QCOMPARE(fault.number, 0);
        QCOMPARE(fault.notKept, unsigned(LinksNotKept));
        QCOMPARE(bytesOf(path), std::string("new\r\n"));
        QCOMPARE(bytesOf(other), std::string("old\r\n"));
        QCOMPARE(save(path, "again\r\n").notKept, 0u);  // no other name now
    }
}

void TestSaveFile::writesThroughSymbolicLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/DATA.DAT"));
    put(target, "old");
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    // A link to a link, relative, as a user's shortcut folder often is.
    const QString inner = dir.filePath(QStringLiteral("inner.dat"));
    const QString link = dir.filePath(QStringLiteral("LINK.DAT"));
    QVERIFY(QFile::link(QStringLiteral("real/DATA.DAT"), inner));
    QVERIFY(QFile::link(QStringLiteral("inner.dat"), link));

    put(link, "new");
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(inner).isSymLink());
    QCOMPARE(bytesOf(target), std::string("new"));
    QCOMPARE(modeOf(target), mode_t(0600));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"DATA.DAT"});

    // A link whose target does not exist yet creates it.
    const QString dangling = dir.filePath(QStringLiteral("NEW.DAT"));
    QVERIFY(QFile::link(QStringLiteral("real/MADE.DAT"), dangling));
    put(dangling, "made");
    QVERIFY(QFileInfo(dangling).isSymLink());
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("real/MADE.DAT"))), std::string("made"));

    // A loop of links is refused with the host's reason.
    QVERIFY(QFile::link(QStringLiteral("loopB"), dir.filePath(QStringLiteral("loopA"))));
    QVERIFY(QFile::link(QStringLiteral("loopA"), dir.filePath(QStringLiteral("loopB"))));
    const FileFault loop = save(dir.filePath(QStringLiteral("loopA")), "x");
    QVERIFY(loop);
    QCOMPARE(loop.reason, std::string(std::strerror(ELOOP)));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("loopA"))).isSymLink());
}

void TestSaveFile::refusesWhatIsNotAFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("F.DAT")));
    const FileFault folder = save(dir.filePath(QStringLiteral("F.DAT")), "x");
    QVERIFY(folder);
    QCOMPARE(folder.reason, std::string(std::strerror(EISDIR)));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("F.DAT"))).isDir());

    const QString fifo = dir.filePath(QStringLiteral("PIPE.DAT"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const FileFault pipe = save(fifo, "x");
    QVERIFY(pipe);
    QCOMPARE(pipe.reason, std::string("Not an ordinary file"));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

void TestSaveFile::readOnlyIsRefused_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<int>("fileMode"); // 0: no file yet
    QTest::addColumn<bool>("fileToBlame"); // another name in the same folder would do
    QTest::addColumn<bool>("throughLink"); // saved through a link from a folder that may be written
    QTest::newRow("read-only file in a writable folder") << false << 0444 << true << false;
    QTest::newRow("writable file in a read-only folder") << true << 0644 << false << false;
    QTest::newRow("read-only file in a read-only folder") << true << 0444 << false << false;
    QTest::newRow("new file in a read-only folder") << true << 0 << false << false;
    QTest::newRow("link to a writable file in a read-only folder") << true << 0644 << false << true;
}

// A save writes in the file's folder: where that is refused, the folder is named as the cause,
// also behind a link; only a read-only file in a folder that takes files is the file's fault.
void TestSaveFile::readOnlyIsRefused()
{
    QFETCH(bool, folderReadOnly);
    QFETCH(int, fileMode);
    QFETCH(bool, fileToBlame);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
    const QString path = folder + QStringLiteral("/DATA.DAT");
    if (fileMode != 0) {
        put(path, "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        Unprivileged::own(path);
    }
    const QString link = dir.filePath(QStringLiteral("LINK.DAT"));
    if (throughLink)
        QVERIFY(QFile::link(QStringLiteral("work/DATA.DAT"), link));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), folderReadOnly ? 0555 : 0755), 0);
    Unprivileged::own(folder);

    FileFault fault;
    {
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        fault = save(throughLink ? link : path, "new\r\n");
    }
    QCOMPARE(fault.number, int(PermissionDenied));
    QCOMPARE(fault.file, (fileToBlame ? path : folder).toStdString());
    QCOMPARE(fault.reason, std::string(fileToBlame ? "Read-only file" : std::strerror(EACCES)));
    QCOMPARE(fault.readOnlyFile, fileToBlame);
    if (fileMode == 0) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QCOMPARE(bytesOf(path), std::string("old\r\n"));
        QCOMPARE(modeOf(path), mode_t(fileMode));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), fileMode == 0 ? 0 : 1);
}

// A folder that may be entered and written but not listed takes a save; it only cannot be synced.
void TestSaveFile::folderWritableButNotListable()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("drop"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("drop")));
    const QString path = folder + QStringLiteral("/DATA.DAT");
    put(path, "old\r\n");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    Unprivileged::own(path);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0300), 0);
    Unprivileged::own(folder);
    FileFault replaced, made;
    {
        Unprivileged user;
        replaced = save(path, "new\r\n");
        made = save(folder + QStringLiteral("/NEW.DAT"), "made\r\n");
    }
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    QCOMPARE(replaced.number, 0);
    QCOMPARE(made.number, 0);
    // Saved, and said to be saved without its folder on the disk.
    QCOMPARE(replaced.notKept, unsigned(FolderNotSynced));
    QCOMPARE(made.notKept, unsigned(FolderNotSynced));
    QCOMPARE(bytesOf(path), std::string("new\r\n"));
    QCOMPARE(modeOf(path), mode_t(0640));
    QCOMPARE(bytesOf(folder + QStringLiteral("/NEW.DAT")), std::string("made\r\n"));
    QCOMPARE(everythingIn(folder), (QStringList{"DATA.DAT", "NEW.DAT"}));
}

// Root may replace a file that nobody may write; the new file stays read-only and stays its
// owner's, under a short name and under one that needs the stand-in.
void TestSaveFile::rootKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("read-only for all") << 0444 << 8;
    QTest::newRow("owner may only read") << 0400 << 8;
    QTest::newRow("set-group-id kept after the change of owner") << 02640 << 8;
    QTest::newRow("set-group-id on a program kept after the change of owner") << 02750 << 8;
    QTest::newRow("set-user-id on a program kept after the change of owner") << 04755 << 8;
    QTest::newRow("read-only, 255 characters") << 0444 << 255;
}

void TestSaveFile::rootKeepsModeAndOwner()
{
    if (::geteuid() != 0)
        QSKIP("only root may replace a file that nobody may write");
    QFETCH(int, mode);
    QFETCH(int, nameLength);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(nameLength - 4, QLatin1Char('R')) + QStringLiteral(".DAT"));
    put(path, "old\r\n");
    QCOMPARE(::chown(QFile::encodeName(path).constData(), Unprivileged::kUser, Unprivileged::kUser), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    put(path, "new\r\n");
    QCOMPARE(bytesOf(path), std::string("new\r\n"));
    QCOMPARE(modeOf(path), mode_t(mode));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, Unprivileged::kUser);
    QCOMPARE(st.st_gid, gid_t(Unprivileged::kUser));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestSaveFile::longNamesSave_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("248 characters") << 248;
    QTest::newRow("252 characters") << 252;
    QTest::newRow("255 characters, the longest") << 255;
}

void TestSaveFile::longNamesSave()
{
    QFETCH(int, length);
    QTemporaryDir dir;
    const QString name = QString(length - 4, QLatin1Char('L')) + QStringLiteral(".DAT");
    const QString path = dir.filePath(name);
    put(path, "first");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    put(path, "second");
    QCOMPARE(bytesOf(path), std::string("second"));
    QCOMPARE(modeOf(path), mode_t(0640));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestSaveFile::fullDiskKeepsOldFile()
{
    QTemporaryDir dir;
    MOUNT_SMALL_FILE_SYSTEM(disk, dir.path());

    const QString path = dir.filePath(QStringLiteral("DATA.DAT"));
    put(path, "old\r\n");
    const FileFault fault = save(path, std::string(256 * 1024, 'x'));
    QVERIFY(fault);
    QCOMPARE(fault.number, int(DiskFull));
    QCOMPARE(fault.file, path.toStdString());
    QCOMPARE(fault.reason, std::string(std::strerror(ENOSPC)));
    QCOMPARE(bytesOf(path), std::string("old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DATA.DAT"});
}

// A folder named in another encoding takes a save and its replacement, and so does a file so
// named: the names go to the file system as the bytes they are, and nothing else lands anywhere.
void TestSaveFile::folderNameNotUtf8()
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/d\xe9p\xf4t";
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/EX1.DAT";
    QCOMPARE(saveUserFile(path, "old\r\n").number, 0);
    QCOMPARE(::chmod(path.c_str(), 0640), 0);
    QCOMPARE(saveUserFile(path, "new\r\n").number, 0);
    std::string bytes;
    QCOMPARE(readWholeFile(path, bytes), 0);
    QCOMPARE(bytes, std::string("new\r\n"));
    struct stat st{};
    QCOMPARE(::stat(path.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    const std::string latin = folder + "/caf\xe9.DAT";
    QCOMPARE(saveUserFile(latin, "x").number, 0);
    QCOMPARE(readWholeFile(latin, bytes), 0);
    QCOMPARE(bytes, std::string("x"));
    std::vector<std::string> names;
    QCOMPARE(listFiles(folder, "*", names), 0);
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"EX1.DAT", "caf\xe9.DAT"}));
    // QTemporaryDir cannot name what it did not make.
    ::unlink(path.c_str());
    ::unlink(latin.c_str());
    ::rmdir(folder.c_str());
}

void TestSaveFile::namesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("native");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ascii") << QByteArray("/data/SLOPES/") << true;
    QTest::newRow("utf-8") << QByteArray("/donn\xc3\xa9" "es/\xe6\x96\x9c/") << true;
    QTest::newRow("four-byte") << QByteArray("/\xf0\x9f\x8f\x94/") << true;
    QTest::newRow("latin-1") << QByteArray("/donn\xe9" "es/") << false;
    QTest::newRow("cut sequence") << QByteArray("/a\xc3") << false;
    QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf/") << false;
    QTest::newRow("encoded surrogate") << QByteArray("/\xed\xb3\xa9/") << false;
}

void TestSaveFile::namesRoundTrip()
{
    QFETCH(QByteArray, native);
    QFETCH(bool, utf8);
    const std::string bytes = native.toStdString();
    QCOMPARE(qtCanReach(bytes), utf8);
    const QString shown = shownName(bytes);
    QCOMPARE(nativeName(shown), bytes);
    if (utf8)
        QCOMPARE(shown, QString::fromUtf8(native));
    // An overlong slash must never turn into a separator.
    QCOMPARE(shown.count(QLatin1Char('/')), native.count('/'));
}

void TestSaveFile::failingStepLeavesWhatItSays_data()
{
    QTest::addColumn<bool>("modern");  // the file system swaps names and has unnamed files
    QTest::addColumn<QString>("failing");  // call[#after][*times]:errno, ...
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("left");  // what the folder holds afterwards
    QTest::addColumn<int>("mode");  // of the file under its name
    QTest::addColumn<unsigned>("notKept");  // what the result says the file could not keep
    const QString old = QStringLiteral("SP1.DAT: old"), made = QStringLiteral("SP1.DAT: new");
    const QString oldAside = made + QStringLiteral("; .zovek-save-*: old");
    const QString newAside = old + QStringLiteral("; .zovek-save-*: new");
    for (const Kind &kind : kKinds) {
        const bool modern = kind.modern;
        const auto row = [&](const char *what, const char *failing, int number, const QString &left, int mode = 0640,
                             unsigned notKept = 0) {
            QTest::addRow("%s: %s", kind.name, what) << modern << failing << number << left << mode << notKept;
        };
        row("a write finds the disk full", "write:ENOSPC", DiskFull, old);
        row("a write that writes nothing", "write:nothing", DiskNotReady, old);
        row("a write interrupted by a signal", "write:EINTR", 0, made);
        row("every write takes half the bytes", "write*1000:half", 0, made);
        row("the sync fails on a failing disk", "sync:EIO", DiskNotReady, old);
        row("the sync finds the quota full", "sync:EDQUOT", DiskFull, old);
        row("a file system that cannot sync", "sync:EINVAL, folder sync:EINVAL", 0, made);
        // (The first two closes are those of the file's lookup and of the old file read.)
        row("the close reports a late write error", "close#2:EIO", DiskNotReady, old);
        row("the disk fails as the permissions are given", "fchmod:EIO", DiskNotReady, old);
        row("the disk fails as the permissions are copied", "perm copy:EIO", DiskNotReady, old);
        row("the disk fails as the attributes are copied", "attr copy:EIO", DiskNotReady, old);
        row("the disk fails as the ACL is read", "getxattr:EIO, perm copy:EPERM", DiskNotReady, old);
        // A file system that takes no permissions leaves the file as private as it was made.
        row("the file system refuses permissions", "perm copy:ENOSYS, fchmod:ENOSYS", 0, made, 0600, ModeNotKept);
        row("the file system refuses permissions to its user", "perm copy:EPERM, fchmod:EPERM", 0, made, 0600, ModeNotKept);
        row("the file system ignores permissions", "perm copy:nothing, fchmod:nothing", 0, made, 0600, ModeNotKept);
        row("the old file cannot be read", "old open:EACCES", 0, made);
        row("the file cannot be looked up", "find:EIO", DiskNotReady, old);
        row("the folder cannot be opened", "folder open*2:EACCES", PermissionDenied, old);
        row("without /proc", "proc check*9:ENOENT, readlink*9:ENOENT, naming link*9:ENOENT", 0, made);
        if (modern) {
            row("the name of the unnamed file is taken", "naming link:EEXIST", 0, made);
            row("the unnamed file cannot be named", "naming link:ENOSPC", DiskFull, old);
            row("the swap of names fails", "exchange:EXDEV", FileAccessError, old);
            row("the folder sync fails: the old file is put back", "folder sync:EIO", DiskNotReady, old);
            row("the folder sync and the swap back fail", "folder sync:EIO, exchange#1:EIO", DiskNotReady, oldAside);
            row("the old file cannot be removed", "unlink:EIO", 0, oldAside);
            row("the folder sync fails and the new file cannot be removed", "folder sync:EIO, unlink:EIO",
                DiskNotReady, newAside);
        } else {
            row("the temporary name is taken", "temporary open:EEXIST", 0, made);
            row("the rename fails", "rename:EIO", DiskNotReady, old);
            row("the folder sync fails: the new file stays", "folder sync:EIO", DiskNotReady, made);
            row("the sync fails and the temporary cannot be removed", "sync:EIO, unlink:EIO", DiskNotReady, newAside);
            row("a write fails and the temporary cannot be removed", "write:ENOSPC, unlink:EIO", DiskFull,
                old + QStringLiteral("; .zovek-save-*: part"));
        }
    }
}

// A step that fails leaves on the disk what the fault says: the old file byte for byte and mode
// for mode, or, once the new file had its name, the new one; whatever else stays is named. A
// step the file system can do without, or that is tried again, is no failure, and what it cost
// the file is said.
void TestSaveFile::failingStepLeavesWhatItSays()
{
    QFETCH(bool, modern);
    QFETCH(QString, failing);
    QFETCH(int, number);
    QFETCH(QString, left);
    QFETCH(int, mode);
    QFETCH(unsigned, notKept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    const std::string oldBytes = "old\r\n", newBytes(100000, 'n');
    put(path, oldBytes);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const std::string native = QFile::encodeName(path).toStdString();
    const int descriptors = openDescriptors();
    const FileFault fault = saveUserFile(native, newBytes, failingCalls(rulesOf(failing), modern, modern));
    QCOMPARE(fault.number, number);
    QCOMPARE(openDescriptors(), descriptors);
    QCOMPARE(whatIsLeft(dir.path(), QStringLiteral("SP1.DAT"), oldBytes, newBytes), left);
    QCOMPARE(faultMismatch(dir.path(), QStringLiteral("SP1.DAT"), oldBytes, newBytes, fault), QString());
    QCOMPARE(modeOf(path), mode_t(mode));
    if (!fault) {
        QCOMPARE(fault.notKept, notKept);
        if (notKept & ModeNotKept)
            QCOMPARE(std::pair(fault.modeWas, fault.modeNow), std::pair(0640u, unsigned(mode)));
    }
    if (fault) {
        const bool folderNamed = failing.startsWith(QLatin1String("folder open"));
        QCOMPARE(fault.file, folderNamed ? QFile::encodeName(dir.path()).toStdString() : native);
        QCOMPARE(fault.reason, std::string(std::strerror(rulesOf(failing).first().err ? rulesOf(failing).first().err : EIO)));
    }
}

void TestSaveFile::anyFailingCallOrPairOfCalls_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<bool>("existing");
    for (const Kind &kind : kKinds)
        for (bool existing : {true, false})
            QTest::addRow("%s, %s", kind.name, existing ? "replacing a file" : "a new file") << kind.modern << existing;
}

// Every call a save makes, failing, and after it every call that failure leads to, failing as
// well: whatever the save then says is what the disk holds, and no descriptor is left open.
void TestSaveFile::anyFailingCallOrPairOfCalls()
{
    QFETCH(bool, modern);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString name = QStringLiteral("SP1.DAT"), path = dir.filePath(name);
    const std::string native = QFile::encodeName(path).toStdString();
    const std::string oldBytes = existing ? "old\r\n" : "", newBytes(5000, 'n');
    const auto attempt = [&](const QList<Rule> &rules, QStringList *calls) {
        for (const QString &entry : everythingIn(dir.path()))
            QFile::remove(dir.filePath(entry));
        if (existing) {
            put(path, oldBytes);
            ::chmod(native.c_str(), 0640);
        }
        const int descriptors = openDescriptors();
        const FileFault fault = saveUserFile(native, newBytes, failingCalls(rules, modern, modern));
        if (calls)
            *calls = g_seam.calls;
        QString wrong = faultMismatch(dir.path(), name, oldBytes, newBytes, fault);
        if (openDescriptors() != descriptors)
            wrong += QStringLiteral(" a descriptor was left open");
        // Never more than the old file allowed (a group that could not be given gets less).
        const mode_t allowed = existing ? 0640 : 0644;
        if (QFileInfo::exists(path) && ((modeOf(path) & ~allowed) != 0 || (modeOf(path) & 0700) != 0600))
            wrong += QStringLiteral(" mode %1").arg(modeOf(path), 0, 8);
        if (fault && (fault.file.empty() || fault.reason.empty()))
            wrong += QStringLiteral(" the fault names no file or reason");
        return wrong;
    };
    QStringList all;
    QCOMPARE(attempt({}, &all), QString());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Rule first{all[i], EIO, int(all.mid(0, i).count(all[i]))};
        QStringList after;
        const QString wrong = attempt({first}, &after);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 #%2:%3").arg(first.call).arg(first.after).arg(wrong)));
        for (qsizetype j = i + 1; j < after.size(); ++j) {
            const Rule second{after[j], EIO, int(after.mid(0, j).count(after[j]))};
            const QString both = attempt({first, second}, nullptr);
            QVERIFY2(both.isEmpty(), qPrintable(QStringLiteral("%1 #%2, then %3 #%4:%5")
                                                    .arg(first.call).arg(first.after)
                                                    .arg(second.call).arg(second.after).arg(both)));
        }
    }
}

// While the bytes go in, nobody but the owner may open the temporary file, and at no moment may
// anyone open it who may not open the file it replaces.
void TestSaveFile::temporaryShowsNoMoreThanTheFile_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<int>("mode");  // 0: a new file
    for (const Kind &kind : kKinds)
        for (int mode : {0600, 0640, 0604, 0644, 0})
            QTest::addRow("%s, %s", kind.name, mode ? qPrintable(QString::number(mode, 8)) : "new file") << kind.modern << mode;
}

void TestSaveFile::temporaryShowsNoMoreThanTheFile()
{
    QFETCH(bool, modern);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    if (mode) {
        put(path, "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    Seam seam;
    seam.swapping = seam.unnamed = modern;
    QCOMPARE(saveUserFile(QFile::encodeName(path).toStdString(), std::string(200000, 'n'), seamCalls(seam)).number, 0);
    QCOMPARE(g_seam.widestWriting, mode_t(0));
    QCOMPARE(g_seam.widest & ~mode_t(mode ? mode : 0644), mode_t(0));
    QCOMPARE(modeOf(path), mode_t(mode ? mode : 0644));
}

void TestSaveFile::attributesAndAclKept_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("othersFile");  // the old file is another user's: root's rows
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("aclKept");
    QTest::addColumn<bool>("userAttributeKept");
    QTest::addColumn<int>("mode");
    QTest::addColumn<unsigned>("notKept");
    for (const Kind &kind : kKinds) {
        const auto row = [&](const char *what, const char *failing, bool others, int number, bool acl, bool attribute,
                             int mode, unsigned notKept) {
            QTest::addRow("%s: %s", kind.name, what)
                << kind.modern << failing << others << number << acl << attribute << mode << notKept;
        };
        row("all kept", "", false, 0, true, true, 0660, 0);
        row("attributes that cannot be set", "attr copy:EPERM", false, 0, true, false, 0660, AttributesNotKept);
        // The ACL gave the owning group r, and its mask rw: the group keeps r.
        row("an ACL that cannot be set", "perm copy:EPERM", false, 0, false, true, 0640, AclNotKept);
        // What an ACL that cannot be read gave the group is not known: it gets nothing.
        row("an ACL that cannot be read", "getxattr:EACCES, perm copy:EPERM", false, 0, false, true, 0600, AclNotKept);
        row("an old file that cannot be read", "old open:EACCES", false, 0, false, false, 0640,
            AclNotKept | AttributesNotKept);
        // Failures of the disk fail the save, whatever the call: the old file stays as it was.
        row("the disk fails as attributes are copied", "attr copy:EIO", false, DiskNotReady, true, true, 0660, 0);
        row("the disk fails as the ACL is copied", "perm copy:EIO", false, DiskNotReady, true, true, 0660, 0);
        row("the disk fails as the ACL is read", "getxattr:EIO, perm copy:EPERM", false, DiskNotReady, true, true, 0660, 0);
        row("another user's file, saved by root", "", true, 0, true, true, 0660, 0);
        // The group could not be given: it gets what others had.
        row("another user's file whose owner and group cannot be given", "fchown*2:EPERM", true, 0, false, true, 0600,
            OwnerNotKept | GroupNotKept | AclNotKept);
    }
}

// The old file's access ACL and user attributes reach the new file; where they cannot, the
// group gets no more than it had, and the result says what was not kept.
void TestSaveFile::attributesAndAclKept()
{
    QFETCH(bool, modern);
    QFETCH(QString, failing);
    QFETCH(bool, othersFile);
    QFETCH(int, number);
    QFETCH(bool, aclKept);
    QFETCH(bool, userAttributeKept);
    QFETCH(int, mode);
    QFETCH(unsigned, notKept);
    if (othersFile && ::geteuid() != 0)
        QSKIP("only root may give the old file another owner");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    const QByteArray native = QFile::encodeName(path);
    put(path, "old\r\n");
    QCOMPARE(::chmod(native.constData(), 0640), 0);
    if (::setxattr(native.constData(), "user.origin", "survey", 6, 0) != 0)
        QSKIP("the temporary folder's file system keeps no user attributes");
    // owner rw, user 65534 rw, owning group r, mask rw, others nothing
    const auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        QByteArray e(8, '\0');
        qToLittleEndian(tag, e.data());
        qToLittleEndian(perm, e.data() + 2);
        qToLittleEndian(id, e.data() + 4);
        return e;
    };
    QByteArray acl(4, '\0');
    qToLittleEndian(std::uint32_t(2), acl.data());
    acl += entry(0x01, 6, ~0u) + entry(0x02, 6, Unprivileged::kUser) + entry(0x04, 4, ~0u) + entry(0x10, 6, ~0u) +
           entry(0x20, 0, ~0u);
    QCOMPARE(::setxattr(native.constData(), "system.posix_acl_access", acl.constData(), std::size_t(acl.size()), 0), 0);
    QCOMPARE(modeOf(path), mode_t(0660));  // the mask shows as the group's
    if (othersFile)
        QCOMPARE(::chown(native.constData(), Unprivileged::kUser, Unprivileged::kUser), 0);
    const auto attribute = [&](const char *name) {
        QByteArray value(256, '\0');
        const ssize_t n = ::getxattr(native.constData(), name, value.data(), std::size_t(value.size()));
        return n < 0 ? QByteArray() : value.left(n);
    };
    const QByteArray aclBefore = attribute("system.posix_acl_access");

    const FileFault fault = saveUserFile(native.toStdString(), "new\r\n", failingCalls(rulesOf(failing), modern, modern));
    QCOMPARE(fault.number, number);
    QCOMPARE(bytesOf(path), std::string(number ? "old\r\n" : "new\r\n"));
    QCOMPARE(modeOf(path), mode_t(mode));
    QCOMPARE(attribute("system.posix_acl_access"), aclKept ? aclBefore : QByteArray());
    QCOMPARE(attribute("user.origin"), userAttributeKept ? QByteArray("survey") : QByteArray());
    QCOMPARE(fault.notKept, notKept);
    struct stat st{};
    QCOMPARE(::stat(native.constData(), &st), 0);
    QCOMPARE(st.st_uid, othersFile && !(notKept & OwnerNotKept) ? Unprivileged::kUser : ::geteuid());
}

// Links are followed as the kernel follows them, so its protections hold: a mount that follows
// none refuses the save, and, where the host protects links in shared folders, a stranger's
// link there is not followed. The name a save writes is the one the kernel reaches.
void TestSaveFile::linksFollowedByTheKernel()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.filePath(QStringLiteral("real/DATA.DAT")), link = dir.filePath(QStringLiteral("LINK.DAT"));
    put(real, "precious");
    QVERIFY(QFile::link(QStringLiteral("real/DATA.DAT"), link));
    const auto savedAs = [](const QString &p) { return QString::fromStdString(fileSavedAs(QFile::encodeName(p).toStdString())); };
    QCOMPARE(savedAs(link), real);
    QCOMPARE(savedAs(real), real);
    // A name reached through a linked folder is still the name the user knows.
    QVERIFY(QFile::link(QStringLiteral("real"), dir.filePath(QStringLiteral("linked"))));
    QCOMPARE(savedAs(dir.filePath(QStringLiteral("linked/DATA.DAT"))), dir.filePath(QStringLiteral("linked/DATA.DAT")));
    QCOMPARE(savedAs(dir.filePath(QStringLiteral("NONE.DAT"))), dir.filePath(QStringLiteral("NONE.DAT")));

    if (::geteuid() != 0)
        QSKIP("mounting a file system that follows no links needs root");
    const QString closed = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("closed")));
    QCOMPARE(::mount("tmpfs", QFile::encodeName(closed).constData(), "tmpfs", MS_NOSYMFOLLOW, "size=64k"), 0);
    const QString trap = closed + QStringLiteral("/SP1.DAT");
    QVERIFY(QFile::link(real, trap));
    const FileFault refused = save(trap, "overwritten");
    QCOMPARE(fileSavedAs(QFile::encodeName(trap).toStdString()), QFile::encodeName(trap).toStdString());
    ::umount2(QFile::encodeName(closed).constData(), MNT_DETACH);
    QCOMPARE(refused.hostError, ELOOP);
    QCOMPARE(bytesOf(real), std::string("precious"));

    std::string protection;
    readWholeFile("/proc/sys/fs/protected_symlinks", protection);
    if (protection.rfind('1', 0) != 0)
        QSKIP("this host does not protect links in shared folders (fs.protected_symlinks is not 1)");
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString planted = shared + QStringLiteral("/SP1.DAT");
    QVERIFY(QFile::link(real, planted));
    QCOMPARE(::lchown(QFile::encodeName(planted).constData(), Unprivileged::kUser, Unprivileged::kUser), 0);
    QCOMPARE(save(planted, "overwritten").hostError, EACCES);
    QCOMPARE(bytesOf(real), std::string("precious"));
}

void TestSaveFile::staleTemporariesRemoved_data()
{
    QTest::addColumn<QString>("planted");  // what the folder holds besides SP1.DAT
    QTest::addColumn<int>("hours");  // how old it is when the next save comes
    QTest::addColumn<bool>("removed");
    QTest::newRow("a copy a killed save left, a day old") << "left" << 25 << true;
    QTest::newRow("the same, an hour old") << "left" << 1 << false;
    QTest::newRow("the same, not quite a day old") << "left" << 23 << false;
    QTest::newRow("the same, held by another program") << "held" << 25 << false;
    QTest::newRow("the same, another user's") << "another user's" << 25 << false;
    QTest::newRow("a folder of such a name") << "folder" << 25 << false;
    QTest::newRow("a user's file of the old pattern") << ".zovek-save-abcdefabcdef" << 25 << false;
    QTest::newRow("a user's file of the pattern, not of this program's making")
        << ".zovek-save-0123456789abcdef01234567" << 25 << false;
}

// A temporary file a killed program left goes with the next save in its folder once it is a day
// old, unless a program holds it, it is another user's, or the program did not make it.
void TestSaveFile::staleTemporariesRemoved()
{
    QFETCH(QString, planted);
    QFETCH(int, hours);
    QFETCH(bool, removed);
    if (planted == "another user's" && ::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QTemporaryDir dir;
    // What a save whose process ended before its clean-up leaves: a temporary whose removal failed.
    const QString other = dir.filePath(QStringLiteral("SP2.DAT"));
    const FileFault left = saveUserFile(QFile::encodeName(other).toStdString(), "new", failingCalls(rulesOf("sync:EIO, unlink:EIO"), false, false));
    QVERIFY(!left.leftOver.empty());
    QString name = QFileInfo(QString::fromStdString(left.leftOver)).fileName();
    const QString copy = dir.filePath(name);
    int holder = -1;
    if (planted == "held") {
        holder = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
    } else if (planted == "another user's") {
        QCOMPARE(::chown(QFile::encodeName(copy).constData(), Unprivileged::kUser, Unprivileged::kUser), 0);
    } else if (planted == "folder") {
        QVERIFY(QFile::remove(copy));
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (planted != "left") {
        QVERIFY(QFile::rename(copy, dir.filePath(planted)));
        name = planted;
    }
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    for (const Kind &kind : kKinds) {
        Seam seam;
        seam.swapping = seam.unnamed = kind.modern;
        seam.later = time_t(hours) * 3600;
        QCOMPARE(saveUserFile(QFile::encodeName(path).toStdString(), "fresh", seamCalls(seam)).number, 0);
    }
    if (holder >= 0)
        ::close(holder);
    const QStringList expected = removed ? QStringList{QStringLiteral("SP1.DAT")} : QStringList{name, QStringLiteral("SP1.DAT")};
    QCOMPARE(everythingIn(dir.path()), expected);
}

// An ordinary user who may write a file of someone else's keeps its group on the new file where
// the user belongs to that group, though the owner becomes the user.
void TestSaveFile::ordinaryUserKeepsTheGroup()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give a file to another owner and the user another group");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString path = folder + QStringLiteral("/DATA.DAT");
    put(path, "old\r\n");
    // Someone else's file in a group the user below belongs to besides the user's own.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 4321, kProjectGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    FileFault fault;
    {
        const Groups member(kProjectGroup);
        QVERIFY(member.set());
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        fault = save(path, "new\r\n");
    }
    QCOMPARE(fault.number, 0);
    QCOMPARE(bytesOf(path), std::string("new\r\n"));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, Unprivileged::kUser);
    QCOMPARE(st.st_gid, kProjectGroup);
    QCOMPARE(st.st_mode & 07777, mode_t(0666));
}

// A file whose size says one thing while more comes as it is read (a file still being written,
// or one of the kernel's, which say 0) is read on to the limit and refused past it.
void TestSaveFile::growingFilePastTheLimit()
{
    const std::string status = "/proc/self/status";
    std::string whole;
    QCOMPARE(readUserFile(status, whole, kMaxReadBytes).number, 0);
    QVERIFY(whole.size() > 100);
    QVERIFY(whole.find("Name:") == 0);
    std::string part = "left over";
    const FileFault fault = readUserFile(status, part, 100);
    QCOMPARE(fault.number, int(FileAccessError));
    QCOMPARE(fault.reason, std::string(std::strerror(EFBIG)));
    QVERIFY(part.empty());
}

void TestSaveFile::pendingFileFailingStep_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("outcome");  // made, none, or kept: whole under its name, its folder not on the disk
    for (const Kind &kind : kKinds) {
        const auto row = [&](const char *what, const char *failing, const char *outcome) {
            QTest::addRow("%s: %s", kind.name, what) << kind.modern << failing << outcome;
        };
        row("a write finds the disk full", "write:ENOSPC", "none");
        row("the sync fails", "sync:EIO", "none");
        row("the close fails", "close:EIO", "none");
        row("the permissions cannot be given", "fchmod:EIO", "none");
        row("a file system that takes no permissions", "fchmod:ENOSYS", "made");
        row("the folder cannot be synced", "folder sync:EIO", "none");
        // (Where the file got its name as a second one, the first unlink is the temporary name's.)
        row("the folder sync fails and the file cannot be removed",
            kind.modern ? "folder sync:EIO, unlink:EIO" : "folder sync:EIO, unlink#1:EIO", "kept");
        row("the rename that keeps a name fails", "no-replace rename:EIO", "none");
        row("without a rename that keeps a name", "no-replace rename:EINVAL", "made");
        row("the second name fails", "no-replace rename:EINVAL, link:EIO", "none");
        row("the temporary cannot be removed after its second name", "no-replace rename:EINVAL, unlink:EIO", "made");
        row("with neither rename nor link", "no-replace rename:EINVAL, link:EPERM", "made");
        row("with neither, the rename onto the placeholder fails", "no-replace rename:EINVAL, link:EPERM, rename:EIO", "none");
        row("with neither, the folder sync fails", "no-replace rename:EINVAL, link:EPERM, folder sync:EIO", "none");
    }
}

// A printout's file fails as a saved one does, and leaves nothing but what the fault names: no
// file under any name, or, where it could not be removed again, the whole file under its name.
void TestSaveFile::pendingFileFailingStep()
{
    QFETCH(bool, modern);
    QFETCH(QString, failing);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    FileFault fault;
    std::string path;
    const int descriptors = openDescriptors();
    {
        PendingFile file(folder, printName, failingCalls(rulesOf(failing), modern, modern));
        QCOMPARE(file.begin().number, 0);
        for (int i = 0; i < 40 && !fault; ++i)
            fault = file.append(std::string(4096, char('a' + i % 26)));
        if (!fault)
            fault = file.commit();
        path = file.path();
    }
    QCOMPARE(openDescriptors(), descriptors);
    QStringList left = everythingIn(dir.path());
    if (!fault.leftOver.empty())
        QVERIFY(left.removeOne(QFileInfo(QString::fromStdString(fault.leftOver)).fileName()));
    QCOMPARE(fault.newFileKept, outcome == "kept");
    if (outcome == "none") {
        QVERIFY(fault);
        QCOMPARE(fault.reason, std::string(std::strerror(rulesOf(failing).last().err)));
        QVERIFY(path.empty());
        QCOMPARE(left, QStringList());
        return;
    }
    QCOMPARE(bool(fault), outcome == "kept");
    QCOMPARE(path, folder + "/ZOVEK-print-1.pdf");
    QCOMPARE(left, QStringList{"ZOVEK-print-1.pdf"});
    QCOMPARE(bytesOf(QString::fromStdString(path)).size(), std::size_t(40 * 4096));
    QCOMPARE(modeOf(QString::fromStdString(path)), mode_t(failing.startsWith(QLatin1String("fchmod")) ? 0600 : 0644));
}

void TestSaveFile::pendingFileClaimsAFreeName_data()
{
    QTest::addColumn<QString>("before");  // what holds ZOVEK-print-1.pdf when the file is begun
    QTest::addColumn<QString>("meanwhile");  // what takes it between the begin and the commit
    QTest::addColumn<QString>("without");  // a call the file system lacks
    QTest::newRow("a free folder") << "" << "" << "";
    QTest::newRow("a file") << "file" << "" << "";
    QTest::newRow("a link to nowhere") << "dangling link" << "" << "";
    QTest::newRow("a link to a file elsewhere") << "link" << "" << "";
    QTest::newRow("a folder") << "folder" << "" << "";
    QTest::newRow("another printout finished first") << "" << "file" << "";
    QTest::newRow("a link put there meanwhile") << "" << "dangling link" << "";
    QTest::newRow("a link put there, without a rename that keeps a name") << "" << "dangling link" << "no-replace rename";
    QTest::newRow("a link put there, with neither rename nor link") << "" << "dangling link" << "no-replace rename, link";
    QTest::newRow("a file put there, with neither rename nor link") << "" << "file" << "no-replace rename, link";
    QTest::newRow("a file there, with neither rename nor link") << "file" << "" << "no-replace rename, link";
}

// The file takes the first name nothing holds when it is committed: it never replaces a file,
// never writes through a link, and names what it really became.
void TestSaveFile::pendingFileClaimsAFreeName()
{
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(QString, without);
    QTemporaryDir dir, elsewhere;
    const QString first = dir.filePath(QStringLiteral("ZOVEK-print-1.pdf"));
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    const auto occupy = [&](const QString &how) {
        if (how == "file")
            put(first, "someone's printout");
        if (how == "dangling link")
            QVERIFY(QFile::link(target, first));
        if (how == "link") {
            put(target, "precious");
            QVERIFY(QFile::link(target, first));
        }
        if (how == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ZOVEK-print-1.pdf")));
    };
    occupy(before);
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    // Such a file system has no unnamed files either.
    Seam seam;
    seam.swapping = seam.unnamed = !without.contains(QLatin1String("no-replace rename"));
    seam.links = !without.contains(QLatin1String("link"));
    PendingFile file(folder, printName, seamCalls(seam));
    QCOMPARE(file.begin().number, 0);
    QCOMPARE(file.likelyPath(), folder + (before.isEmpty() ? "/ZOVEK-print-1.pdf" : "/ZOVEK-print-2.pdf"));
    QCOMPARE(file.append("%PDF whole").number, 0);
    occupy(meanwhile);
    const FileFault fault = file.commit();
    QVERIFY2(!fault, fault.reason.c_str());
    const bool taken = !before.isEmpty() || !meanwhile.isEmpty();
    const QString expected = dir.filePath(taken ? QStringLiteral("ZOVEK-print-2.pdf") : QStringLiteral("ZOVEK-print-1.pdf"));
    QCOMPARE(QString::fromStdString(file.path()), expected);
    QCOMPARE(bytesOf(expected), std::string("%PDF whole"));
    // What held the first name is as it was.
    const QString how = before.isEmpty() ? meanwhile : before;
    if (how == "file")
        QCOMPARE(bytesOf(first), std::string("someone's printout"));
    if (how.endsWith(QLatin1String("link")))
        QCOMPARE(QFileInfo(first).symLinkTarget(), target);
    if (how == "dangling link")
        QVERIFY(!QFileInfo::exists(target));
    if (how == "link")
        QCOMPARE(bytesOf(target), std::string("precious"));
    if (how == "folder")
        QVERIFY(QFileInfo(first).isDir());
    QCOMPARE(everythingIn(dir.path()).size(), taken ? 2 : 1);
}

QString g_racer;  // the name another printout takes, where it can
bool g_racerWon = false;

// With neither a rename that keeps a name nor a second name, another program that takes the
// name just before the printout's rename keeps it: the printout never replaces it.
void TestSaveFile::pendingFileLastClaimReplacesNothingThatAppears()
{
    QTemporaryDir dir;
    g_racer = dir.filePath(QStringLiteral("ZOVEK-print-1.pdf"));
    g_racerWon = false;
    Seam seam;
    seam.swapping = seam.unnamed = seam.links = false;
    seam.beforeRename = [] {
        const int fd = ::open(QFile::encodeName(g_racer).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd < 0)
            return;
        g_racerWon = ::write(fd, "someone's printout", 18) == 18;
        ::close(fd);
    };
    PendingFile file(QFile::encodeName(dir.path()).toStdString(), printName, seamCalls(seam));
    QCOMPARE(file.begin().number, 0);
    QCOMPARE(file.append("%PDF whole").number, 0);
    const FileFault fault = file.commit();
    QVERIFY2(!fault, fault.reason.c_str());
    // Here the printout held the name first, so the other program found it taken.
    QVERIFY(!g_racerWon);
    QCOMPARE(QString::fromStdString(file.path()), g_racer);
    QCOMPARE(bytesOf(g_racer), std::string("%PDF whole"));
    QCOMPARE(everythingIn(dir.path()), QStringList{"ZOVEK-print-1.pdf"});
}

// Until its commit the file has no name in the folder, and without one it leaves nothing.
void TestSaveFile::pendingFileShowsNothingBeforeItsCommit()
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    {
        PendingFile file(folder, printName);
        QCOMPARE(file.begin().number, 0);
        QCOMPARE(file.append(std::string(200000, 'x')).number, 0);
        QCOMPARE(everythingIn(dir.path()), QStringList());
    }
    QCOMPARE(everythingIn(dir.path()), QStringList());
    PendingFile unbegun(folder, printName);
    QVERIFY(unbegun.commit());
    QCOMPARE(everythingIn(dir.path()), QStringList());
}

void TestSaveFile::anotherCopySavesMeanwhile_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("left");
    // Where the names were swapped the old file waits under the temporary name; where the new file
    // replaced it at once, it went then.
    QTest::newRow("local") << true << "SP1.DAT: other; .zovek-save-*: old";
    QTest::newRow("FUSE") << false << "SP1.DAT: other";
}

QString g_copyPath;
bool g_copySaved = false;

// This copy saves SP1.DAT; while its folder is synced, another copy of the program, a process of
// its own, saves SP1.DAT with its own text; then this copy's folder sync fails. The other copy's
// file keeps the name: nothing is swapped over it or removed, and the fault says what is where.
void TestSaveFile::anotherCopySavesMeanwhile()
{
    QFETCH(bool, modern);
    QFETCH(QString, left);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    const std::string oldBytes = "old\r\n", newBytes(5000, 'n'), theirs = "added by the editor\r\n";
    put(path, oldBytes);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    g_copyPath = path;
    g_copySaved = false;
    Seam seam;
    seam.swapping = seam.unnamed = modern;
    seam.rules = rulesOf(QStringLiteral("folder sync:EIO"));
    seam.beforeFolderSync = [] {
        g_copySaved = QProcess::execute(QStringLiteral(ZOVEK_SAVE_COPY),
                                        {g_copyPath, QStringLiteral("added by the editor\r\n")}) == 0;
    };
    const FileFault fault = saveUserFile(QFile::encodeName(path).toStdString(), newBytes, seamCalls(seam));
    QVERIFY(g_copySaved);
    QCOMPARE(fault.number, int(DiskNotReady));
    QVERIFY(fault.savedMeanwhile);
    QVERIFY(!fault.newFileKept);
    QCOMPARE(bytesOf(path), theirs);
    QCOMPARE(whatIsLeft(dir.path(), QStringLiteral("SP1.DAT"), oldBytes, newBytes), left);
    QCOMPARE(faultMismatch(dir.path(), QStringLiteral("SP1.DAT"), oldBytes, newBytes, fault), QString());
    const std::string said = saveLeftLines(fault);
    QVERIFY2(said.find("\nMeanwhile another program saved a file under the same name; that file is kept under it.") !=
                 std::string::npos, said.c_str());
    if (modern)
        QVERIFY2(said.find("\nThe old file is kept as " + fault.leftOver + ".") != std::string::npos, said.c_str());
}

// A save through a link that led nowhere made the file the link names; when the save fails, that
// empty file goes again and the link still leads nowhere.
void TestSaveFile::failedSaveThroughLinkLeavesNoFile()
{
    for (const Kind &kind : kKinds) {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString link = dir.filePath(QStringLiteral("NEW.DAT"));
        QVERIFY(QFile::link(QStringLiteral("real/MADE.DAT"), link));
        const FileFault fault = saveUserFile(QFile::encodeName(link).toStdString(), "made",
                                             failingCalls(rulesOf(QStringLiteral("write:ENOSPC")), kind.modern, kind.modern));
        QCOMPARE(fault.number, int(DiskFull));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(everythingIn(dir.filePath(QStringLiteral("real"))), QStringList());
    }
}

namespace {

bool setAcl(const QString &path, acl_type_t type, const char *text)
{
    const acl_t acl = acl_from_text(text);
    const bool set = acl && acl_set_file(QFile::encodeName(path).constData(), type, acl) == 0;
    acl_free(acl);
    return set;
}

QString aclOf(const QString &path)
{
    const acl_t acl = acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return QStringLiteral("unreadable");
    char *text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE);
    const QString shown = QString::fromLatin1(text);
    acl_free(text);
    acl_free(acl);
    return shown;
}

} // namespace

void TestSaveFile::folderAclOpensNoPrivateFile_data()
{
    QTest::addColumn<QString>("where");  // local, FUSE (the calls of a FUSE folder), or bindfs (a real one)
    QTest::addColumn<QString>("old");  // the old file's own ACL, or none, or "new file"
    QTest::addColumn<QString>("acl");  // the saved file's
    QTest::addColumn<QString>("failing");
    for (const char *where : {"local", "FUSE", "bindfs"}) {
        QTest::addRow("%s: a file without an ACL", where) << where << "" << "u::rw-,g::r--,o::---" << "";
        QTest::addRow("%s: a file with an ACL of its own", where)
            << where << "u::rw-,u:daemon:r--,g::r--,m::r--,o::---" << "u::rw-,u:daemon:r--,g::r--,m::r--,o::---" << "";
        // A new file gets the folder's ACL, as every new file there does.
        QTest::addRow("%s: a new file", where) << where << "new file" << "u::rw-,u:nobody:rw-,g::r-x,m::r--,o::r--" << "";
    }
    // Where the folder's ACL cannot be taken from the file, the file is not saved.
    QTest::addRow("an ACL that cannot be removed") << "local" << "" << "u::rw-,g::r--,o::---"
                                                    << "perm copy:EPERM, fremovexattr:EPERM";
}

// A folder whose default ACL gives nobody read and write: a private file saved there stays as
// private as it was, and keeps the ACL it had.
void TestSaveFile::folderAclOpensNoPrivateFile()
{
    QFETCH(QString, where);
    QFETCH(QString, old);
    QFETCH(QString, acl);
    QFETCH(QString, failing);
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("shared")), source = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(source));
    if (!setAcl(where == "bindfs" ? source : folder, ACL_TYPE_DEFAULT, "u::rwx,u:nobody:rw-,g::r-x,m::rwx,o::r-x"))
        QSKIP("the temporary folder's file system keeps no ACLs");
    std::optional<FuseFolder> fuse;
    if (where == "bindfs") {
        fuse.emplace(FuseFolder::bindfs(source, folder, {}));
        if (!fuse->mounted())
            QSKIP(qPrintable(fuse->error()));
    }
    const QString path = folder + QStringLiteral("/SP1.DAT");
    if (old != "new file") {
        put(path, "old\r\n");
        QVERIFY(setAcl(path, ACL_TYPE_ACCESS, old.isEmpty() ? "u::rw-,g::r--,o::---" : qPrintable(old)));
    }
    const bool modern = where != "FUSE";
    const FileFault fault = saveUserFile(QFile::encodeName(path).toStdString(), "private\r\n",
                                         where == "bindfs" ? SaveCalls::host() : failingCalls(rulesOf(failing), modern, modern));
    QCOMPARE(aclOf(path), acl);
    if (!failing.isEmpty()) {
        QCOMPARE(fault.reason, std::string(kWouldBeMoreOpen));
        QCOMPARE(bytesOf(path), std::string("old\r\n"));
        return;
    }
    QCOMPARE(fault.number, 0);
    QCOMPARE(fault.notKept, 0u);
    QCOMPARE(bytesOf(path), std::string("private\r\n"));
    if (where != "local" || old != "")
        return;
    // nobody, whom the folder's ACL names, cannot read it. Only root can read as nobody; an
    // ordinary user would read the file as its owner.
    if (::geteuid() != 0)
        QSKIP("reading as another user needs root");
    Unprivileged user;
    QVERIFY2(user.active(), Unprivileged::kRefused);
    QCOMPARE(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC), -1);
    QCOMPARE(errno, EACCES);
}

void TestSaveFile::foldersThatRefusePermissions_data()
{
    QTest::addColumn<QString>("mount");  // bindfs options, or "fat"
    QTest::addColumn<int>("mode");  // the old file's, where the folder lets it be set
    QTest::addColumn<int>("saved");  // the saved file's; 0 where it is the old file's
    const QString refusing = QStringLiteral("--xattr-none --chmod-deny --chown-deny --chgrp-deny");
    const QString ignoring = QStringLiteral("--xattr-none --chmod-ignore");
    QTest::newRow("refusing chmod and chown, 0644") << refusing << 0644 << 0600;
    QTest::newRow("refusing chmod and chown, 0600") << refusing << 0600 << 0;
    QTest::newRow("ignoring chmod, 0644") << ignoring << 0644 << 0600;
    QTest::newRow("ignoring chmod, 0640") << ignoring << 0640 << 0600;
    // Through the ACL, which such a folder passes on, the permissions are kept all the same.
    QTest::newRow("refusing chmod and chown, keeping ACLs, 0644")
        << QStringLiteral("--chmod-deny --chown-deny --chgrp-deny") << 0644 << 0;
    QTest::newRow("FAT, which has no permissions") << "fat" << 0 << 0;
}

// A folder that refuses chmod and chown, or ignores chmod, takes a save; the file never becomes
// more open than it was, and where it becomes less open the result says so.
void TestSaveFile::foldersThatRefusePermissions()
{
    QFETCH(QString, mount);
    QFETCH(int, mode);
    QFETCH(int, saved);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mounted")), source = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(source));
    if (mode) {
        put(source + QStringLiteral("/SP1.DAT"), "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(source + QStringLiteral("/SP1.DAT")).constData(), mode_t(mode)), 0);
    }
    FuseFolder fuse = mount == "fat" ? FuseFolder::fat(dir.filePath(QStringLiteral("fat.img")), folder)
                                     : FuseFolder::bindfs(source, folder, mount.split(QLatin1Char(' ')));
    if (!fuse.mounted())
        QSKIP(qPrintable(fuse.error()));
    const QString path = folder + QStringLiteral("/SP1.DAT");
    if (!mode)
        put(path, "old\r\n");
    const mode_t before = modeOf(path);
    const FileFault fault = save(path, "new\r\n");
    QVERIFY2(!fault, fault.reason.c_str());
    QCOMPARE(bytesOf(path), std::string("new\r\n"));
    const mode_t after = modeOf(path);
    QCOMPARE(after, mode_t(saved ? saved : before));
    QCOMPARE(after & ~before & 07077, mode_t(0));
    QCOMPARE(bool(fault.notKept & ModeNotKept), after != before);
    if (after != before)
        QCOMPARE(std::pair(fault.modeWas, fault.modeNow), std::pair(unsigned(before), unsigned(after)));
    // A new file, and a printout of the text, are made there too.
    QCOMPARE(save(folder + QStringLiteral("/NEW.DAT"), "made\r\n").number, 0);
    PendingFile printout(QFile::encodeName(folder).toStdString(), printName);
    printout.openNoWiderThan(QFile::encodeName(path).toStdString());
    QCOMPARE(printout.begin().number, 0);
    QCOMPARE(printout.append("%PDF").number, 0);
    QCOMPARE(printout.commit().number, 0);
    QCOMPARE(modeOf(QString::fromStdString(printout.path())) & ~after & 07077, mode_t(0));
}

void TestSaveFile::printoutNoMoreOpenThanItsText_data()
{
    QTest::addColumn<int>("text");  // the text's mode; 0: no such file
    QTest::addColumn<QString>("group");  // the text's group: ours, another the user is not in, or one root gives
    QTest::addColumn<int>("printout");
    QTest::newRow("a private text") << 0600 << "ours" << 0600;
    QTest::newRow("a text its group may read") << 0640 << "ours" << 0640;
    QTest::newRow("a text everyone may read") << 0644 << "ours" << 0644;
    QTest::newRow("a text others may read and its group may not") << 0604 << "ours" << 0604;
    QTest::newRow("a text that cannot be found") << 0 << "ours" << 0600;
    QTest::newRow("a text of a group the user is not in") << 0640 << "not the user's" << 0600;
    QTest::newRow("a text of another group, printed by root") << 0640 << "given by root" << 0640;
}

// A printout of a text is open to no more users than the text: its permissions are at most the
// text's, and its group may read it only where that is the text's group too.
void TestSaveFile::printoutNoMoreOpenThanItsText()
{
    QFETCH(int, text);
    QFETCH(QString, group);
    QFETCH(int, printout);
    constexpr gid_t kOtherGroup = 4322;
    if (group != "ours" && ::geteuid() != 0)
        QSKIP("only root may give the text a group the user is not in");
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString textPath = dir.filePath(QStringLiteral("A.DAT"));
    if (text) {
        put(textPath, "text\r\n");
        QCOMPARE(::chmod(QFile::encodeName(textPath).constData(), mode_t(text)), 0);
        if (group != "ours")
            QCOMPARE(::chown(QFile::encodeName(textPath).constData(), uid_t(-1), kOtherGroup), 0);
    }
    std::string made;
    {
        std::optional<Unprivileged> user;
        if (group == "not the user's") {
            user.emplace();
            QVERIFY2(user->active(), Unprivileged::kRefused);
        }
        PendingFile file(QFile::encodeName(dir.path()).toStdString(), printName);
        file.openNoWiderThan(QFile::encodeName(textPath).toStdString());
        QCOMPARE(file.begin().number, 0);
        QCOMPARE(file.append("%PDF").number, 0);
        QCOMPARE(file.commit().number, 0);
        made = file.path();
    }
    QCOMPARE(modeOf(QString::fromStdString(made)), mode_t(printout));
    struct stat st{};
    QCOMPARE(::stat(made.c_str(), &st), 0);
    if (group == "given by root")
        QCOMPARE(st.st_gid, kOtherGroup);
}

void TestSaveFile::saveSaysWhatItLeftAndCouldNotKeep_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("what");  // what the result holds besides
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing left, all kept") << false << "" << "";
    QTest::newRow("a copy of the new file") << true << "left new" << "\nA copy of the new file could not be removed: /d/.zovek-save-x.";
    QTest::newRow("a part-written copy") << true << "left part"
                                         << "\nA part-written copy of the new file could not be removed: /d/.zovek-save-x.";
    QTest::newRow("the old file, after a save") << false << "left old"
                                                << "\nThe old file could not be removed and is kept as /d/.zovek-save-x.";
    QTest::newRow("the old file, after a failure") << true << "left old" << "\nThe old file is kept as /d/.zovek-save-x.";
    QTest::newRow("another program's save")
        << true << "meanwhile, left old"
        << "\nMeanwhile another program saved a file under the same name; that file is kept under it."
           "\nThe old file is kept as /d/.zovek-save-x.";
    QTest::newRow("another program's file aside") << true << "left other"
                                                  << "\nA file another program saved there meanwhile is kept as /d/.zovek-save-x.";
    QTest::newRow("the owner") << false << "owner" << "\nThe file now belongs to you: its owner could not be kept.";
    QTest::newRow("the group") << false << "group"
                               << "\nThe file's group could not be kept, so its group now may do no more than all other users.";
    QTest::newRow("the ACL") << false << "acl"
                             << "\nThe file's access control list could not be kept, so the users and groups it named may "
                                "no longer open the file.";
    QTest::newRow("the attributes") << false << "attributes" << "\nSome of the file's extended attributes could not be kept.";
    QTest::newRow("the permissions") << false << "mode"
                                     << "\nThe file's permissions could not be kept: its folder gave it rw------- where it "
                                        "had rw-r--r--.";
    QTest::newRow("hard links") << false << "links" << "\nThe file had other names (hard links); they still hold the old contents.";
    QTest::newRow("an unlisted folder") << false << "unsynced"
                                        << "\nIts folder may not be listed, so it could not be brought to the disk: a power "
                                           "failure may still undo the save.";
    // What the new file could not keep matters only where it has the name.
    QTest::newRow("a failure that left the old file") << true << "owner, group, mode" << "";
    QTest::newRow("owner and group") << false << "owner, group"
                                     << "\nThe file now belongs to you: its owner could not be kept.\nThe file's group could "
                                        "not be kept, so its group now may do no more than all other users.";
}

// What a save left and could not keep is said, a sentence to a line.
void TestSaveFile::saveSaysWhatItLeftAndCouldNotKeep()
{
    QFETCH(bool, failed);
    QFETCH(QString, what);
    QFETCH(QString, said);
    FileFault fault = failed ? faultFromErrno(EIO, "/d/SP1.DAT") : FileFault{};
    const QStringList parts = what.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    using Copy = FileFault::Copy;
    const QHash<QString, Copy> copies{{"left new", Copy::NewFile}, {"left part", Copy::PartOfNewFile},
                                      {"left old", Copy::OldFile}, {"left other", Copy::OtherFile}};
    const QHash<QString, unsigned> flags{{"owner", OwnerNotKept}, {"group", GroupNotKept}, {"acl", AclNotKept},
                                         {"attributes", AttributesNotKept}, {"mode", ModeNotKept},
                                         {"links", LinksNotKept}, {"unsynced", FolderNotSynced}};
    for (const QString &part : parts) {
        if (copies.contains(part)) {
            fault.leftOver = "/d/.zovek-save-x";
            fault.leftOverHolds = copies.value(part);
        }
        fault.notKept |= flags.value(part);
        fault.savedMeanwhile = fault.savedMeanwhile || part == "meanwhile";
    }
    fault.modeWas = 0644;
    fault.modeNow = 0600;
    QCOMPARE(QString::fromStdString(saveLeftLines(fault)), said);
}

// A file system that gives every new file more than was asked and takes no change of
// permissions: a private file is not saved there, nor a printout of a private text, and not a
// byte of either goes into the temporary file; a new file, or a printout of nothing in
// particular, gets what every new file there gets.
void TestSaveFile::fileSystemThatOpensFilesWider()
{
    for (const Kind &kind : kKinds) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
        put(path, "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        Seam seam;
        seam.swapping = seam.unnamed = kind.modern;
        seam.madeAs = 0644;
        seam.rules = rulesOf(QStringLiteral("perm copy*9:nothing, fchmod*9:EPERM"));
        const FileFault refused = saveUserFile(QFile::encodeName(path).toStdString(), "new\r\n", seamCalls(seam));
        QCOMPARE(refused.number, int(FileAccessError));
        QCOMPARE(refused.reason, std::string(kWouldBeMoreOpen));
        QCOMPARE(refused.hostError, EPERM);
        QCOMPARE(g_seam.counts.value(QStringLiteral("write")), 0);
        QCOMPARE(whatIsLeft(dir.path(), QStringLiteral("SP1.DAT"), "old\r\n", "new\r\n"), QStringLiteral("SP1.DAT: old"));
        QCOMPARE(modeOf(path), mode_t(0600));
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        QCOMPARE(saveUserFile(folder + "/NEW.DAT", "made\r\n", seamCalls(seam)).number, 0);
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("NEW.DAT"))), mode_t(0644));
        for (const bool ofText : {true, false}) {
            PendingFile printout(folder, printName, seamCalls(seam));
            if (ofText)
                printout.openNoWiderThan(folder + "/SP1.DAT");
            const FileFault begun = printout.begin();
            QCOMPARE(begun.reason, std::string(ofText ? kWouldBeMoreOpen : ""));
            QCOMPARE(printout.append("%PDF").reason, begun.reason);
            QCOMPARE(printout.commit().reason, begun.reason);
            QCOMPARE(g_seam.counts.value(QStringLiteral("write")), ofText ? 0 : 1);
            QCOMPARE(printout.path().empty(), ofText);
        }
        QCOMPARE(everythingIn(dir.path()), (QStringList{"NEW.DAT", "SP1.DAT", "ZOVEK-print-1.pdf"}));
    }
}

// A file another program puts under the temporary name while the save works is not the save's
// to remove: it goes to a name the user sees, which no later save's clean-up takes, and the
// result names it.
void TestSaveFile::fileUnderTheTemporaryNameStays()
{
    QTemporaryDir dir;
    static QString s_folder;
    s_folder = dir.path();
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    put(path, "old\r\n");
    Seam seam;
    seam.beforeFolderSync = [] {
        // The old file waits under the temporary name now; another program renames its own there.
        const QStringList names = QDir(s_folder).entryList({QStringLiteral(".zovek-save-*")}, QDir::Files | QDir::Hidden);
        put(s_folder + QStringLiteral("/theirs"), "theirs");
        if (names.size() == 1)
            ::rename(QFile::encodeName(s_folder + QStringLiteral("/theirs")).constData(),
                     QFile::encodeName(s_folder + QLatin1Char('/') + names.first()).constData());
    };
    const FileFault fault = saveUserFile(QFile::encodeName(path).toStdString(), "new\r\n", seamCalls(seam));
    QCOMPARE(fault.number, 0);
    QCOMPARE(whatIsLeft(dir.path(), QStringLiteral("SP1.DAT"), "old\r\n", "new\r\n"),
             QStringLiteral("SP1.DAT: new; SP1.DAT.other-*: other"));
    QCOMPARE(fault.leftOverHolds, FileFault::Copy::OtherFile);
    QCOMPARE(bytesOf(QString::fromStdString(fault.leftOver)), std::string("theirs"));
}

void TestSaveFile::anotherProgramsFileSetAside_data()
{
    QTest::addColumn<int>("saves");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("names");  // what the folder holds beside SP1.DAT
    QTest::newRow("one such file") << 1 << "" << "SP1.DAT.other-*";
    // A name already taken is not replaced: the next free one is used.
    QTest::newRow("two within a second") << 2 << "" << "SP1.DAT.other-*, SP1.DAT.other-*-2";
    // A file system without a rename that refuses to replace gives the file a second name.
    QTest::newRow("without a rename that refuses to replace") << 2 << "no-replace rename*9:EINVAL"
                                                              << "SP1.DAT.other-*, SP1.DAT.other-*-2";
}

// Another program replaces the file just before the save swaps the names: the save's file takes
// the name, the other program's file is kept under a name the user sees beside it, the message
// names it, and a save a day later leaves it.
void TestSaveFile::anotherProgramsFileSetAside()
{
    QFETCH(int, saves);
    QFETCH(QString, failing);
    QFETCH(QString, names);
    QTemporaryDir dir;
    static QString s_path;
    s_path = dir.filePath(QStringLiteral("SP1.DAT"));
    put(s_path, "old\r\n");
    FileFault fault;
    for (int n = 0; n < saves; ++n) {
        Seam seam;
        seam.rules = rulesOf(failing);
        seam.clock = 1700000000;
        seam.beforeExchange = [] {
            put(s_path + QStringLiteral(".theirs"), "theirs\r\n");
            ::rename(QFile::encodeName(s_path + QStringLiteral(".theirs")).constData(), QFile::encodeName(s_path).constData());
        };
        fault = saveUserFile(QFile::encodeName(s_path).toStdString(), "new\r\n", seamCalls(seam));
        QCOMPARE(fault.number, 0);
    }
    QCOMPARE(bytesOf(s_path), std::string("new\r\n"));
    QCOMPARE(fault.leftOverHolds, FileFault::Copy::OtherFile);
    QCOMPARE(QFileInfo(QString::fromStdString(fault.leftOver)).dir(), QDir(dir.path()));
    QCOMPARE(bytesOf(QString::fromStdString(fault.leftOver)), std::string("theirs\r\n"));
    QCOMPARE(saveLeftLines(fault), "\nA file another program saved there meanwhile is kept as " + fault.leftOver + ".");
    QStringList beside = everythingIn(dir.path());
    beside.removeOne(QStringLiteral("SP1.DAT"));
    static const QRegularExpression stamp(QStringLiteral("-\\d{8}-\\d{6}"));
    QCOMPARE(beside.replaceInStrings(stamp, QStringLiteral("-*")).join(QStringLiteral(", ")), names);
    // A save a day later removes what killed saves left, and nothing of this.
    Seam later;
    later.later = 25 * 3600;
    QCOMPARE(saveUserFile(QFile::encodeName(s_path).toStdString(), "later\r\n", seamCalls(later)).number, 0);
    QCOMPARE(bytesOf(QString::fromStdString(fault.leftOver)), std::string("theirs\r\n"));
    QCOMPARE(everythingIn(dir.path()).size(), saves + 1);
}


void TestSaveFile::folderThatIgnoresOwners_data()
{
    QTest::addColumn<bool>("asRoot");  // else as an ordinary user of the file's group
    QTest::addColumn<int>("owner");  // the old file's, and its group; -1: the ordinary user
    QTest::addColumn<int>("group");
    QTest::addColumn<unsigned>("notKept");
    // The group the user gives the new file is the user's own: it may read no more than all users.
    QTest::newRow("a file of a project's group, saved by one of its members")
        << false << -1 << int(kProjectGroup) << unsigned(GroupNotKept);
    // Root's new file stays root's: its owner loses what root gets, and says so.
    QTest::newRow("another user's file, saved by root") << true << int(Unprivileged::kUser) << int(Unprivileged::kUser)
                                                       << unsigned(OwnerNotKept | GroupNotKept);
}

// A folder that answers a change of owner or group with success and ignores it (a FUSE share, or
// a network folder that squashes root): the new file is as it is, its group no more than all
// users, the result says what was not kept, and a printout of the text there is no more open.
void TestSaveFile::folderThatIgnoresOwners()
{
    QFETCH(bool, asRoot);
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(unsigned, notKept);
    if (::geteuid() != 0)
        QSKIP("giving the file a project's group or another owner needs root");
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("mounted")), source = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(source));
    QCOMPARE(::chmod(QFile::encodeName(source).constData(), 0777), 0);
    const QString sourceFile = source + QStringLiteral("/SP1.DAT");
    put(sourceFile, "old\r\n");
    const uid_t uid = owner < 0 ? Unprivileged::kUser : uid_t(owner);
    QCOMPARE(::chown(QFile::encodeName(sourceFile).constData(), uid, gid_t(group)), 0);
    QCOMPARE(::chmod(QFile::encodeName(sourceFile).constData(), 0640), 0);
    FuseFolder fuse = FuseFolder::bindfs(source, folder, {QStringLiteral("--chown-ignore"), QStringLiteral("--chgrp-ignore")});
    if (!fuse.mounted())
        QSKIP(qPrintable(fuse.error()));
    const QString path = folder + QStringLiteral("/SP1.DAT");
    FileFault fault;
    std::string printed;
    Owner saver{::geteuid(), ::getegid()};
    {
        std::optional<Groups> member;
        std::optional<Unprivileged> user;
        if (!asRoot) {
            member.emplace(kProjectGroup);
            QVERIFY(member->set());
            user.emplace();
            QVERIFY2(user->active(), Unprivileged::kRefused);
            saver = {::geteuid(), ::getegid()};
        }
        fault = save(path, "new\r\n");
        PendingFile printout(QFile::encodeName(folder).toStdString(), printName);
        printout.openNoWiderThan(QFile::encodeName(path).toStdString());
        QCOMPARE(printout.begin().number, 0);
        QCOMPARE(printout.append("%PDF").number, 0);
        QCOMPARE(printout.commit().number, 0);
        printed = printout.path();
    }
    QCOMPARE(fault.number, 0);
    QCOMPARE(bytesOf(path), std::string("new\r\n"));
    QCOMPARE(ownerOf(path), saver);
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(fault.notKept, notKept);
    const std::string said = saveLeftLines(fault);
    QVERIFY2(said.find("The file's group could not be kept, so its group now may do no more than all other users.") !=
                 std::string::npos, said.c_str());
    QCOMPARE(said.find("The file now belongs to you") != std::string::npos, bool(notKept & OwnerNotKept));
    QCOMPARE(modeOf(QString::fromStdString(printed)) & 077, mode_t(0));
}

void TestSaveFile::folderThatOpensNewFilesToAll_data()
{
    QTest::addColumn<bool>("attributes");  // the folder passes ACLs on, which narrow a file
    QTest::addColumn<int>("mode");  // the old file's; 0: a new file
    QTest::addColumn<bool>("saved");
    for (const bool attributes : {true, false}) {
        const char *kind = attributes ? "passing ACLs on" : "without ACLs";
        QTest::addRow("%s: a private file", kind) << attributes << 0600 << attributes;
        QTest::addRow("%s: a file its group may read", kind) << attributes << 0640 << attributes;
        QTest::addRow("%s: a file all may read", kind) << attributes << 0644 << true;
        QTest::addRow("%s: a new file", kind) << attributes << 0 << true;
    }
}

// A folder that makes every new file readable by all and ignores changes of permissions: no byte
// goes into a temporary file that is more open than the file it becomes; where the folder's ACLs
// narrow it, the save goes on; where nothing does, a file more private than that is not saved,
// nor a printout of it, and the old file stays as it was.
void TestSaveFile::folderThatOpensNewFilesToAll()
{
    QFETCH(bool, attributes);
    QFETCH(int, mode);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mounted")), source = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(source));
    const QString sourceFile = source + QStringLiteral("/SP1.DAT");
    if (mode) {
        put(sourceFile, "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(sourceFile).constData(), mode_t(mode)), 0);
    }
    QStringList options{QStringLiteral("--create-with-perms=a+r"), QStringLiteral("--chmod-ignore")};
    if (!attributes)
        options << QStringLiteral("--xattr-none");
    FuseFolder fuse = FuseFolder::bindfs(source, folder, options);
    if (!fuse.mounted())
        QSKIP(qPrintable(fuse.error()));
    const QString path = folder + QStringLiteral("/SP1.DAT");
    const std::string native = QFile::encodeName(path).toStdString();
    const FileFault fault = saveUserFile(native, std::string(100000, 'n'), seamCalls(Seam{}));
    QCOMPARE(g_seam.widestWriting & ~mode_t(mode ? mode : 0644), mode_t(0));
    QCOMPARE(fault.number, saved ? 0 : int(FileAccessError));
    if (!saved) {
        QCOMPARE(fault.reason, std::string(kWouldBeMoreOpen));
        QCOMPARE(g_seam.counts.value(QStringLiteral("write")), 0);
        QCOMPARE(bytesOf(path), std::string("old\r\n"));
        QCOMPARE(everythingIn(folder), QStringList{"SP1.DAT"});
    }
    QCOMPARE(modeOf(path), mode_t(mode ? mode : 0644));
    PendingFile printout(QFile::encodeName(folder).toStdString(), printName, seamCalls(Seam{}));
    printout.openNoWiderThan(native);
    const FileFault begun = printout.begin();
    QCOMPARE(begun.reason, std::string(saved ? "" : kWouldBeMoreOpen));
    QCOMPARE(printout.append(std::string(100000, 'p')).number, begun.number);
    QCOMPARE(printout.commit().number, begun.number);
    QCOMPARE(g_seam.widestWriting & ~mode_t(mode ? mode : 0644), mode_t(0));
    if (saved)
        QCOMPARE(modeOf(QString::fromStdString(printout.path())) & ~mode_t(mode ? mode : 0644), mode_t(0));
}

// In a shared folder where only a file's owner may replace it, another user's file that the user
// may write is refused alone: the folder takes other files, and the message says so.
void TestSaveFile::sharedFolderRefusesOnlyAnothersFile()
{
    if (::geteuid() != 0)
        QSKIP("another user's file needs root to make");
    for (const Kind &kind : kKinds) {
        QTemporaryDir dir;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString folder = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        const QString path = folder + QStringLiteral("/SP1.DAT");
        put(path, "theirs\r\n");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 4321, 4321), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        FileFault fault, made;
        {
            Unprivileged user;
            QVERIFY2(user.active(), Unprivileged::kRefused);
            fault = saveUserFile(QFile::encodeName(path).toStdString(), "mine\r\n", failingCalls({}, kind.modern, kind.modern));
            made = save(folder + QStringLiteral("/NEW.DAT"), "mine\r\n");
        }
        QCOMPARE(fault.number, int(PermissionDenied));
        QCOMPARE(fault.file, QFile::encodeName(path).toStdString());
        QCOMPARE(fault.reason, std::string(kOthersFileInSharedFolder));
        QVERIFY(fault.readOnlyFile);
        QCOMPARE(saveAdvice(fault), std::string("Only this file cannot be replaced; its folder takes other files.  Please "
                                                "choose another name with 'Save As'."));
        QCOMPARE(bytesOf(path), std::string("theirs\r\n"));
        QCOMPARE(modeOf(path), mode_t(0666));
        QCOMPARE(made.number, 0);
        QCOMPARE(everythingIn(folder), (QStringList{"NEW.DAT", "SP1.DAT"}));
    }
}

void TestSaveFile::newFileModelledOnAnother_data()
{
    QTest::addColumn<QString>("where");  // "local", or the options of a bindfs folder
    QTest::addColumn<int>("mode");  // the model's; 0: no model there
    QTest::addColumn<QString>("acl");  // the model's own ACL, and the new file's
    QTest::addColumn<QString>("owner");  // the model's: the user's, with a group the user is not in, or another's
    QTest::addColumn<bool>("existing");  // a file all may read has the name already
    QTest::addColumn<int>("made");  // the new file's mode; 0: refused
    const QString local = QStringLiteral("local"), ignoring = QStringLiteral("--chown-ignore --chgrp-ignore");
    const QString opening = QStringLiteral("--create-with-perms=a+r --chmod-ignore --xattr-none");
    QTest::newRow("a private model") << local << 0600 << "" << "user's" << false << 0600;
    QTest::newRow("a model its group may read") << local << 0640 << "" << "user's" << false << 0640;
    QTest::newRow("a model all may read") << local << 0644 << "" << "user's" << false << 0644;
    // No more than any new file of the user's either.
    QTest::newRow("a model its group may write") << local << 0664 << "" << "user's" << false << 0644;
    QTest::newRow("a model whose ACL names a user")
        << local << 0640 << "u::rw-,u:daemon:r--,g::r--,m::r--,o::---" << "user's" << false << 0640;
    QTest::newRow("a model of a group the user is not in") << local << 0640 << "" << "project's" << false << 0600;
    QTest::newRow("a model that is not there") << local << 0 << "" << "user's" << false << 0600;
    QTest::newRow("a private model, a file all may read under the name") << local << 0600 << "" << "user's" << true << 0600;
    QTest::newRow("another user's model, made by root") << local << 0640 << "" << "another's" << false << 0640;
    QTest::newRow("another user's model, made by root, in a folder ignoring owners")
        << ignoring << 0640 << "" << "another's" << false << 0600;
    QTest::newRow("a private model in a folder opening files to all") << opening << 0600 << "" << "user's" << false << 0;
    QTest::newRow("a model all may read in a folder opening files to all") << opening << 0644 << "" << "user's" << false << 0644;
}

// A new file made from another (the results of a data file) is open to no more users than that
// file, whatever its folder's file system and whatever had the name before: its permissions,
// group and ACL are the model's as far as they can be given, and never wider.
void TestSaveFile::newFileModelledOnAnother()
{
    QFETCH(QString, where);
    QFETCH(int, mode);
    QFETCH(QString, acl);
    QFETCH(QString, owner);
    QFETCH(bool, existing);
    QFETCH(int, made);
    const bool byRoot = owner == "another's";
    if ((owner != "user's" || where != "local") && ::geteuid() != 0)
        QSKIP("another owner or group, and a folder shared by bindfs, need root");
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("mounted")), source = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(source));
    const QString inSource = where == "local" ? folder : source;
    const QString model = folder + QStringLiteral("/SP1.DAT"), result = folder + QStringLiteral("/SP1.TXT");
    if (mode) {
        put(inSource + QStringLiteral("/SP1.DAT"), "data\r\n");
        const QByteArray native = QFile::encodeName(inSource + QStringLiteral("/SP1.DAT"));
        QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
        if (!acl.isEmpty())
            QVERIFY(setAcl(inSource + QStringLiteral("/SP1.DAT"), ACL_TYPE_ACCESS, qPrintable(acl)));
        if (owner != "user's")
            QCOMPARE(::chown(native.constData(), Unprivileged::kUser, kProjectGroup), 0);
        else
            Unprivileged::own(inSource + QStringLiteral("/SP1.DAT"));
    }
    if (existing) {
        put(inSource + QStringLiteral("/SP1.TXT"), "earlier results\r\n");
        QCOMPARE(::chmod(QFile::encodeName(inSource + QStringLiteral("/SP1.TXT")).constData(), 0644), 0);
        Unprivileged::own(inSource + QStringLiteral("/SP1.TXT"));
    }
    Unprivileged::own(inSource);
    std::optional<FuseFolder> fuse;
    if (where != "local") {
        fuse.emplace(FuseFolder::bindfs(source, folder, where.split(QLatin1Char(' '))));
        if (!fuse->mounted())
            QSKIP(qPrintable(fuse->error()));
    }
    FileFault fault;
    Owner saver{::geteuid(), ::getegid()};
    {
        std::optional<Unprivileged> user;
        if (!byRoot) {
            user.emplace();
            QVERIFY2(user->active() || ::geteuid() != 0, Unprivileged::kRefused);
            saver = {::geteuid(), ::getegid()};
        }
        fault = saveFileModelledOn(QFile::encodeName(result).toStdString(), std::string(100000, 'r'),
                                   QFile::encodeName(model).toStdString(), seamCalls(Seam{}));
    }
    QCOMPARE(g_seam.widestWriting & ~mode_t(mode), mode_t(0));
    if (!made) {
        QCOMPARE(fault.number, int(FileAccessError));
        QCOMPARE(fault.reason, std::string(kWouldBeMoreOpen));
        QCOMPARE(g_seam.counts.value(QStringLiteral("write")), 0);
        QCOMPARE(everythingIn(folder), QStringList{"SP1.DAT"});
        return;
    }
    QCOMPARE(fault.number, 0);
    QCOMPARE(bytesOf(result), std::string(100000, 'r'));
    QCOMPARE(modeOf(result), mode_t(made));
    // The ACL, where the folder keeps ACLs: the model's, or none beyond the permissions.
    const auto rwx = [](int bits) {
        return QString(bits & 4 ? QLatin1Char('r') : QLatin1Char('-')) + (bits & 2 ? QLatin1Char('w') : QLatin1Char('-')) +
               (bits & 1 ? QLatin1Char('x') : QLatin1Char('-'));
    };
    const QString plain = "u::" + rwx(made >> 6) + ",g::" + rwx(made >> 3 & 7) + ",o::" + rwx(made & 7);
    if (where == "local")
        QCOMPARE(aclOf(result), acl.isEmpty() ? plain : acl);
    const Owner given = byRoot && where == "local" ? Owner{Unprivileged::kUser, kProjectGroup} : saver;
    QCOMPARE(ownerOf(result), given);
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
