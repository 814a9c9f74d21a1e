/*
 * Drives the program's main screen through AppFixture, checking how the remembered list of data
 * folders is read at start, shown in the two choosers, reordered and written back on EXIT. It also
 * checks how EXIT and the close boxes settle unsaved work in the editor and the input screen. Each
 * test builds a fresh fixture, seeds the list with writeDataPath, calls start to get the main
 * screen, acts on it, and compares the outcome with readDataPath and the scripted prompts. Every
 * expected message or open dialog is queued before the action that raises it, and promptsDone is
 * verified once they should all have been shown. Several cases drop to an ordinary user, because
 * root ignores the permission bits they rely on.
 */
#include "AppFixture.h"
#include "Patience.h"
#include "Unprivileged.h"
#include "UserHome.h"

#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "editor/frmEditor.h"
#include "input/Problem.h"
#include "input/forms/frmVuruzavu.h"
#include "platform/ui/Chooser.h"
#include "platform/core/FileFault.h"
#include "platform/save/NativeName.h"
#include "platform/save/SaveFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zovek;

// Each private slot is one Qt Test case; a slot ending in _data feeds rows to the case of the same
// name, which reads them with QFETCH.
class TestMainScreen : public QObject
{
    Q_OBJECT
private slots:
    void startsWithFirstRememberedFolder();
    void keepsEightOfTwelveFolders();
    void emptyDataPath();
    void missingDataPath();
    void unreadableDataPathLeftAlone_data();
    void unreadableDataPathLeftAlone();
    void missingDefaultFolder();
    void folderHoldingNulRefused();
    void typedFolderWithoutSeparator();
    void choosersTakeWhatWasTyped();
    void rememberedFolderMovesToTop();
    void folderDifferingOnlyInCase();
    void newFolderCreatedOrRefused();
    void exitReportsUnwritableDataPath();
    void installedCopyWithoutAWritableHome();
    void everyButtonStoresOneDataFile();
    void layout();
    void exitFreesEveryWindow();
    void exitAsksForUnsavedWork_data();
    void exitAsksForUnsavedWork();
    void twoWindowsOnOneFile_data();
    void twoWindowsOnOneFile();
    void inputCloseBoxAsks_data();
    void inputCloseBoxAsks();
    void secondCopyKeepsTheFirstCopysFolders();
    void unreadableFolderIsNamed();
    void mainScreenHelpLeavesTheButtonsInView();
};

// Keeps the many comparisons against a Chooser's entries short.
static QStringList items(const Chooser *c)
{
    return c->items();
}

// The start uses the first listed folder. Entries repeating it, even in another letter case,
// collapse to the first spelling. The file chooser lists only the DAT files, in an order that
// ignores case, and preselects the first. The working directory moves into the folder.
void TestMainScreen::startsWithFirstRememberedFolder()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    const QString b = fx.makeFolder(QStringLiteral("B"));
    // EX2.DAT is created before ex1.dat, so the listed order comes from sorting, not from
    // creation; notes.txt must not be listed.
    AppFixture::touch(a, {"EX2.DAT", "ex1.dat", "notes.txt"});
    // The second line differs from the first only in case, the fourth repeats it exactly.
    fx.writeDataPath({a, a.toLower() == a ? a.toUpper() : a.toLower(), b, a});

    frmZOVEK *m = fx.start();
    QVERIFY(fx.disclaimerSeenBeforeMain);
    QVERIFY(m->isVisible());
    QCOMPARE(m->windowTitle(), QStringLiteral("Main Screen"));
    QCOMPARE(m->cmbDataPath->text(), a);
    QCOMPARE(m->MainDataPath, a);
    // Four entries become two: the case variant and the exact repeat of a are dropped, and the
    // first spelling is kept.
    QCOMPARE(items(m->cmbDataPath), (QStringList{a, b}));
    QCOMPARE(items(m->cmbFileName), (QStringList{"ex1.dat", "EX2.DAT"}));
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("ex1.dat"));
    // currentPath has no trailing separator while the listed folder has one, so one is appended
    // before comparing.
    QCOMPARE(QDir::currentPath() + QLatin1Char('/'), a);
    QCOMPARE(m->PlotNote, QString());

    QCOMPARE(m->cmdExit->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
    m->cmdExit->click();
    QCOMPARE(fx.quitCalls, 1);
    // The list is rewritten with CRLF after every entry and without the dropped duplicates.
    QCOMPARE(fx.readDataPath(), (a + "\r\n" + b + "\r\n").toUtf8());
    QVERIFY(fx.promptsDone());
}

// With twelve folders listed, only the first eight survive: in history.PathCount, in the chooser,
// and in the file rewritten on EXIT.
void TestMainScreen::keepsEightOfTwelveFolders()
{
    AppFixture fx;
    QStringList folders;
    for (int i = 1; i <= 12; ++i)
        folders << fx.makeFolder(QStringLiteral("F%1").arg(i));
    fx.writeDataPath(folders);
    frmZOVEK *m = fx.start();
    QCOMPARE(m->history.PathCount, short(8));
    QCOMPARE(items(m->cmbDataPath), folders.mid(0, 8));
    m->cmdExit->click();
    // Eight entries joined by CRLF plus a final CRLF, the same layout as every other list written
    // here.
    QCOMPARE(fx.readDataPath(), (folders.mid(0, 8).join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
    QVERIFY(fx.promptsDone());
}

// An empty list falls back to the program's own folder, with a separator appended, and leaves the
// folder chooser empty. EXIT then writes an empty file instead of adding that fallback folder.
void TestMainScreen::emptyDataPath()
{
    AppFixture fx;
    AppFixture::touch(fx.appFolder(), {"S.DAT"});
    fx.writeDataPath({});
    frmZOVEK *m = fx.start();
    QCOMPARE(m->MainDataPath, fx.appFolder() + QLatin1Char('/'));
    QCOMPARE(m->cmbDataPath->listCount(), 0);
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("S.DAT"));
    m->cmdExit->click();
    // A default-constructed QByteArray is empty, so the file must hold no bytes at all.
    QCOMPARE(fx.readDataPath(), QByteArray());
    QVERIFY(fx.promptsDone());
}

// With no list file at all, the start creates one naming the user's data folder, and EXIT keeps
// it.
void TestMainScreen::missingDataPath()
{
    AppFixture fx;
    const QString data = fx.userDataFolder();
    QVERIFY(QDir().mkpath(data));
    AppFixture::touch(data, {"A.DAT"});
    frmZOVEK *m = fx.start();
    // A first start: created with the user's data folder that holds the samples, which the list
    // holds; nothing goes beside the program.
    QVERIFY(!QFileInfo::exists(fx.appFolder() + QStringLiteral("/data")));
    QCOMPARE(fx.readDataPath(), (data + "\r\n").toUtf8());
    QCOMPARE(m->MainDataPath, data);
    QCOMPARE(m->cmbDataPath->text(), data);
    QCOMPARE(items(m->cmbDataPath), QStringList{data});
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("A.DAT"));
    QCOMPARE(QDir::currentPath() + QLatin1Char('/'), data);
    // EXIT keeps that folder, so the second start is there again.
    m->cmdExit->click();
    QCOMPARE(fx.readDataPath(), (data + "\r\n").toUtf8());
    // Leaves the data folder before the second start, so the working directory can only come from
    // the list and not from the first run.
    QDir::setCurrent(fx.root());
    m = fx.start();
    QCOMPARE(m->MainDataPath, data);
    QCOMPARE(items(m->cmbDataPath), QStringList{data});
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("A.DAT"));
    // A folder chosen later goes on top of it.
    const QString other = fx.makeFolder(QStringLiteral("other"));
    m->cmbDataPath->setText(other);
    // updateFolderHistory commits the chooser's text to the history and returns true here; the
    // refusal cases below return false.
    QVERIFY(m->updateFolderHistory());
    QCOMPARE(items(m->cmbDataPath), (QStringList{other, data}));
    m->cmdExit->click();
    QCOMPARE(fx.readDataPath(), (other + "\r\n" + data + "\r\n").toUtf8());
    QVERIFY(fx.promptsDone());
}

// Each row names what sits where the list file should be, and the reason text expected after the
// file's path. The EFBIG and EACCES texts come from strerror, so they match the host's wording.
void TestMainScreen::unreadableDataPathLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder" << kIsFolder;
    // Opening a FIFO for reading blocks until a writer appears, which is why the start must not
    // simply open it.
    QTest::newRow("a FIFO, which must not stall the start") << "fifo" << kNotOrdinaryFile;
    // /dev/zero never reaches end of file, so reading it whole would not finish.
    QTest::newRow("a link to an endless device") << "zero" << kNotOrdinaryFile;
    // 1LL << 32 is 4,294,967,296 bytes.
    QTest::newRow("far larger than any list") << "huge" << QString::fromUtf8(std::strerror(EFBIG));
    QTest::newRow("no read permission") << "private" << QString::fromUtf8(std::strerror(EACCES));
}

// Anything that cannot be read as the list gives one message and a start in the program's own
// folder. The object at the list's path is left exactly as it was through both the start and EXIT.
void TestMainScreen::unreadableDataPathLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    AppFixture fx;
    AppFixture::touch(fx.appFolder(), {"S.DAT"});
    // encodeName gives the local 8-bit bytes that the POSIX calls below take.
    const QByteArray name = QFile::encodeName(fx.dataPathFile());
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(fx.dataPathFile()));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fx.dataPathFile()));
    else if (kind == QLatin1String("huge"))
        QVERIFY(QFile(fx.dataPathFile()).open(QIODevice::WriteOnly) && QFile::resize(fx.dataPathFile(), 1LL << 32));
    else {
        // The private row first writes a real list, then clears every permission bit on it.
        fx.writeDataPath({fx.makeFolder(QStringLiteral("A"))});
        QCOMPARE(::chmod(name.constData(), 0), 0);
        // Root reads any file, so this case runs as an ordinary user, who may pass through the
        // temporary folder but not read the list.
        QVERIFY(QFile::setPermissions(fx.root(), QFile::permissions(fx.root()) | QFileDevice::ExeOther));
    }
    // lstat reads the link itself in the zero row rather than /dev/zero, so a link replaced by a
    // file would show as a new inode or mode.
    struct stat before{};
    QCOMPARE(::lstat(name.constData(), &before), 0);

    fx.prompts.expectMessage(QStringLiteral("The list of data folders cannot be read, so the program starts in its own "
                                            "folder and leaves the list as it is.\n") +
                             fx.dataPathFile() + QStringLiteral(": ") + reason);
    {
        // Emplaced only for the private row; its lifetime is bounded by the enclosing block, which
        // ends before the checks that follow.
        std::optional<Unprivileged> user;
        if (kind == QLatin1String("private")) {
            user.emplace();
            QVERIFY2(user->active(), Unprivileged::kRefused);
            // Confirms that the drop took effect: the list really cannot be opened before the
            // program tries.
            QVERIFY(!QFile(fx.dataPathFile()).open(QIODevice::ReadOnly));
        }
        frmZOVEK *m = fx.start();
        QVERIFY(fx.promptsDone());
        // The fallback folder carries an appended separator, as in the empty-list case.
        QCOMPARE(m->MainDataPath, fx.appFolder() + QLatin1Char('/'));
        QCOMPARE(m->cmbFileName->text(), QStringLiteral("S.DAT"));
        m->cmdExit->click();
    }
    QCOMPARE(fx.quitCalls, 1);
    QVERIFY(fx.promptsDone());

    struct stat after{};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    // Seconds and nanoseconds are both compared, so a rewrite within the same second would still
    // show.
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// A listed folder that does not exist is still taken as the data path and kept in the chooser,
// after one message asking for a correct path.
void TestMainScreen::missingDefaultFolder()
{
    AppFixture fx;
    const QString gone = fx.root() + QStringLiteral("/gone/");
    fx.writeDataPath({gone});
    fx.prompts.expectMessage(QStringLiteral("The default data path does not exist, please type in the correct data path "
                                            "in the Data Path box"));
    frmZOVEK *m = fx.start();
    QCOMPARE(m->MainDataPath, gone);
    QCOMPARE(items(m->cmbDataPath), QStringList{gone});
    QVERIFY(fx.promptsDone());
}

void TestMainScreen::folderHoldingNulRefused()
{
    // The system would take the name only up to the NUL and list folder A instead.
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    AppFixture::touch(a, {"S.DAT"});
    // QChar(0) places a NUL inside the name, between A and B, with a separator at the end.
    const QString entry = fx.root() + QStringLiteral("/A") + QChar(0) + QStringLiteral("B/");
    fx.writeDataPath({entry});
    fx.prompts.expectMessage(QStringLiteral("The default data path does not exist, please type in the correct data path "
                                            "in the Data Path box"));
    frmZOVEK *m = fx.start();
    QVERIFY(fx.promptsDone());
    // The entry is kept whole in MainDataPath, NUL included, not cut at the NUL.
    QCOMPARE(m->MainDataPath, entry);
    // No files are listed, which shows that folder A, the part before the NUL, was never read.
    QCOMPARE(m->cmbFileName->listCount(), 0);
    // Nor did the working directory move into A.
    QVERIFY(QDir::currentPath() != fx.root() + QStringLiteral("/A"));
    // Kept as it was written, NUL included.
    m->cmdExit->click();
    // encodeName keeps the NUL, so the rewritten entry matches the seeded one byte for byte.
    QCOMPARE(fx.readDataPath(), QFile::encodeName(entry) + "\r\n");
}

// Typing edits MainDataPath at every keystroke. A path without the trailing separator is refused
// when committed, and typing the separator loads that folder's files.
void TestMainScreen::typedFolderWithoutSeparator()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    const QString work = fx.makeFolder(QStringLiteral("A2"));
    AppFixture::touch(a, {"A1.DAT"});
    AppFixture::touch(work, {"W1.DAT"});
    fx.writeDataPath({a});
    frmZOVEK *m = fx.start();

    QLineEdit *edit = m->cmbDataPath->lineEdit();
    edit->setFocus();
    // end(false) moves the cursor to the end without selecting, so Backspace removes only the
    // final separator.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("2"));
    // work is root/A2/, so chopped(1) gives root/A2: the text left once Backspace turned root/A/
    // into root/A and the 2 was typed.
    const QString typed = work.chopped(1);
    QCOMPARE(m->cmbDataPath->text(), typed);
    QCOMPARE(m->MainDataPath, typed);
    // The file text empties at every keystroke; the list still shows the last complete folder.
    QCOMPARE(m->cmbFileName->text(), QString());
    QCOMPARE(items(m->cmbFileName), QStringList{"A1.DAT"});

    // The refusal names the typed text and is expected before the commit that raises it.
    fx.prompts.expectMessage(QStringLiteral("ERROR: Please add a '/' at the end of ") + typed);
    QVERIFY(!m->updateFolderHistory());
    // The history still holds only the folder seeded at start.
    QCOMPARE(m->history.PathCount, short(1));

    QTest::keyClicks(edit, QStringLiteral("/"));
    QCOMPARE(items(m->cmbFileName), QStringList{"W1.DAT"});
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("W1.DAT"));
    QVERIFY(m->updateFolderHistory());
    // The committed folder goes on top of the one seeded at start.
    QCOMPARE(items(m->cmbDataPath), (QStringList{work, a}));
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("W1.DAT"));
    QVERIFY(fx.promptsDone());
}

// Completion must never overwrite typed text: half a folder name and a file prefix both stay
// exactly as typed.
void TestMainScreen::choosersTakeWhatWasTyped()
{
    AppFixture fx;
    const QString slopes = fx.makeFolder(QStringLiteral("SLOPES"));
    AppFixture::touch(slopes, {"TWOC.DAT"});
    fx.writeDataPath({slopes});
    frmZOVEK *m = fx.start();
    // Completion works only in the active window, as a user types.
    m->activateWindow();
    // Waits up to kPatienceMs for the window to become active, since completion only runs there.
    QVERIFY(QTest::qWaitForWindowActive(m, kPatienceMs));

    // A half-typed folder stays half-typed, however well it matches a remembered one.
    QLineEdit *folder = m->cmbDataPath->lineEdit();
    folder->setFocus();
    folder->clear();
    const QString half = fx.root() + QStringLiteral("/SL");
    QTest::keyClicks(folder, half);
    QCOMPARE(m->cmbDataPath->text(), half);
    QCOMPARE(m->MainDataPath, half);

    // Setting a full folder path refreshes the file chooser to that folder's DAT file before the
    // file box is edited.
    m->cmbDataPath->setText(slopes);
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("TWOC.DAT"));
    QLineEdit *file = m->cmbFileName->lineEdit();
    file->setFocus();
    file->clear();
    QTest::keyClicks(file, QStringLiteral("TW"));
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("TW"));
    QVERIFY(fx.promptsDone());
}

// Choosing the third entry and committing it moves it to the top without growing the list: {a, b,
// c} becomes {c, a, b}.
void TestMainScreen::rememberedFolderMovesToTop()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    const QString b = fx.makeFolder(QStringLiteral("B"));
    const QString c = fx.makeFolder(QStringLiteral("C"));
    AppFixture::touch(c, {"C1.DAT"});
    fx.writeDataPath({a, b, c});
    frmZOVEK *m = fx.start();

    m->cmbDataPath->setListIndex(2);
    // setListIndex(2) selects the third entry, and the chooser's click signal is raised directly
    // to act on it.
    emit m->cmbDataPath->click();
    QCOMPARE(m->MainDataPath, c);
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("C1.DAT"));
    QVERIFY(m->updateFolderHistory());
    QCOMPARE(m->history.PathCount, short(3));
    QCOMPARE(items(m->cmbDataPath), (QStringList{c, a, b}));
    // Committing leaves the file already chosen in that folder in place.
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("C1.DAT"));
    m->cmdExit->click();
    QCOMPARE(fx.readDataPath(), (c + "\r\n" + a + "\r\n" + b + "\r\n").toUtf8());
    QVERIFY(fx.promptsDone());
}

// A folder typed in another letter case counts as the one already listed: the list keeps one
// entry, in the spelling first remembered.
void TestMainScreen::folderDifferingOnlyInCase()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("Aa"));
    fx.writeDataPath({a});
    frmZOVEK *m = fx.start();
    m->cmbDataPath->setText(a.toUpper());
    QVERIFY(m->updateFolderHistory());
    QCOMPARE(items(m->cmbDataPath), QStringList{a});
    QCOMPARE(m->history.PathCount, short(1));
    QVERIFY(fx.promptsDone());
}

// A typed folder that does not exist is offered for creation. No makes and remembers nothing, Yes
// makes it and puts it on top, and a folder whose parent is missing is refused with a message even
// after Yes.
void TestMainScreen::newFolderCreatedOrRefused()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    fx.writeDataPath({a});
    frmZOVEK *m = fx.start();

    const QString fresh = fx.root() + QStringLiteral("/fresh/");
    const QString question = QStringLiteral("A folder with the name of ") + fresh +
                             QStringLiteral(" does not exist.  Do you want to create it?");
    m->cmbDataPath->setText(fresh);
    fx.prompts.expectMessage(question, Prompts::Answer::No);
    QVERIFY(!m->updateFolderHistory());
    // After No, neither the folder nor a history entry exists, and the commit reports false.
    QVERIFY(!QDir(fresh).exists());
    QCOMPARE(m->history.PathCount, short(1));

    fx.prompts.expectMessage(question, Prompts::Answer::Yes);
    QVERIFY(m->updateFolderHistory());
    QVERIFY(QDir(fresh).exists());
    QCOMPARE(items(m->cmbDataPath), (QStringList{fresh, a}));

    // A folder whose parent is missing cannot be made: the user is told, nothing is remembered.
    const QString deep = fx.root() + QStringLiteral("/no/such/");
    m->cmbDataPath->setText(deep);
    fx.prompts.expectMessage(QStringLiteral("A folder with the name of ") + deep +
                                 QStringLiteral(" does not exist.  Do you want to create it?"),
                             Prompts::Answer::Yes);
    // An empty expected text stands for a message whose wording is checked afterwards, by its
    // start only.
    fx.prompts.expectMessage(QString());
    QVERIFY(!m->updateFolderHistory());
    QVERIFY(fx.prompts.messages().last().startsWith(QStringLiteral("The folder ") + deep + " could not be created."));
    // Two entries: the folder made after Yes and the one seeded at start.
    QCOMPARE(m->history.PathCount, short(2));
    QVERIFY(fx.promptsDone());
}

// EXIT still quits when the list cannot be written, and names the path together with the system's
// reason.
void TestMainScreen::exitReportsUnwritableDataPath()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    fx.writeDataPath({a});
    frmZOVEK *m = fx.start();
    // A folder in the file's place makes the rename fail.
    QFile::remove(fx.dataPathFile());
    // mkdir at the list's own path leaves a folder where EXIT writes the list.
    QVERIFY(QDir().mkdir(fx.dataPathFile()));
    fx.prompts.expectMessage(QStringLiteral("The list of data folders could not be saved in ") + fx.dataPathFile() +
                             QStringLiteral(", so the next start will not know the folders of this run.\n") +
                             fx.dataPathFile() + QStringLiteral(": ") + QString::fromUtf8(std::strerror(EISDIR)));
    m->cmdExit->click();
    QCOMPARE(fx.quitCalls, 1);
    QVERIFY(fx.promptsDone());
}

// An installed copy run by a user with no home to write in: the program starts on the samples
// installed with it, which it can read, and EXIT says that the folder list could not be
// saved, where and why, not that a file was not found.
void TestMainScreen::installedCopyWithoutAWritableHome()
{
    // The expected messages show where the program then looks: it tries to put the samples under
    // home's share and to save the list under home's config/zovek.
    AppFixture fx;
    fx.hostDataPath = true;
    const QString home = fx.makeFolder(QStringLiteral("home"));
    const UserHome userHome(home);
    const QString installed = fx.installedSamples();
    QVERIFY(QDir().mkpath(installed));
    AppFixture::touch(installed, {"SP1.DAT", "SP2.DAT"});
    // Read and search bits for owner and others, and no write bit, so nothing can be created
    // inside these folders.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Others need search permission on the root to reach the folders below it once the program
    // runs as an ordinary user.
    QVERIFY(QFile::setPermissions(fx.root(), QFile::permissions(fx.root()) | QFileDevice::ExeOther));
    const QStringList readOnlyFolders{installed, fx.appFolder(), home};
    for (const QString &folder : readOnlyFolders)
        QVERIFY(QFile::setPermissions(folder, readOnly));
    const QString denied = QString::fromUtf8(std::strerror(EACCES));
    // home ends in a separator, as every folder from makeFolder does here, so the pieces join
    // directly.
    const QString list = home + QStringLiteral("config/zovek/DataPath");
    fx.prompts.expectMessage(QStringLiteral("The sample problems could not be put into a folder you may write:\n") + home +
                             QStringLiteral("share: ") + denied + QStringLiteral("\n\nThe program starts in ") +
                             installed.chopped(1) +
                             QStringLiteral(", where they can be read; save your own files in another folder."));
    fx.prompts.expectMessage(QStringLiteral("The list of data folders could not be saved in ") + list +
                             QStringLiteral(", so the next start will not know the folders of this run.\n") + home +
                             QStringLiteral("config: ") + denied);
    {
        // Root writes whatever the permissions say: the program runs as an ordinary user.
        Unprivileged asUser;
        QVERIFY2(asUser.active(), Unprivileged::kRefused);
        frmZOVEK *m = fx.start();
        // The start falls back to the installed samples, which remain readable.
        QCOMPARE(m->MainDataPath, installed);
        QCOMPARE(m->cmbFileName->items(), (QStringList{"SP1.DAT", "SP2.DAT"}));
        QCOMPARE(m->cmbFileName->text(), QStringLiteral("SP1.DAT"));
        m->cmdExit->click();
    }
    // Owner write is restored once the ordinary user's block has ended.
    for (const QString &folder : readOnlyFolders)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(fx.quitCalls, 1);
    QVERIFY(fx.promptsDone());
    // No list file was left behind at the path the second message named.
    QVERIFY(!QFile::exists(list));
}

// A folder named in another encoding: every button stores DataFile in the folder's own bytes,
// and the input screen and the editor offer it as the main screen shows it.
void TestMainScreen::everyButtonStoresOneDataFile()
{
    AppFixture fx;
    // The folder name is raw bytes appended to the root's encoded name, so it exists on disk only
    // as those bytes.
    const std::string raw = QFile::encodeName(fx.root()).toStdString() + "/d\xe9p\xf4t/";
    // POSIX mkdir takes the bytes unchanged, where a QString would first have to be encoded.
    QCOMPARE(::mkdir(raw.c_str(), 0700), 0);
    const std::string file = raw + "A.DAT";
    // QTemporaryDir cannot name what it did not make.
    struct Cleanup
    {
        std::string file, folder;
        // Removes the file before the folder, because rmdir only removes an empty folder.
        ~Cleanup()
        {
            ::unlink(file.c_str());
            ::rmdir(folder.c_str());
        }
    } cleanup{file, raw};
    // saveUserFile reports success with number 0; the list is then written holding the raw folder
    // bytes followed by CRLF.
    QCOMPARE(saveUserFile(file, "TITLE\r\n").number, 0);
    QCOMPARE(saveUserFile(nativeName(fx.dataPathFile()), raw + "\r\n").number, 0);
    frmZOVEK *m = fx.start();
    // The main screen shows the folder under shownName, not under its raw bytes.
    QCOMPARE(m->MainDataPath, shownName(raw));
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("A.DAT"));
    const QString shown = m->MainDataPath + QStringLiteral("A.DAT");

    // The viewers find no result files beside it and say so.
    for (QPushButton *button : {m->cmdVuruzavu, m->cmdEdit, m->cmdGraph, m->cmdDIZI3V, m->cmdContour}) {
        // DataFile is cleared before each click, so the comparison proves that this button set it.
        fx.app().state().DataFile.clear();
        // Only the three viewers raise a message; it is queued as empty text because its wording
        // is not checked.
        const bool viewer = button != m->cmdVuruzavu && button != m->cmdEdit;
        if (viewer)
            fx.prompts.expectMessage({});
        button->click();
        // DataFile must hold the raw byte path, not the name the screen shows.
        QVERIFY2(fx.app().state().DataFile == file, qPrintable(button->objectName()));
        // Waits up to kPatienceMs until none of the graph, plan or contour windows is loaded
        // before the next button.
        QTRY_VERIFY_WITH_TIMEOUT(!fx.app().forms().graph.isLoaded() && !fx.app().forms().plan.isLoaded() &&
                                     !fx.app().forms().contour.isLoaded(),
                                 kPatienceMs);
    }

    // Two open-file prompts, each answered with no file, one for each Open below.
    fx.prompts.expectOpenFile(std::nullopt).expectOpenFile(std::nullopt);
    fx.app().forms().input.form()->mnuOpen->trigger();
    // The dialog is offered the name as the main screen shows it, folder plus A.DAT.
    QCOMPARE(fx.prompts.asked().last().text, shown);
    fx.app().forms().editor.form()->mnuOpen->trigger();
    QCOMPARE(fx.prompts.asked().last().text, shown);
    QVERIFY(fx.promptsDone());
}

// Pins the main screen's size and a single button row: each button carries its caption, sits at
// the same y and lies further right than the one before.
void TestMainScreen::layout()
{
    AppFixture fx;
    fx.writeDataPath({fx.makeFolder(QStringLiteral("A"))});
    frmZOVEK *m = fx.start();
    QCOMPARE(m->size(), QSize(643, 453));
    const QList<QPushButton *> row{m->cmdManual, m->cmdVuruzavu, m->cmdANALYSIS, m->cmdEdit,
                                   m->cmdGraph,  m->cmdContour,  m->cmdDIZI3V,   m->cmdExit};
    const QStringList captions{" &MANUAL", " ZOVEK&INP", "&ZOVEK", "&EDITOR", "&SECTION", "&CONTOUR", "&DIZI3V", "E&XIT"};
    for (int i = 0; i < row.size(); ++i) {
        QCOMPARE(row[i]->text(), captions[i]);
        QCOMPARE(row[i]->y(), 344);
        if (i > 0)
            QVERIFY(row[i]->x() > row[i - 1]->x());
    }
    // Tab order: the choosers, then the buttons from " ZOVEK&INP" on, " &MANUAL" last.
    QWidget *w = m->cmbFileName;
    const QList<QWidget *> order{m->cmdVuruzavu, m->cmdANALYSIS, m->cmdEdit, m->cmdGraph,
                                 m->cmdContour,  m->cmdDIZI3V,   m->cmdExit, m->cmdManual};
    for (QWidget *next : order) {
        QWidget *n = w->nextInFocusChain();
        // Skips widgets that are not siblings of the buttons or that take no focus, so each step
        // lands on the next button that can take focus.
        while (n && (n->parentWidget() != m->cmdExit->parentWidget() || n->focusPolicy() == Qt::NoFocus))
            n = n->nextInFocusChain();
        QCOMPARE(n, next);
        w = next;
    }
    QVERIFY(fx.promptsDone());
}

// The program goes with windows open, hidden and closed: every window it made goes with it, each
// once, the closed one included while its close box's deletion is still pending.
void TestMainScreen::exitFreesEveryWindow()
{
    // Windows that existed before the fixture are left out of every count below.
    const QWidgetList before = QApplication::topLevelWidgets();
    // Held in an optional so that reset can destroy the fixture partway through, standing for the
    // program's end.
    std::optional<AppFixture> fx(std::in_place);
    fx->writeDataPath({fx->makeFolder(QStringLiteral("A"))});
    frmZOVEK *m = fx->start();
    m->cmdVuruzavu->click();
    m->cmdEdit->click();
    m->cmdManual->click();
    m->mnuWTFH->trigger();
    // mnuEX1 is looked up by object name among the main screen's children.
    auto *example = m->findChild<QAction *>(QStringLiteral("mnuEX1"));
    QVERIFY(example);
    example->trigger();
    QWidget *help = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHelp") && w->isVisible())
            help = w;
    QVERIFY(help);
    // Closing the help window leaves its deletion pending, the case the overview comment names.
    QVERIFY(help->close());
    QVERIFY(fx->promptsDone());

    // A QPointer becomes null when its widget is deleted, which is how each window's end is
    // detected.
    QList<QPointer<QWidget>> made;
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w) && !w->parentWidget()) {
            made << w;
            names << QLatin1String(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        }
    // Each listed form must be among them, matched by the object name after the class name.
    for (const char *form : {"frmZOVEK", "frmVuruzavu", "frmEditor", "frmManual", "frmHelp", "frmEx1"})
        QVERIFY2(std::any_of(names.begin(), names.end(),
                             [form](const QString &n) { return n.endsWith(QLatin1Char(' ') + QLatin1String(form)); }),
                 form);

    fx.reset();
    // Checked before any posted deletion runs, so destroying the fixture must itself have deleted
    // every window, the closed help included.
    for (qsizetype i = 0; i < made.size(); ++i)
        QVERIFY2(made[i].isNull(), qPrintable(names[i] + QStringLiteral(" outlived the program")));
    // Runs the pending deferred deletions; after that the number of top-level widgets must be back
    // to where it was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
}

void TestMainScreen::exitAsksForUnsavedWork_data()
{
    // The answers are Prompts::Answer values stored as int; 0 means that question is not expected
    // at all.
    QTest::addColumn<bool>("editorChanged");
    QTest::addColumn<bool>("inputUnsaved");
    QTest::addColumn<bool>("inputClosed"); // the input screen left by its close box
    QTest::addColumn<int>("editorAnswer");
    QTest::addColumn<int>("inputAnswer");
    QTest::addColumn<bool>("ends");
    using A = Prompts::Answer;
    QTest::newRow("saved work: no question") << false << false << false << 0 << 0 << true;
    QTest::newRow("editor text, Cancel") << true << false << false << int(A::Cancel) << 0 << false;
    QTest::newRow("editor text, No") << true << false << false << int(A::No) << 0 << true;
    QTest::newRow("editor text, Yes saves it") << true << false << false << int(A::Yes) << 0 << true;
    QTest::newRow("input data, Cancel") << false << true << false << 0 << int(A::Cancel) << false;
    QTest::newRow("input data, Yes saves it") << false << true << false << 0 << int(A::Yes) << true;
    // The close box asked, and No gave the changes up: EXIT does not ask again.
    QTest::newRow("input screen closed, No") << false << true << true << 0 << 0 << true;
    QTest::newRow("both, the editor first") << true << true << false << int(A::No) << int(A::Yes) << true;
    QTest::newRow("both, Cancel in the editor asks no more") << true << true << false << int(A::Cancel) << 0 << false;
}

// EXIT asks the editor's and the input screen's questions for work not saved, each naming its
// window and file and asked about that window, which comes to the front; Cancel keeps the
// program running and DataPath as it was.
void TestMainScreen::exitAsksForUnsavedWork()
{
    QFETCH(bool, editorChanged);
    QFETCH(bool, inputUnsaved);
    QFETCH(bool, inputClosed);
    QFETCH(int, editorAnswer);
    QFETCH(int, inputAnswer);
    QFETCH(bool, ends);
    // The editor opens NOTES.TXT, and the input screen gets a new, changed problem that is saved
    // or left unsaved as the row says.
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("A"));
    const QString text = folder + QStringLiteral("NOTES.TXT");
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written with CRLF; the final check expects the typed words before this first line.
        f.write("first line\r\n");
    }
    fx.writeDataPath({folder});
    frmZOVEK *m = fx.start();

    m->cmdEdit->click();
    frmEditor *e = fx.app().forms().editor.form();
    QVERIFY(e);
    fx.prompts.expectOpenFile(text);
    e->mnuOpen->trigger();
    if (editorChanged) {
        e->txtEditor->setFocus();
        // Typed at the start of the text, so a save by EXIT makes the file begin with more first
        // line.
        QTest::keyClicks(e->txtEditor, QStringLiteral("more "));
    }

    m->cmdVuruzavu->click();
    frmVuruzavu *in = fx.app().forms().input.form();
    QVERIFY(in);
    in->mnuNew->trigger();
    // Setting these values on a new problem leaves the input screen with changes.
    fx.app().problem().NBL = InputValue::int16(2);
    fx.app().problem().NSOIL = InputValue::int16(1);
    if (!inputUnsaved) {
        fx.prompts.expectMessage(QStringLiteral("File with a filename of Untitled.DAT has been saved"));
        // Saving here clears the input screen's changes, so EXIT has nothing to ask about it.
        in->cmdSave->click();
    }
    const QString untitled = folder + QStringLiteral("Untitled.DAT");
    const QString inputQuestion = QStringLiteral("The VURUZAVU Screen holds changes to ") + untitled +
                                  QStringLiteral(" that are not saved.  Do you want to save the file?");
    if (inputClosed) {
        fx.prompts.expectMessage(inputQuestion, Prompts::Answer::No);
        QVERIFY(in->close());
        // The close box's deletion is deferred; running the posted deletions lets isLoaded report
        // false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fx.app().forms().input.isLoaded());
    }
    QVERIFY(fx.promptsDone());
    // The save above made Untitled.DAT; removing it lets the last check show whether EXIT's Yes
    // wrote it again.
    QFile::remove(folder + QStringLiteral("Untitled.DAT"));
    // What EXIT would write differs from what the file holds now.
    fx.writeDataPath({});
    // Kept so that a cancelled EXIT can be shown to leave the file as it was.
    const QByteArray dataPathBefore = fx.readDataPath();
    // The editor is behind the main screen.
    m->raise();
    m->activateWindow();

    if (editorAnswer)
        fx.prompts.expectMessage(QStringLiteral("The Editor Screen holds changes to ") + text +
                                     QStringLiteral(" that are not saved.  Do you like to save the file?"),
                                 Prompts::Answer(editorAnswer));
    if (inputAnswer)
        fx.prompts.expectMessage(inputQuestion, Prompts::Answer(inputAnswer));
    // A Yes to the input question adds the saved message after it.
    if (inputAnswer == int(Prompts::Answer::Yes))
        fx.prompts.expectMessage(QStringLiteral("File with a filename of Untitled.DAT has been saved"));
    m->cmdExit->click();
    QVERIFY(fx.promptsDone());
    const QList<ScriptedPrompts::Asked> &asked = fx.prompts.asked();
    // Starts at the prompts raised by EXIT alone: with the editor answered No and the input
    // answered Yes, three are skipped back from the end, the two questions and the saved message.
    for (qsizetype i = asked.size() - (editorAnswer != 0) - (inputAnswer != 0) - (inputAnswer == int(Prompts::Answer::Yes));
         i < asked.size(); ++i)
        if (asked[i].text.contains(QLatin1String("holds changes")))
            QCOMPARE(asked[i].owner.data(), asked[i].text.contains(QLatin1String("Editor")) ? static_cast<QWidget *>(e)
                                                                                         : static_cast<QWidget *>(in));
    if (editorAnswer)
        QVERIFY(e->isVisible());
    QCOMPARE(fx.quitCalls, ends ? 1 : 0);
    // After Cancel the list file still holds what writeDataPath({}) left; otherwise EXIT wrote the
    // folder back.
    if (!ends)
        QCOMPARE(fx.readDataPath(), dataPathBefore);
    else
        QCOMPARE(fx.readDataPath(), (folder + QStringLiteral("\r\n")).toUtf8());
    QFile saved(text);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().startsWith("more first line"), editorAnswer == int(Prompts::Answer::Yes));
    // Untitled.DAT exists again only if EXIT's Yes saved the input screen.
    QCOMPARE(QFile::exists(folder + QStringLiteral("Untitled.DAT")), inputAnswer == int(Prompts::Answer::Yes));
}

namespace {

// A program whose folder A holds a copy of a shipped data file, opened both in the editor and,
// through Old, in the input screen.
struct OneFileTwoWindows
{
    // Both windows below point into this fixture, which owns the program for the test's lifetime.
    AppFixture fx;
    QString folder, path;
    frmEditor *editor = nullptr;
    frmVuruzavu *input = nullptr;

    // Copies the shipped file into folder A, starts the program on it, and opens the copy in the
    // editor and then in the input screen; each open-file prompt is answered with the copy's path.
    OneFileTwoWindows()
    {
        folder = fx.makeFolder(QStringLiteral("A"));
        path = folder + QStringLiteral("NONCIRC.DAT");
        // ZOVEK_TEST_DATA is a string literal joined to the relative path at compile time.
        QFile::copy(QStringLiteral(ZOVEK_TEST_DATA "/datafiles/NONCIRC.DAT"), path);
        fx.writeDataPath({folder});
        frmZOVEK *m = fx.start();
        m->cmdEdit->click();
        editor = fx.app().forms().editor.form();
        fx.prompts.expectOpenFile(path);
        editor->mnuOpen->trigger();
        m->cmdVuruzavu->click();
        input = fx.app().forms().input.form();
        fx.prompts.expectOpenFile(path);
        input->mnuOpen->trigger();
    }
    // The question the input screen asks about its unsaved problem in the copy.
    QString inputQuestion() const
    {
        return QStringLiteral("The VURUZAVU Screen holds changes to ") + path +
               QStringLiteral(" that are not saved.  Do you want to save the file?");
    }
    // The question a window asks before it replaces a file written since it last read or saved it.
    QString changedOnDisk(const QString &window) const
    {
        return QStringLiteral("File ") + path + QStringLiteral(" has been changed on the disk since the ") + window +
               QStringLiteral(" read or saved it, by another window or program.  Do you want to override it?");
    }
    // Returns a marker when the file cannot be opened, so the later comparisons fail instead of
    // matching empty contents.
    QByteArray onDisk() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

void TestMainScreen::twoWindowsOnOneFile_data()
{
    // The answer is stored as an int and converted back with Prompts::Answer.
    QTest::addColumn<int>("overrideAnswer"); // to the input screen's question about the editor's save
    QTest::newRow("No keeps the editor's save and the program") << int(Prompts::Answer::No);
    QTest::newRow("Yes writes the input screen's problem") << int(Prompts::Answer::Yes);
}

// At EXIT the editor saves its text into the file the input screen read with Old: the input
// screen's Yes then asks before it replaces that save.
void TestMainScreen::twoWindowsOnOneFile()
{
    // The editor's text and the input screen's problem both change, and EXIT saves the editor
    // first.
    QFETCH(int, overrideAnswer);
    OneFileTwoWindows w;
    QVERIFY(w.fx.promptsDone());
    w.editor->txtEditor->setFocus();
    QTest::keyClicks(w.editor->txtEditor, QStringLiteral("EDITED "));
    // Changing TITLE gives the input screen unsaved changes to the same file.
    w.fx.app().problem().TITLE = "Changed in the input screen";

    w.fx.prompts.expectMessage(QStringLiteral("The Editor Screen holds changes to ") + w.path +
                                   QStringLiteral(" that are not saved.  Do you like to save the file?"),
                               Prompts::Answer::Yes);
    w.fx.prompts.expectMessage(w.inputQuestion(), Prompts::Answer::Yes);
    // The editor's save changed the file after the input screen read it, so the input screen asks
    // before replacing it.
    w.fx.prompts.expectMessage(w.changedOnDisk(QStringLiteral("VURUZAVU Screen")), Prompts::Answer(overrideAnswer));
    if (overrideAnswer == int(Prompts::Answer::Yes))
        w.fx.prompts.expectMessage(QString()); // "has been saved"
    w.fx.main()->cmdExit->click();
    QVERIFY(w.fx.promptsDone());
    const bool overridden = overrideAnswer == int(Prompts::Answer::Yes);
    // No to the override keeps the program running: quitCalls stays 0.
    QCOMPARE(w.fx.quitCalls, overridden ? 1 : 0);
    QCOMPARE(w.onDisk().startsWith("EDITED "), !overridden);
    QCOMPARE(w.onDisk().contains("Changed in the input screen"), overridden);
    // Yes ended the program with the input screen's problem on disk; nothing is left to check.
    if (overridden)
        return;
    // The editor's file is its own again, while the input screen still asks before replacing it.
    w.fx.prompts.expectMessage(w.changedOnDisk(QStringLiteral("VURUZAVU Screen")), Prompts::Answer::No);
    // A later Save from the input screen still asks before replacing the editor's file, and No
    // keeps it.
    w.input->cmdSave->click();
    QVERIFY(w.fx.promptsDone());
    QVERIFY(w.onDisk().startsWith("EDITED "));
}

void TestMainScreen::inputCloseBoxAsks_data()
{
    QTest::addColumn<bool>("changed");
    // The close box's answer as an int; 0 means that no question is expected.
    QTest::addColumn<int>("answer"); // to the close box's question; 0: none asked
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("only opened with Old: nothing asked") << false << 0 << true << false;
    QTest::newRow("changed, Cancel keeps the screen") << true << int(Prompts::Answer::Cancel) << false << false;
    QTest::newRow("changed, No gives the changes up") << true << int(Prompts::Answer::No) << true << false;
    QTest::newRow("changed, Yes saves") << true << int(Prompts::Answer::Yes) << true << true;
}

// The input screen's close box asks, as its Exit and the editor's close box do, only about a
// problem changed since Old; the main screen closed first changes nothing. What it settled is
// not asked about again at EXIT.
void TestMainScreen::inputCloseBoxAsks()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    OneFileTwoWindows w;
    QVERIFY(w.fx.promptsDone());
    // Kept so the rows that save nothing can prove the file unchanged.
    const QByteArray before = w.onDisk();
    if (changed)
        w.fx.app().problem().TITLE = "Changed in the input screen";
    // Closing the main screen first must not change what the input screen's close box does.
    w.fx.main()->close();
    if (answer)
        w.fx.prompts.expectMessage(w.inputQuestion(), Prompts::Answer(answer));
    if (saved)
        w.fx.prompts.expectMessage(QString()); // "has been saved"
    // close returns false only when Cancel keeps the screen open.
    QCOMPARE(w.input->close(), closes);
    QVERIFY(w.fx.promptsDone());
    if (answer)
        QCOMPARE(w.fx.prompts.asked()[w.fx.prompts.asked().size() - 1 - saved].owner.data(),
                 static_cast<QWidget *>(w.input));
    QCOMPARE(w.onDisk().contains("Changed in the input screen"), saved);
    if (!saved)
        QCOMPARE(w.onDisk(), before);
    // EXIT asks only about what the close box left open.
    if (answer == int(Prompts::Answer::Cancel))
        w.fx.prompts.expectMessage(w.inputQuestion(), Prompts::Answer::No);
    // Only the Cancel row leaves a change unsettled, so only there does EXIT ask again, answered
    // No.
    w.fx.main()->cmdExit->click();
    QVERIFY(w.fx.promptsDone());
    QCOMPARE(w.fx.quitCalls, 1);
}

// Two copies of the program on one folder list: the first saves a folder it chose while the
// second runs, and the second's EXIT keeps it beside its own.
void TestMainScreen::secondCopyKeepsTheFirstCopysFolders()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    const QString b = fx.makeFolder(QStringLiteral("B"));
    const QString c = fx.makeFolder(QStringLiteral("C"));
    fx.writeDataPath({a});
    frmZOVEK *m = fx.start();
    // Rewritten while this run is open, standing for a second copy's EXIT.
    fx.writeDataPath({c, a}); // the first copy's EXIT
    m->cmbDataPath->setText(b);
    QVERIFY(m->updateFolderHistory());
    m->cmdExit->click();
    QVERIFY(fx.promptsDone());
    // EXIT merges: this run's new folder first, then the entries the file holds now, c before a,
    // without duplicating a.
    QCOMPARE(fx.readDataPath(), (b + "\r\n" + c + "\r\n" + a + "\r\n").toUtf8());
}

// A folder that is there but cannot be read is named with the host's reason; no drive is asked for.
void TestMainScreen::unreadableFolderIsNamed()
{
    AppFixture fx;
    const QString a = fx.makeFolder(QStringLiteral("A"));
    const QString locked = fx.makeFolder(QStringLiteral("locked"));
    fx.writeDataPath({a});
    frmZOVEK *m = fx.start();
    // Only the owner's write bit is left: neither read nor search, so listing the folder fails.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    {
        Unprivileged user;
        Unprivileged::own(locked);
        fx.prompts.expectMessage(QStringLiteral("The data path ") + locked + QStringLiteral(" cannot be read: ") +
                                 QString::fromLocal8Bit(std::strerror(EACCES)) +
                                 QStringLiteral(".  You can still click OK but change it in the Data Path box to "
                                                "the folder you want."));
        // setText alone raises the message; no commit is needed for it.
        m->cmbDataPath->setText(locked);
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(fx.promptsDone());
    // The unreadable folder is still taken as the data path after the message.
    QCOMPARE(m->MainDataPath, locked);
}

// Main 2 says that it leaves the main screen's buttons in view below it.
void TestMainScreen::mainScreenHelpLeavesTheButtonsInView()
{
    AppFixture fx;
    fx.writeDataPath({fx.makeFolder(QStringLiteral("A"))});
    frmZOVEK *m = fx.start();
    // A main screen placed a little higher than it opens, as on a window manager whose caption
    // bars push the help window down onto the buttons.
    m->move(m->x(), m->y() - 120);
    // Opens the help window titled Main 2, which is found below by that title.
    m->mnuMSATR->trigger();
    QWidget *help = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QLatin1String("Main 2") && w->isVisible())
            help = w;
    QVERIFY(help);
    // Spans from the top-left corner of the first button to the bottom-right corner of EXIT, in
    // global coordinates.
    const QRect row(m->cmdManual->mapToGlobal(QPoint(0, 0)),
                    m->cmdExit->mapToGlobal(QPoint(m->cmdExit->width(), m->cmdExit->height())));
    // The help window's frame must end strictly above the button row; the message gives both
    // positions when it does not.
    QVERIFY2(help->frameGeometry().bottom() < row.top(),
             qPrintable(QStringLiteral("help ends at %1, the buttons start at %2")
                            .arg(help->frameGeometry().bottom())
                            .arg(row.top())));
    // Nor may the help window be pushed above the screen's usable area.
    QVERIFY(help->frameGeometry().top() >= help->screen()->availableGeometry().top());
    QVERIFY(fx.promptsDone());
}

// Creates the QApplication the widgets need and runs each private slot as a test case.
QTEST_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"
