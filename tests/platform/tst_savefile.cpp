#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"
#include "platform/core/RunError.h"
#include "platform/save/SaveFile.h"
#include "platform/core/TextFile.h"
#include "SmallFileSystem.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The host's calls with one of them failing, as a failing disk, a full quota or a network share
// makes them fail: the call (a file's or a folder's sync told apart), its errno, and how many
// such calls go through before it fails.
struct Breakdown
{
    QString call;
    int err = 0;
    int after = 0;
};
Breakdown g_breakdown;

bool breaksDown(const char *call)
{
    if (g_breakdown.call != QLatin1String(call))
        return false;
    if (g_breakdown.after-- > 0)
        return false;
    errno = g_breakdown.err;
    return true;
}

bool isFolder(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

const SaveCalls &failingCalls(const Breakdown &breakdown)
{
    g_breakdown = breakdown;
    static const SaveCalls calls{
        [](int fd, const void *bytes, std::size_t n) -> ssize_t {
            return breaksDown("write") ? -1 : SaveCalls::host().write(fd, bytes, n);
        },
        [](int fd) { return breaksDown(isFolder(fd) ? "folder sync" : "sync") ? -1 : SaveCalls::host().fsync(fd); },
        [](int fd) {
            if (!breaksDown("close"))
                return SaveCalls::host().close(fd);
            SaveCalls::host().close(fd);  // as the kernel does: the descriptor goes, the error stays
            return -1;
        },
        [](int from, const char *a, int to, const char *b, unsigned flags) {
            const char *call = flags & RENAME_EXCHANGE ? "exchange" : flags & RENAME_NOREPLACE ? "no-replace rename" : "rename";
            return breaksDown(call) ? -1 : SaveCalls::host().renameat2(from, a, to, b, flags);
        },
        [](int from, const char *a, int to, const char *b, int flags) {
            return breaksDown("link") ? -1 : SaveCalls::host().linkat(from, a, to, b, flags);
        },
    };
    return calls;
}

QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string printName(int n)
{
    return "ZOVEK-print-" + std::to_string(n) + ".pdf";
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesAndKeepsOldOnFailure();
    void keepsPermissions();
    void writesThroughSymbolicLink();
    void refusesWhatIsNotAFile();
    void readOnlyIsRefused_data();
    void readOnlyIsRefused();
    void rootKeepsModeAndOwner_data();
    void rootKeepsModeAndOwner();
    void longNamesSave_data();
    void longNamesSave();
    void fullDiskKeepsOldFile();
    void folderNameNotUtf8();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void failingStepKeepsOldFile_data();
    void failingStepKeepsOldFile();
    void ordinaryUserKeepsTheGroup();
    void growingFilePastTheLimit();
    void pendingFileFailingStep_data();
    void pendingFileFailingStep();
    void pendingFileClaimsAFreeName_data();
    void pendingFileClaimsAFreeName();
    void pendingFileShowsNothingBeforeItsCommit();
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
    QTest::newRow("read-only file in a writable folder") << false << 0444 << true;
    QTest::newRow("writable file in a read-only folder") << true << 0644 << false;
    QTest::newRow("read-only file in a read-only folder") << true << 0444 << false;
    QTest::newRow("new file in a read-only folder") << true << 0 << false;
}

void TestSaveFile::readOnlyIsRefused()
{
    QFETCH(bool, folderReadOnly);
    QFETCH(int, fileMode);
    QFETCH(bool, fileToBlame);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
    const QString path = folder + QStringLiteral("/DATA.DAT");
    if (fileMode != 0) {
        put(path, "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        Unprivileged::own(path);
    }
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), folderReadOnly ? 0555 : 0755), 0);
    Unprivileged::own(folder);

    FileFault fault;
    {
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        fault = save(path, "new\r\n");
    }
    QCOMPARE(fault.number, int(PermissionDenied));
    QCOMPARE(fault.file, path.toStdString());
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

// Root may replace a file that nobody may write; the new file stays read-only and stays its
// owner's, under a short name and under one that needs the stand-in.
void TestSaveFile::rootKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("read-only for all") << 0444 << 8;
    QTest::newRow("owner may only read") << 0400 << 8;
    QTest::newRow("set-group-id kept after the change of owner") << 02640 << 8;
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

void TestSaveFile::failingStepKeepsOldFile_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("saved");  // the file system could do without the call
    QTest::newRow("a write finds the disk full") << "write" << ENOSPC << 0 << int(DiskFull) << false;
    QTest::newRow("the sync fails on a failing disk") << "sync" << EIO << 0 << int(DiskNotReady) << false;
    QTest::newRow("the sync finds the quota full") << "sync" << EDQUOT << 0 << int(DiskFull) << false;
    QTest::newRow("the close reports a late write error") << "close" << EIO << 0 << int(DiskNotReady) << false;
    QTest::newRow("the folder cannot be synced after the rename") << "folder sync" << EIO << 0 << int(DiskNotReady) << false;
    QTest::newRow("the swap of names fails") << "exchange" << EXDEV << 0 << int(FileAccessError) << false;
    QTest::newRow("the temporary file cannot be named") << "link" << ENOSPC << 0 << int(DiskFull) << false;
    QTest::newRow("a file system that cannot swap names") << "exchange" << EINVAL << 0 << 0 << true;
    QTest::newRow("a file system that cannot sync") << "sync" << EINVAL << 0 << 0 << true;
}

// Each step that decides whether the bytes reach the disk is checked: a failure at any of them
// leaves the old file byte for byte, with its mode, and nothing else in the folder, and says why.
void TestSaveFile::failingStepKeepsOldFile()
{
    QFETCH(QString, call);
    QFETCH(int, err);
    QFETCH(int, after);
    QFETCH(int, number);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SP1.DAT"));
    put(path, "old\r\n");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const std::string native = QFile::encodeName(path).toStdString();
    const FileFault fault = saveUserFile(native, std::string(100000, 'n'), failingCalls({call, err, after}));
    QCOMPARE(fault.number, number);
    if (saved) {
        QCOMPARE(bytesOf(path), std::string(100000, 'n'));
    } else {
        QCOMPARE(fault.file, native);
        QCOMPARE(fault.reason, std::string(std::strerror(err)));
        QCOMPARE(bytesOf(path), std::string("old\r\n"));
    }
    QCOMPARE(modeOf(path), mode_t(0640));
    QCOMPARE(everythingIn(dir.path()), QStringList{"SP1.DAT"});

    // A new file that fails is not there at all.
    const QString fresh = dir.filePath(QStringLiteral("NEW.DAT"));
    const FileFault first = saveUserFile(QFile::encodeName(fresh).toStdString(), "new\r\n", failingCalls({call, err, after}));
    const bool freshNeedsIt = call != QLatin1String("exchange");
    QCOMPARE(first.number, freshNeedsIt ? number : 0);
    QCOMPARE(QFileInfo::exists(fresh), saved || !freshNeedsIt);
    QCOMPARE(everythingIn(dir.path()).size(), QFileInfo::exists(fresh) ? 2 : 1);
}

// An ordinary user who may write a file of someone else's keeps its group on the new file where
// the user belongs to that group, though the owner becomes the user.
void TestSaveFile::ordinaryUserKeepsTheGroup()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give a file to another owner and the user another group");
    constexpr gid_t kShared = 4322;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString path = folder + QStringLiteral("/DATA.DAT");
    put(path, "old\r\n");
    // Someone else's file in a group the user below belongs to besides the user's own.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 4321, kShared), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    std::vector<gid_t> groups(std::size_t(std::max(0, ::getgroups(0, nullptr))));
    QCOMPARE(::getgroups(int(groups.size()), groups.data()), int(groups.size()));
    QCOMPARE(::setgroups(1, &kShared), 0);
    FileFault fault;
    {
        Unprivileged user;
        QVERIFY2(user.active(), Unprivileged::kRefused);
        fault = save(path, "new\r\n");
    }
    QCOMPARE(::setgroups(groups.size(), groups.data()), 0);
    QCOMPARE(fault.number, 0);
    QCOMPARE(bytesOf(path), std::string("new\r\n"));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, Unprivileged::kUser);
    QCOMPARE(st.st_gid, kShared);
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
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("err");
    QTest::addColumn<bool>("made");  // the file system could do without the call
    QTest::newRow("a write finds the disk full") << "write" << ENOSPC << false;
    QTest::newRow("the sync fails") << "sync" << EIO << false;
    QTest::newRow("the close fails") << "close" << EIO << false;
    QTest::newRow("the folder cannot be synced") << "folder sync" << EIO << false;
    QTest::newRow("the rename that keeps a name fails") << "no-replace rename" << EIO << false;
    QTest::newRow("without a rename that keeps a name") << "no-replace rename" << EINVAL << true;
}

// A printout's file fails as a saved one does, and leaves nothing: no file under any name.
void TestSaveFile::pendingFileFailingStep()
{
    QFETCH(QString, call);
    QFETCH(int, err);
    QFETCH(bool, made);
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    FileFault fault;
    std::string path;
    {
        PendingFile file(folder, printName, failingCalls({call, err, 0}));
        QCOMPARE(file.begin().number, 0);
        for (int i = 0; i < 40 && !fault; ++i)
            fault = file.append(std::string(4096, char('a' + i % 26)));
        if (!fault)
            fault = file.commit();
        path = file.path();
    }
    if (made) {
        QCOMPARE(fault.number, 0);
        QCOMPARE(path, folder + "/ZOVEK-print-1.pdf");
        QCOMPARE(everythingIn(dir.path()), QStringList{"ZOVEK-print-1.pdf"});
        QCOMPARE(bytesOf(QString::fromStdString(path)).size(), std::size_t(40 * 4096));
        return;
    }
    QVERIFY(fault);
    QCOMPARE(fault.reason, std::string(std::strerror(err)));
    QVERIFY(path.empty());
    QCOMPARE(everythingIn(dir.path()), QStringList());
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
    // A file system without a call answers EINVAL (rename flags) or EPERM (links).
    static SaveCalls lacking;
    lacking = SaveCalls::host();
    if (without.contains(QLatin1String("no-replace rename")))
        lacking.renameat2 = [](int from, const char *a, int to, const char *b, unsigned flags) {
            if (flags & (RENAME_NOREPLACE | RENAME_EXCHANGE)) {
                errno = EINVAL;
                return -1;
            }
            return SaveCalls::host().renameat2(from, a, to, b, flags);
        };
    // (The temporary file still gets its name, as the named one it would be on such a file system.)
    if (without.contains(QLatin1String("link")))
        lacking.linkat = [](int from, const char *a, int to, const char *b, int flags) {
            if (std::strncmp(a, "/proc/self/fd/", 14) == 0)
                return SaveCalls::host().linkat(from, a, to, b, flags);
            errno = EPERM;
            return -1;
        };
    PendingFile file(folder, printName, lacking);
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

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
