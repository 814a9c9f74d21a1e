#include "platform/NativeName.h"
#include "platform/Paths.h"
#include "platform/RunError.h"
#include "platform/SaveFile.h"
#include "platform/TextFile.h"
#include "SmallFileSystem.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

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

// A folder named in another encoding takes a save and its replacement, and nothing else lands
// anywhere; a file name that is not UTF-8 either is refused rather than guessed at.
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
    std::vector<std::string> names;
    QCOMPARE(listFiles(folder, "*", names), 0);
    QCOMPARE(names, std::vector<std::string>{"EX1.DAT"});

    const FileFault fault = saveUserFile(folder + "/caf\xe9.DAT", "x");
    QVERIFY(fault.number != 0);
    QCOMPARE(::access((folder + "/caf\xe9.DAT").c_str(), F_OK), -1);
    // QTemporaryDir cannot name what it did not make.
    ::unlink(path.c_str());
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

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
