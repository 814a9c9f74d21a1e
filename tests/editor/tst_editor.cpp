#include "AppFixture.h"
#include "help/HelpWindows.h"
#include "InputUser.h"
#include "ReadOnlyTarget.h"
#include "Unprivileged.h"

#include "app/ApplicationForms.h"
#include "platform/core/ErrorText.h"
#include "app/frmZOVEK.h"
#include "editor/EditorText.h"
#include "editor/frmEditor.h"
#include "platform/ui/Chooser.h"
#include "PdfPages.h"
#include "PrintedPaper.h"
#include "RecordingPrinter.h"
#include "SmallFileSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleHints>
#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <optional>

using namespace zovek;

namespace {

const QString kNotOpen = QStringLiteral("File not open");
const QString kExitNotOpen = QStringLiteral("File not open.  Click the X at the upper right corner to exit.");
const QString kFilters = QStringLiteral("All Files (*.*);;Data Files (*.DAT);;Text Files (*.TXT)");
const QString kSaveQuestion = QStringLiteral("Do you like to save the file?");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The bytes a save writes for a text, handed over a line at a time as the editor hands its lines.
std::string savedBytes(const EditorText &t)
{
    FileBytes bytes(t.newLineEnd, t.text.size());
    const std::string_view text = t.text;
    std::size_t start = 0;
    for (std::size_t line = 0, end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1, ++line)
        bytes.line(text.substr(start, end - start), line < t.ends.size() ? t.ends[line] : LineEnd::None);
    return bytes.finish(text.substr(start));
}

QString numberedMessage(int number)
{
    return QStringLiteral("ERROR MESSAGE: ") + QString::fromStdString(errorText(number));
}

// The program started on one data folder, with the editor opened by the main screen's button.
struct EditorSession
{
    AppFixture fx;
    QString folder;
    RecordingPrinter printer;

    explicit EditorSession(const QString &fileName = QStringLiteral("A.DAT"))
    {
        folder = fx.makeFolder(QStringLiteral("D"));
        fx.writeDataPath({folder});
        fx.start();
        fx.app().setPrinter(&printer);
        main()->cmbFileName->setText(fileName);
        main()->cmdEdit->click();
    }
    frmZOVEK *main() { return fx.main(); }
    frmEditor *editor() { return fx.app().forms().editor.form(); }
    // A closed window goes once the event loop deletes it.
    bool editorGone()
    {
        settleWindows();
        return !fx.app().forms().editor.isLoaded();
    }
    // Opens a file through the dialog; a file in another folder is given with its folder.
    void open(const QString &path)
    {
        fx.prompts.expectOpenFile(path);
        editor()->mnuOpen->trigger();
    }
    void type(const QString &keys)
    {
        editor()->txtEditor->setFocus();
        QTest::keyClicks(editor()->txtEditor, keys);
    }
};

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileBytesAndText_data();
    void fileBytesAndText();
    void fingerprintTellsTextsApart();
    void windowAsBuilt();
    void noFileStateRefuses();
    void openTakesTheChosenNameAsIs_data();
    void openTakesTheChosenNameAsIs();
    void openCancelKeepsEdits();
    void openFailuresKeepTheText_data();
    void openFailuresKeepTheText();
    void editorButtonShowsTheOpenEditorAgain();
    void editorButtonChecksTheFolderFirst();
    void openWithMissingDataFolder();
    void userChangesOneValueAndSaves();
    void openAndSaveKeepEveryByte_data();
    void openAndSaveKeepEveryByte();
    void typedLinesTakeTheMostCommonEnd();
    void saveAsIntoAnotherFolder();
    void saveAsOntoExistingFileAsks();
    void saveAsThroughLinkNamesTheFileWritten();
    void saveAsAcceptedAsOfferedKeepsTheName_data();
    void saveAsAcceptedAsOfferedKeepsTheName();
    void saveAsOntoReadOnlyFile_data();
    void saveAsOntoReadOnlyFile();
    void failedSavesKeepTheOldFile_data();
    void failedSavesKeepTheOldFile();
    void fullDiskKeepsTheOldFile();
    void exitAnswers_data();
    void exitAnswers();
    void exitComparesTheText_data();
    void exitComparesTheText();
    void exitWithFailedSaveStays();
    void saveAsksBeforeReplacingAChangeOnDisk_data();
    void saveAsksBeforeReplacingAChangeOnDisk();
    void altWithALetterTypesNothing();
    void cutCopyPaste();
    void caretStaysSteadyOnALongLine();
    void textBeyondSingleBytesIsNotSaved();
    void helpStoresTopic();
    void printPages_data();
    void printPages();
    void printFailureIsToldOnce();
    void printShowsProgressAndCanBeCancelled();
    void printSetsAPageOfLongLinesSmaller();
    void printContinuesLongLines();
    void printOfAPrivateTextIsPrivate();
    void saveSaysWhatTheFileCouldNotKeep();
    void openTooLargeToShow();
    void printOntoANearlyFullDisk_data();
    void printOntoANearlyFullDisk();
};

// The host's file dialog, which some tests let answer, keeps its settings in the test area,
// not in the user's own configuration.
void TestEditor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestEditor::fileBytesAndText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");  // what saving the untouched text writes
    QTest::addColumn<int>("lines");         // line ends the editor shows
    QTest::addColumn<int>("typedEnd");      // the end a typed line gets

    const int crlf = int(LineEnd::CrLf), lf = int(LineEnd::Lf), cr = int(LineEnd::Cr);
    QTest::newRow("CR LF file comes back") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << 2 << crlf;
    QTest::newRow("LF file keeps LF") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << 2 << lf;
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\na\r\n") << QByteArray("\r\n\r\na\r\n") << 3 << crlf;
    QTest::newRow("no final line end gains one of the file's kind")
        << QByteArray("a\nb") << QByteArray("a\nb\n") << 1 << lf;
    QTest::newRow("empty file gains CR LF") << QByteArray() << QByteArray("\r\n") << 0 << crlf;
    QTest::newRow("mixed ends each kept") << QByteArray("a\r\nb\nc\r\n") << QByteArray("a\r\nb\nc\r\n") << 3 << crlf;
    QTest::newRow("mostly LF: a missing end is LF")
        << QByteArray("a\nb\r\nc\nd") << QByteArray("a\nb\r\nc\nd\n") << 3 << lf;
    QTest::newRow("a tie goes to CR LF") << QByteArray("a\nb\r\nc") << QByteArray("a\nb\r\nc\r\n") << 2 << crlf;
    QTest::newRow("CR on its own ends a line") << QByteArray("a\rb\r\n") << QByteArray("a\rb\r\n") << 2 << crlf;
    QTest::newRow("final CR kept") << QByteArray("a\r") << QByteArray("a\r") << 1 << cr;
    QTest::newRow("CR before CR LF is two ends") << QByteArray("a\r\r\nb\r\n") << QByteArray("a\r\r\nb\r\n") << 3 << crlf;
    QTest::newRow("CR file keeps CR") << QByteArray("a\rb\r") << QByteArray("a\rb\r") << 2 << cr;
}

void TestEditor::fileBytesAndText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QFETCH(int, lines);
    QFETCH(int, typedEnd);
    EditorText t = textFromFile(bytes.toStdString());
    QVERIFY(t.text.find('\r') == std::string::npos);
    QCOMPARE(std::count(t.text.begin(), t.text.end(), '\n'), lines);
    QCOMPARE(int(t.newLineEnd), typedEnd);
    QCOMPARE(QByteArray::fromStdString(savedBytes(t)), saved);
    // A line typed after the last one takes the typed end.
    const std::string typedBytes = typedEnd == int(LineEnd::Lf) ? "\n" : typedEnd == int(LineEnd::Cr) ? "\r" : "\r\n";
    if (!t.text.empty() && t.text.back() == '\n') {
        t.text += "new\n";
        QCOMPARE(savedBytes(t), saved.toStdString() + "new" + typedBytes);
    }
}

// The fingerprint that stands for the saved text: the same whatever pieces the text comes in,
// different for the edits a user makes that keep the length.
void TestEditor::fingerprintTellsTextsApart()
{
    const std::string text = "TITLE\n 1   (2) NCASE\n .1  (3) SEIC\nlast line without end";
    const TextFingerprint whole = fingerprintOf(text);
    QCOMPARE(whole.size, std::uint64_t(text.size()));
    for (std::size_t a = 0; a <= text.size(); ++a) {
        for (std::size_t b = a; b <= text.size(); b += 3) {
            TextHasher pieces;
            pieces.add(std::string_view(text).substr(0, a));
            pieces.add(std::string_view(text).substr(a, b - a));
            pieces.add(std::string_view(text).substr(b));
            QCOMPARE(pieces.result(), whole);
        }
    }
    std::vector<std::string> edits = {
        "TITLE\n 1   (2) NCASE\n .2  (3) SEIC\nlast line without end",  // one digit
        "TITLE\n .1  (3) SEIC\n 1   (2) NCASE\nlast line without end",  // two lines swapped
        "TITLE\n 1   (2) NCASE\n .1  (3) SEIC\nlast line without enD",  // the last byte
        "TITLE 1   (2) NCASE\n\n .1  (3) SEIC\nlast line without end",  // a line end moved
        "TITLE\n 1   (2) NCASE\n .1  (3) SEIC\nlast line without end\n", // one more byte
    };
    for (const std::string &edit : edits)
        QVERIFY2(!(fingerprintOf(edit) == whole), edit.c_str());
    QVERIFY(!(fingerprintOf("") == fingerprintOf(std::string(1, '\0'))));
}

void TestEditor::windowAsBuilt()
{
    EditorSession s;
    frmEditor *e = s.editor();
    QVERIFY(e && e->isVisible());
    QCOMPARE(e->windowTitle(), QStringLiteral("Editor Screen"));
    QCOMPARE(e->CurFile, (s.folder + "A.DAT").toStdString());
    QCOMPARE(s.fx.app().state().DataFile, e->CurFile);
    QVERIFY(e->txtEditor->toPlainText().isEmpty());
    QCOMPARE(e->FileOpenFlag, std::int16_t(0));
    QStringList menus;
    for (QAction *a : e->menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Help"}));
    QStringList items;
    for (QAction *a : e->mnuFile->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, (QStringList{"&Open", "&Save", "Save &as", "&Print", "-", "E&xit"}));
    // The text box fills the window's inner area, also after a resize.
    e->resize(e->width() + 40, e->height() + 30);
    QCoreApplication::processEvents();
    QCOMPARE(e->txtEditor->width(), e->width());
    QCOMPARE(e->txtEditor->geometry().bottom(), e->height() - 1);

    writeFile(s.folder + "A.DAT", "TITLE\r\n 1   (2) NCASE\r\n");
    s.open(s.folder + "A.DAT");
    QCOMPARE(s.fx.prompts.asked().last().filter, kFilters);
    QCOMPARE(s.fx.prompts.asked().last().selectedFilter, QStringLiteral("Data Files (*.DAT)"));
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT));
    QVERIFY(e->grab().save(QStringLiteral(ZOVEK_TEST_OUT "/editor.png")));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::noFileStateRefuses()
{
    EditorSession s;
    frmEditor *e = s.editor();
    s.fx.prompts.expectMessage(kNotOpen).expectMessage(kNotOpen).expectMessage(kNotOpen).expectMessage(kExitNotOpen);
    e->mnuSave->trigger();
    e->mnuSaveAs->trigger();
    e->mnuPrint->trigger();
    e->mnuExit->trigger();
    QVERIFY(e->isVisible());
    QVERIFY(s.printer.jobs().empty());
    QCOMPARE(s.fx.prompts.asked().size(), 4);
    // Without a file the close box closes at once: there is nothing to lose.
    e->close();
    QVERIFY(s.editorGone());
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::openTakesTheChosenNameAsIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dataFile");
    QTest::newRow("data file") << "B.dat" << true;
    QTest::newRow("printout") << "B.TXT" << false;
    QTest::newRow("name without extension") << "README" << false;
    QTest::newRow("name ending like an extension") << "notes.datx" << false;
}

void TestEditor::openTakesTheChosenNameAsIs()
{
    QFETCH(QString, name);
    QFETCH(bool, dataFile);
    EditorSession s;
    const QString other = s.fx.makeFolder(QStringLiteral("other"));
    writeFile(other + name, "text of " + name.toLatin1() + "\r\n");
    writeFile(other + "README.dat", "decoy\r\n");
    writeFile(other + "READtxt", "decoy\r\n");
    s.open(other + name);
    frmEditor *e = s.editor();
    QCOMPARE(e->text(), "text of " + name + "\n");
    QCOMPARE(e->CurFile, (other + name).toStdString());
    QCOMPARE(e->windowTitle(), name);
    QCOMPARE(e->FileOpenFlag, std::int16_t(1));
    QCOMPARE(s.fx.app().state().DataFolder, other.toStdString());
    QCOMPARE(s.main()->cmbDataPath->text(), other);
    QCOMPARE(s.main()->MainDataPath, other);
    QCOMPARE(s.main()->cmbFileName->text(), dataFile ? name : QStringLiteral("README.dat"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::openCancelKeepsEdits()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "one\r\n");
    s.open(s.folder + "A.DAT");
    s.type(QStringLiteral("edited "));
    s.fx.prompts.expectOpenFile(std::nullopt);
    s.editor()->mnuOpen->trigger();
    QCOMPARE(s.fx.prompts.asked().last().text, s.folder + "A.DAT");  // the dialog offered the current file
    QCOMPARE(s.editor()->text(), QStringLiteral("edited one\n"));
    QCOMPARE(s.editor()->SavedText, fingerprintOf("one\n"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::openFailuresKeepTheText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The numbered text cannot say which file failed or why: a second line names both.
    QTest::newRow("missing file") << "missing" << numberedMessage(53) + "\n%1: " + QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("a FIFO") << "fifo" << numberedMessage(75) + "\n%1: Not an ordinary file";
    QTest::newRow("a link to /dev/zero") << "zero" << numberedMessage(75) + "\n%1: Not an ordinary file";
    QTest::newRow("a folder") << "folder" << numberedMessage(75) + "\n%1: A folder, not a file";
    QTest::newRow("too long to show whole") << "huge"
                                            << "File %1 is too long and the full text cannot be read by this editor.  "
                                               "Please use some other editors or word processors to read it.";
}

void TestEditor::openFailuresKeepTheText()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    EditorSession s;
    writeFile(s.folder + "A.DAT", "kept\r\n");
    s.open(s.folder + "A.DAT");
    s.type(QStringLiteral("x"));
    const QString bad = s.folder + "B.DAT";
    if (kind == "huge") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize((qint64(64) << 20) + 1));  // sparse: no disk is used up
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (kind == "zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), bad));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(bad));
    }
    s.fx.prompts.expectOpenFile(bad).expectMessage(message.contains("%1") ? message.arg(bad) : message);
    s.editor()->mnuOpen->trigger();
    frmEditor *e = s.editor();
    if (kind == "huge")
        QCOMPARE(s.fx.prompts.asked().last().title, QStringLiteral("OPEN"));
    QCOMPARE(e->text(), QStringLiteral("xkept\n"));
    QCOMPARE(e->SavedText, fingerprintOf("kept\n"));
    QCOMPARE(e->CurFile, (s.folder + "A.DAT").toStdString());
    QCOMPARE(e->windowTitle(), QStringLiteral("A.DAT"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::editorButtonShowsTheOpenEditorAgain()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "a\r\n");
    writeFile(s.folder + "B.DAT", "b\r\n");
    s.open(s.folder + "A.DAT");
    s.type(QStringLiteral("x"));
    frmEditor *e = s.editor();
    e->hide();
    s.main()->cmbFileName->setText(QStringLiteral("B.DAT"));
    s.main()->cmdEdit->click();
    QCOMPARE(s.editor(), e);
    QVERIFY(e->isVisible());
    QCOMPARE(e->CurFile, (s.folder + "A.DAT").toStdString());
    QCOMPARE(e->text(), QStringLiteral("xa\n"));
}

void TestEditor::editorButtonChecksTheFolderFirst()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("D"));
    fx.writeDataPath({folder});
    fx.start();
    const QString typed = fx.root() + QStringLiteral("/E");
    fx.main()->cmbDataPath->setText(typed);
    fx.prompts.expectMessage(QStringLiteral("ERROR: Please add a '/' at the end of ") + typed);
    fx.main()->cmdEdit->click();
    QVERIFY(!fx.app().forms().editor.isLoaded());
    QVERIFY(fx.promptsDone());
}

void TestEditor::openWithMissingDataFolder()
{
    EditorSession s;
    QVERIFY(QDir(s.folder).removeRecursively());
    s.fx.prompts.expectMessage(numberedMessage(76));
    s.editor()->mnuOpen->trigger();
    QCOMPARE(s.editor()->FileOpenFlag, std::int16_t(0));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::userChangesOneValueAndSaves()
{
    // The user picks a data file on the main screen, opens the editor on it, changes the
    // seismic coefficient on the third line from .1 to .2 and saves.
    EditorSession s(QStringLiteral("NONCIRC.DAT"));
    const QString path = s.folder + "NONCIRC.DAT";
    QVERIFY(QFile::copy(QStringLiteral(ZOVEK_TEST_DATA "/datafiles/NONCIRC.DAT"), path));
    const QByteArray original = readFileBytes(path);
    s.main()->cmbFileName->setText(QStringLiteral("NONCIRC.DAT"));
    s.open(s.editor()->CurFile.c_str());
    QCOMPARE(s.editor()->CurFile, path.toStdString());
    QPlainTextEdit *box = s.editor()->txtEditor;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(box, QStringLiteral("2"));
    s.editor()->mnuSave->trigger();

    const int third = original.indexOf("\r\n", original.indexOf("\r\n") + 2) + 2;
    QCOMPARE(original.mid(third, 3), QByteArray(" .1"));
    QByteArray expected = original;
    expected[third + 2] = '2';
    QCOMPARE(readFileBytes(path), expected);
    QCOMPARE(s.main()->cmbFileName->text(), QStringLiteral("NONCIRC.DAT"));
    // Saved: Exit closes without a question.
    s.editor()->mnuExit->trigger();
    QVERIFY(s.editorGone());
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::openAndSaveKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("data file with CR LF")
        << [] {
               QFile f(QStringLiteral(ZOVEK_TEST_DATA "/datafiles/SINGLE.DAT"));
               f.open(QIODevice::ReadOnly);
               return f.readAll();
           }();
    QTest::newRow("LF printout with blank lines") << QByteArray("  PAGE 1\n\n\nFS = 1.234\n");
    QTest::newRow("mixed line ends, a lone CR among them")
        << QByteArray("TITLE\r\n 1   (2) NCASE\n .1  (3) SEIC\r0 0 0\r\n\n\r\r\n");
    QTest::newRow("every byte value besides the line ends") << [] {
        QByteArray b("tab\there\x0c\r\n");
        for (int c = 0; c < 32; ++c)
            if (c != '\r' && c != '\n')
                b += char(c);
        b += "\r\n";
        for (int c = 32; c < 256; ++c) {
            b += char(c);
            if (c % 32 == 31)
                b += "\r\n";
        }
        return b;
    }();
    // The text goes into the text box in pieces of 1 MiB; lines run across the cuts.
    QTest::newRow("text of several pieces, mixed ends") << [] {
        QByteArray b;
        const char *ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
        for (int n = 0; b.size() < (5 << 19); ++n)
            b += "line " + QByteArray::number(n) + QByteArray(n % 97, char('a' + n % 26)) + ends[n % 4];
        return b;
    }();
}

void TestEditor::openAndSaveKeepEveryByte()
{
    QFETCH(QByteArray, bytes);
    EditorSession s;
    const QString path = s.folder + "A.DAT";
    writeFile(path, bytes);
    QPlainTextEdit *box = s.editor()->txtEditor;
    for (int round = 0; round < 2; ++round) {
        s.open(path);
        QCOMPARE(s.editor()->FileOpenFlag, std::int16_t(1));
        // Shown from its start, and the open itself cannot be undone.
        QCOMPARE(box->textCursor().position(), 0);
        QVERIFY(!box->document()->isUndoAvailable());
        s.editor()->mnuSave->trigger();
        QCOMPARE(readFileBytes(path), bytes);
        box->moveCursor(QTextCursor::End);
    }
    // Unchanged: Exit closes without a question.
    s.editor()->mnuExit->trigger();
    QVERIFY(s.editorGone());
    QVERIFY(s.fx.promptsDone());
}

// Lines read from the file keep their own ends; a line the user makes gets the file's most
// common end, as does a text that lost its final end.
void TestEditor::typedLinesTakeTheMostCommonEnd()
{
    EditorSession s;
    const QString path = s.folder + "A.DAT";
    writeFile(path, "one\r\ntwo\nthree\r\nfour\rfive\r\n");
    s.open(path);
    QPlainTextEdit *box = s.editor()->txtEditor;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Return);  // "two" split after its "t"
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("!"));
    QTest::keyClick(box, Qt::Key_Return);  // a new line after "three"
    QTest::keyClicks(box, QStringLiteral("new"));
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("last"));
    s.editor()->mnuSave->trigger();
    QCOMPARE(readFileBytes(path), QByteArray("one\r\nt\nwo\r\nthree!\r\nnew\r\nfour\rfive\r\nlast\r\n"));

    // Save As writes the same ends; joining two lines keeps the later line's end.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Backspace);
    s.fx.prompts.expectSaveFile(s.folder + "B.DAT");
    s.editor()->mnuSaveAs->trigger();
    QCOMPARE(readFileBytes(s.folder + "B.DAT"), QByteArray("one\r\ntwo\r\nthree!\r\nnew\r\nfour\rfive\r\nlast\r\n"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::saveAsIntoAnotherFolder()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "a\r\n");
    s.open(s.folder + "A.DAT");
    const QByteArray dataPathBefore = s.fx.readDataPath();
    const QString other = s.fx.makeFolder(QStringLiteral("other"));
    writeFile(other + "Z.DAT", "z\r\n");
    const int itemsBefore = s.main()->cmbDataPath->listCount();

    s.fx.prompts.expectSaveFile(other + "NEW.DAT");
    s.editor()->mnuSaveAs->trigger();
    QCOMPARE(s.fx.prompts.asked().last().text, s.folder + "A.DAT");
    QCOMPARE(s.fx.prompts.asked().last().filter, kFilters);
    QCOMPARE(s.fx.prompts.asked().last().selectedFilter, QStringLiteral("Data Files (*.DAT)"));
    QCOMPARE(readFileBytes(other + "NEW.DAT"), QByteArray("a\r\n"));
    QCOMPARE(s.editor()->CurFile, (other + "NEW.DAT").toStdString());
    QCOMPARE(s.editor()->windowTitle(), QStringLiteral("NEW.DAT"));
    QCOMPARE(s.fx.app().state().DataFolder, other.toStdString());
    QCOMPARE(s.main()->MainDataPath, other);
    QCOMPARE(s.main()->cmbDataPath->listCount(), itemsBefore + 1);
    QCOMPARE(s.main()->cmbDataPath->item(0), other);
    QCOMPARE(s.main()->cmbFileName->items(), (QStringList{"NEW.DAT", "Z.DAT"}));
    QCOMPARE(s.main()->cmbFileName->text(), QStringLiteral("NEW.DAT"));

    // A printout name does not reach the file chooser; the folder is added again.
    s.fx.prompts.expectSaveFile(other + "run.txt");
    s.editor()->mnuSaveAs->trigger();
    QCOMPARE(readFileBytes(other + "run.txt"), QByteArray("a\r\n"));
    QCOMPARE(s.main()->cmbFileName->text(), QStringLiteral("NEW.DAT"));
    QCOMPARE(s.main()->cmbDataPath->listCount(), itemsBefore + 2);
    QCOMPARE(s.fx.readDataPath(), dataPathBefore);

    // Back into the first remembered folder: nothing is added; Cancel changes nothing.
    s.fx.prompts.expectSaveFile(s.folder + "C.DAT").expectSaveFile(std::nullopt);
    s.editor()->mnuSaveAs->trigger();
    s.editor()->mnuSaveAs->trigger();
    QCOMPARE(s.main()->cmbDataPath->listCount(), itemsBefore + 2);
    QCOMPARE(s.editor()->CurFile, (s.folder + "C.DAT").toStdString());
    QVERIFY(s.fx.promptsDone());
}

// Save as onto a link: the question names the file the link leads to, which takes the text,
// and the link stays.
void TestEditor::saveAsThroughLinkNamesTheFileWritten()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "new\r\n");
    const QString real = s.fx.makeFolder(QStringLiteral("REAL")) + "B.DAT";
    writeFile(real, "old\r\n");
    QVERIFY(QFile::link(real, s.folder + "B.DAT"));
    s.open(s.folder + "A.DAT");
    s.fx.prompts.expectSaveFile(s.folder + "B.DAT")
        .expectMessage("File " + real + " already exists.  Do you want to replace it?", Prompts::Answer::Yes);
    s.editor()->mnuSaveAs->trigger();
    QVERIFY(s.fx.promptsDone());
    QVERIFY(QFileInfo(s.folder + "B.DAT").isSymLink());
    QCOMPARE(readFileBytes(real), QByteArray("new\r\n"));
}

void TestEditor::saveAsOntoExistingFileAsks()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "new\r\n");
    writeFile(s.folder + "B.DAT", "old\r\n");
    s.open(s.folder + "A.DAT");
    const QString question = "File " + s.folder + "B.DAT already exists.  Do you want to replace it?";
    s.fx.prompts.expectSaveFile(s.folder + "B.DAT").expectMessage(question, Prompts::Answer::No);
    s.editor()->mnuSaveAs->trigger();
    QCOMPARE(readFileBytes(s.folder + "B.DAT"), QByteArray("old\r\n"));
    QCOMPARE(s.editor()->windowTitle(), QStringLiteral("A.DAT"));
    s.fx.prompts.expectSaveFile(s.folder + "B.DAT").expectMessage(question, Prompts::Answer::Yes);
    s.editor()->mnuSaveAs->trigger();
    QCOMPARE(readFileBytes(s.folder + "B.DAT"), QByteArray("new\r\n"));
    QCOMPARE(s.editor()->windowTitle(), QStringLiteral("B.DAT"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::saveAsAcceptedAsOfferedKeepsTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("upper-case extension") << "SP2.DAT";
    QTest::newRow("lower-case extension") << "sp2.dat";
    QTest::newRow("mixed-case extension") << "Sp2.Dat";
    QTest::newRow("printout") << "sp2.txt";
}

// Save as pressed through the host's own dialog: the open file is offered as it is named, so
// the save asks before it replaces that file and makes no second one beside it.
void TestEditor::saveAsAcceptedAsOfferedKeepsTheName()
{
    QFETCH(QString, name);
    EditorSession s(name);
    writeFile(s.folder + name, "old\r\n");
    s.open(s.folder + name);
    s.type(QStringLiteral("new "));
    s.fx.prompts.expectSaveFileAsOffered().expectMessage(
        "File " + s.folder + name + " already exists.  Do you want to replace it?", Prompts::Answer::Yes);
    s.editor()->mnuSaveAs->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(s.fx.prompts.asked().at(s.fx.prompts.asked().size() - 2).offered, name);
    QCOMPARE(readFileBytes(s.folder + name), QByteArray("new old\r\n"));
    QCOMPARE(QDir(s.folder).entryList(QDir::Files), QStringList{name});
    QCOMPARE(s.editor()->CurFile, (s.folder + name).toStdString());
}

void TestEditor::saveAsOntoReadOnlyFile_data()
{
    ReadOnlyTarget::addRows();
}

void TestEditor::saveAsOntoReadOnlyFile()
{
    QFETCH(bool, asRoot);
    if (asRoot && ::geteuid() != 0)
        QSKIP("only root may replace a file that nobody may write");
    EditorSession s;
    writeFile(s.folder + "A.DAT", "new\r\n");
    s.open(s.folder + "A.DAT");
    const QString target = s.folder + "B.DAT";
    writeFile(target, "old\r\n");
    ReadOnlyTarget::make(target, s.folder, s.fx.root());

    s.fx.prompts.expectSaveFile(target).expectMessage(
        "File " + target + " already exists.  Do you want to replace it?", Prompts::Answer::Yes);
    if (!asRoot)
        s.fx.prompts.expectMessage("ERROR MESSAGE: The file was not saved.\n" + target +
                                   ": Read-only file\nThe file is read-only.  Please choose another name with 'Save "
                                   "As'.\nNothing was written; the text on this screen is kept.");
    {
        std::optional<Unprivileged> user;
        if (!asRoot) {
            user.emplace();
            QVERIFY2(user->active(), Unprivileged::kRefused);
        }
        s.editor()->mnuSaveAs->trigger();
    }
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(readFileBytes(target), QByteArray(asRoot ? "new\r\n" : "old\r\n"));
    QCOMPARE(s.editor()->windowTitle(), QString(asRoot ? "B.DAT" : "A.DAT"));
    ReadOnlyTarget::checkKept(target);
    QCOMPARE(QDir(s.folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"A.DAT", "B.DAT"}));
}

void TestEditor::failedSavesKeepTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder in place of the file") << "folder";
    QTest::newRow("file in place of the folder") << "notdir";
    QTest::newRow("read-only file") << "readonly file";
    QTest::newRow("new file in a read-only folder") << "readonly folder";
    QTest::newRow("writable file in a read-only folder") << "readonly folder, writable file";
}

void TestEditor::failedSavesKeepTheOldFile()
{
    QFETCH(QString, kind);
    EditorSession s;
    const QString path = s.folder + "A.DAT";
    writeFile(path, "old\r\n");
    s.open(path);
    s.type(QStringLiteral("edit "));
    frmEditor *e = s.editor();
    QString target = path;
    int err = EACCES;
    if (kind == "folder") {
        target = s.folder + "SUB.DAT";
        QVERIFY(QDir().mkpath(target));
        err = EISDIR;
    } else if (kind == "notdir") {
        target = s.folder + "A.DAT/B.DAT";
        err = ENOTDIR;
    } else if (kind == "readonly file") {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        Unprivileged::own(s.folder);
    } else {
        if (kind == "readonly folder")
            target = s.folder + "NEW.DAT";
        QVERIFY(QFile::setPermissions(s.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // The cause is named as the input screen names it, and nothing says to run the program
    // again, which would lose the text: a read-only file, or the folder a save needs to write in.
    QString why = target + ": " + QString::fromLocal8Bit(std::strerror(err)) +
                  "\nPlease choose another name or folder with 'Save As'.";
    if (kind == "notdir")
        why = target + ": " + QString::fromLocal8Bit(std::strerror(err)) +
              "\nIts folder does not exist.  Please choose another folder with 'Save As'.";
    if (kind == "readonly file")
        why = path + ": Read-only file\nThe file is read-only.  Please choose another name with 'Save As'.";
    if (kind.startsWith("readonly folder"))
        why = s.folder.chopped(1) + ": " + QString::fromLocal8Bit(std::strerror(err)) +
              "\nYou may not write there.  Please choose another folder with 'Save As'.";
    const QString message = "ERROR MESSAGE: The file was not saved.\n" + why +
                            "\nNothing was written; the text on this screen is kept.";
    s.main()->cmbFileName->setText(QStringLiteral("typed.DAT"));
    const QString folderBefore = s.main()->cmbDataPath->text();
    if (target == path) {
        s.fx.prompts.expectMessage(message);
    } else {
        s.fx.prompts.expectSaveFile(target).expectMessage(message);
    }
    {
        // Root writes whatever the permissions say: act as an ordinary user for the save.
        QFile::setPermissions(s.fx.root(), QFile::permissions(s.fx.root()) | QFileDevice::ExeOther);
        Unprivileged::own(path);
        Unprivileged user;
        if (kind.startsWith("readonly"))
            QVERIFY2(user.active(), Unprivileged::kRefused);
        if (target == path)
            e->mnuSave->trigger();
        else
            e->mnuSaveAs->trigger();
    }
    QFile::setPermissions(s.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readFileBytes(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(s.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"A.DAT"});
    QCOMPARE(e->CurFile, path.toStdString());
    QCOMPARE(e->SavedText, fingerprintOf("old\n"));
    QCOMPARE(e->windowTitle(), QStringLiteral("A.DAT"));
    // The main screen stays where it was.
    QCOMPARE(s.main()->cmbDataPath->text(), folderBefore);
    QCOMPARE(s.main()->cmbFileName->text(), QStringLiteral("typed.DAT"));
    // The text is still unsaved: Exit asks.
    s.fx.prompts.expectMessage(kSaveQuestion, Prompts::Answer::Cancel);
    e->mnuExit->trigger();
    QVERIFY(e->isVisible());
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::fullDiskKeepsTheOldFile()
{
    EditorSession s;
    const QString full = s.fx.makeFolder(QStringLiteral("full"));
    MOUNT_SMALL_FILE_SYSTEM(disk, full);
    const QString path = full + "A.DAT";
    writeFile(path, "old\r\n");
    s.open(path);
    QApplication::clipboard()->setText(QString(256 * 1024, QLatin1Char('x')));
    s.editor()->mnuPast->trigger();
    s.fx.prompts.expectMessage(QString::fromStdString(errorMessage(faultFromErrno(ENOSPC, path.toStdString()))));
    s.editor()->mnuSave->trigger();
    QCOMPARE(readFileBytes(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{"A.DAT"});
    QCOMPARE(s.editor()->SavedText, fingerprintOf("old\n"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::exitAnswers_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("onDisk");
    for (bool box : {false, true}) {
        const char *how = box ? "close box" : "Exit";
        QTest::addRow("%s, Yes saves and closes", how) << box << int(Prompts::Answer::Yes) << true << QByteArray("xa\r\n");
        QTest::addRow("%s, No closes unsaved", how) << box << int(Prompts::Answer::No) << true << QByteArray("a\r\n");
        QTest::addRow("%s, Cancel stays", how) << box << int(Prompts::Answer::Cancel) << false << QByteArray("a\r\n");
    }
}

void TestEditor::exitAnswers()
{
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);
    EditorSession s;
    writeFile(s.folder + "A.DAT", "a\r\n");
    s.open(s.folder + "A.DAT");
    s.type(QStringLiteral("x"));
    // The close box names the window and its file, as it may be asked about from elsewhere.
    s.fx.prompts.expectMessage(closeBox ? QStringLiteral("The Editor Screen holds changes to ") + s.folder +
                                              QStringLiteral("A.DAT that are not saved.  ") + kSaveQuestion
                                        : kSaveQuestion,
                               Prompts::Answer(answer));
    if (closeBox)
        s.editor()->close();
    else
        s.editor()->mnuExit->trigger();
    QCOMPARE(s.editorGone(), closed);
    QCOMPARE(readFileBytes(s.folder + "A.DAT"), onDisk);
    QVERIFY(s.fx.promptsDone());
    if (closed) {
        // The next load starts without a file again.
        s.main()->cmdEdit->click();
        QCOMPARE(s.editor()->FileOpenFlag, std::int16_t(0));
        QCOMPARE(s.editor()->windowTitle(), QStringLiteral("Editor Screen"));
    }
}

// Exit asks only when the text differs from the one last loaded or saved, whatever edits led there.
void TestEditor::saveAsksBeforeReplacingAChangeOnDisk_data()
{
    QTest::addColumn<QByteArray>("meanwhile"); // what another program leaves in the file; empty: nothing
    QTest::addColumn<bool>("viaExit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("untouched: saved unasked") << QByteArray() << false << 0 << QByteArray("xa\r\n");
    QTest::newRow("same bytes written again: saved unasked") << QByteArray("a\r\n") << false << 0 << QByteArray("xa\r\n");
    QTest::newRow("changed, No keeps the other's bytes")
        << QByteArray("b\r\n") << false << int(Prompts::Answer::No) << QByteArray("b\r\n");
    QTest::newRow("changed, Yes overrides") << QByteArray("b\r\n") << false << int(Prompts::Answer::Yes)
                                            << QByteArray("xa\r\n");
    QTest::newRow("changed, Exit's Yes asks too and No keeps the window")
        << QByteArray("b\r\n") << true << int(Prompts::Answer::No) << QByteArray("b\r\n");
}

// Save, and Exit's Yes, replace a file that changed on the disk since the editor read or saved
// it only when the user says so.
void TestEditor::saveAsksBeforeReplacingAChangeOnDisk()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(bool, viaExit);
    QFETCH(int, answer);
    QFETCH(QByteArray, onDisk);
    EditorSession s;
    const QString path = s.folder + "A.DAT";
    writeFile(path, "a\r\n");
    s.open(path);
    s.type(QStringLiteral("x"));
    if (!meanwhile.isEmpty())
        writeFile(path, meanwhile);
    if (viaExit)
        s.fx.prompts.expectMessage(kSaveQuestion, Prompts::Answer::Yes);
    if (answer)
        s.fx.prompts.expectMessage(QStringLiteral("File ") + path +
                                       QStringLiteral(" has been changed on the disk since the Editor Screen read or "
                                                      "saved it, by another window or program.  Do you want to "
                                                      "override it?"),
                                   Prompts::Answer(answer));
    if (viaExit)
        s.editor()->mnuExit->trigger();
    else
        s.editor()->mnuSave->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(readFileBytes(path), onDisk);
    QCOMPARE(s.editorGone(), false);
    if (answer == int(Prompts::Answer::No))
        return;
    // Once saved, the file is this window's again: the next save asks nothing.
    s.type(QStringLiteral("y"));
    s.editor()->mnuSave->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(readFileBytes(path), QByteArray("xya\r\n"));
}

// Alt with a letter opens a menu or does nothing; it never types the letter.
void TestEditor::altWithALetterTypesNothing()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "a\r\n");
    s.open(s.folder + "A.DAT");
    QPlainTextEdit *box = s.editor()->txtEditor;
    box->setFocus();
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_W, Qt::Key_7})
        QTest::keyClick(box, k, Qt::AltModifier);
    QCOMPARE(s.editor()->text(), QStringLiteral("a\n"));
    QTest::keyClick(box, Qt::Key_Q);
    QCOMPARE(s.editor()->text(), QStringLiteral("qa\n"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::exitComparesTheText_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("asks");
    QTest::newRow("typed and erased again") << "typed" << false;
    QTest::newRow("one character replaced, same length") << "replaced" << true;
    QTest::newRow("two lines swapped, same length") << "swapped" << true;
}

void TestEditor::exitComparesTheText()
{
    QFETCH(QString, edit);
    QFETCH(bool, asks);
    EditorSession s;
    writeFile(s.folder + "A.DAT", "one\r\ntwo\r\n");
    s.open(s.folder + "A.DAT");
    QPlainTextEdit *box = s.editor()->txtEditor;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    if (edit == "typed") {
        QTest::keyClicks(box, QStringLiteral("xy"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
    } else if (edit == "replaced") {
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("O"));
    } else {
        QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
        s.editor()->mnuCut->trigger();
        QTest::keyClick(box, Qt::Key_Down);
        s.editor()->mnuPast->trigger();
        QCOMPARE(s.editor()->text(), QStringLiteral("two\none\n"));
    }
    if (asks)
        s.fx.prompts.expectMessage(kSaveQuestion, Prompts::Answer::Cancel);
    s.editor()->mnuExit->trigger();
    QCOMPARE(s.editorGone(), !asks);
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::exitWithFailedSaveStays()
{
    EditorSession s;
    const QString path = s.folder + "A.DAT";
    writeFile(path, "a\r\n");
    s.open(path);
    s.type(QStringLiteral("x"));
    // The file went and a folder took its name: the save fails.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    s.fx.prompts.expectMessage("The Editor Screen holds changes to " + path + " that are not saved.  " + kSaveQuestion,
                               Prompts::Answer::Yes)
        .expectMessage("ERROR MESSAGE: The file was not saved.\n" + path + ": " + QString::fromLocal8Bit(std::strerror(EISDIR)) +
                       "\nPlease choose another name or folder with 'Save As'.\nNothing was written; the text on this "
                       "screen is kept.");
    s.editor()->close();
    QVERIFY(!s.editorGone());
    QCOMPARE(s.editor()->text(), QStringLiteral("xa\n"));
    QVERIFY(s.fx.promptsDone());
}

// Each blink of the caret draws its whole line again: on a line of 100,000 characters it stands
// steady while the text box has the focus there, and blinks again on a short line and in any
// other window.
void TestEditor::caretStaysSteadyOnALongLine()
{
    EditorSession s;
    QStyleHints *hints = QGuiApplication::styleHints();
    const int blink = hints->cursorFlashTime();
    QVERIFY(blink > 0);
    writeFile(s.folder + "A.DAT", QByteArray(100000, 'x') + "\r\nshort\r\n");
    frmEditor *e = s.editor();
    e->show();
    QVERIFY(QTest::qWaitForWindowActive(e));
    e->txtEditor->setFocus();
    QVERIFY(e->txtEditor->hasFocus());
    s.open(s.folder + "A.DAT");
    QCOMPARE(hints->cursorFlashTime(), 0);
    QTest::keyClick(e->txtEditor, Qt::Key_Down);
    QCOMPARE(hints->cursorFlashTime(), blink);
    QTest::keyClick(e->txtEditor, Qt::Key_Up);
    QCOMPARE(hints->cursorFlashTime(), 0);
    // Another widget takes the focus and blinks as it always did.
    QLineEdit other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    QVERIFY(other.hasFocus());
    QCOMPARE(hints->cursorFlashTime(), blink);
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e));
    e->txtEditor->setFocus();
    QCOMPARE(hints->cursorFlashTime(), 0);
    // The editor going leaves the setting as it found it.
    e->close();
    QVERIFY(s.editorGone());
    QCOMPARE(hints->cursorFlashTime(), blink);
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::cutCopyPaste()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "one\r\ntwo\r\n");
    s.open(s.folder + "A.DAT");
    frmEditor *e = s.editor();
    QPlainTextEdit *box = e->txtEditor;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    e->mnuCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\n"));
    e->mnuCut->trigger();
    QCOMPARE(e->text(), QStringLiteral("two\n"));
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    e->mnuPast->trigger();
    QCOMPARE(e->text(), QStringLiteral("two\none\n"));
    // Nothing selected: Copy leaves an empty clipboard.
    e->mnuCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString());
    e->mnuCut->trigger();
    QCOMPARE(e->text(), QStringLiteral("two\none\n"));
}

void TestEditor::textBeyondSingleBytesIsNotSaved()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "a\r\n");
    s.open(s.folder + "A.DAT");
    QApplication::clipboard()->setText(QStringLiteral("\u20ac"));
    s.editor()->mnuPast->trigger();
    s.fx.prompts.expectMessage(QStringLiteral("The text holds characters that a file of single-byte characters cannot "
                                              "keep, so it was not saved.  Please replace them and save again."));
    s.editor()->mnuSave->trigger();
    QCOMPARE(readFileBytes(s.folder + "A.DAT"), QByteArray("a\r\n"));
    QCOMPARE(s.editor()->SavedText, fingerprintOf("a\n"));
    QVERIFY(s.fx.promptsDone());
}

void TestEditor::helpStoresTopic()
{
    EditorSession s;
    // Another main-menu topic first; the editor's Help then builds the window afresh on its own topic.
    s.main()->mnuDataArrange->trigger();
    s.editor()->mnuHelp->trigger();
    QCOMPARE(s.fx.app().state().HelpTopic, HelpTopicCode::Editor);
    HelpWindow *w = s.fx.app().help().window("frmHelp99");
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Editor"));
    QCOMPARE(w->Label1->text(), QStringLiteral("Help"));
}

void TestEditor::printPages_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("pages");  // text lines of each document
    QTest::addColumn<bool>("german");        // the user's decimal mark is the comma
    const QStringList nothing;
    QTest::newRow("Cancel prints nothing") << std::optional<QString>() << nothing << false;
    QTest::newRow("no number prints nothing") << std::optional<QString>("ten") << nothing << false;
    QTest::newRow("empty answer prints nothing") << std::optional<QString>("") << nothing << false;
    QTest::newRow("offered 57: one page") << std::optional<QString>("57") << QStringList{"||||||1|2|3"} << false;
    QTest::newRow("two a page")
        << std::optional<QString>(" 2 ") << QStringList{"||||||1|2", "||||page  2||3"} << false;
    QTest::newRow("a thousand with a point, German user, prints nothing")
        << std::optional<QString>("1.000") << nothing << true;
    QTest::newRow("two with a decimal comma, German user")
        << std::optional<QString>("2,0") << QStringList{"||||||1|2", "||||page  2||3"} << true;
}

void TestEditor::printPages()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, pages);
    QFETCH(bool, german);
    const QLocale before;
    QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    EditorSession s;
    writeFile(s.folder + "A.DAT", "1\r\n2\r\n3");
    s.open(s.folder + "A.DAT");
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), answer);
    s.editor()->mnuPrint->trigger();
    QCOMPARE(s.fx.prompts.asked().last().title, QStringLiteral("PRINT"));
    QStringList printed;
    for (const auto &job : s.printer.jobs()) {
        QString doc;
        for (const auto &line : job.pages.at(0).lines)
            doc += "|" + QString::fromStdString(line.text);
        printed << doc;
    }
    QCOMPARE(printed, pages);
    // Every page document belongs to the one printout of the command.
    QCOMPARE(s.printer.printouts(), pages.isEmpty() ? std::vector<bool>{} : std::vector<bool>{true});
    if (!pages.isEmpty()) {
        const auto &line = s.printer.jobs().at(0).pages.at(0).lines.at(5);
        QCOMPARE(line.column, 11);
        QCOMPARE(line.fontName, std::string("Courier New"));
        QVERIFY(line.bold);
    }
    QVERIFY(s.fx.promptsDone());
}

// A printer that breaks down mid-text ends the printout, told once with its reason; the program
// goes on and the next Print works.
void TestEditor::printFailureIsToldOnce()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "1\r\n2\r\n3\r\n");
    s.open(s.folder + "A.DAT");
    s.printer.failAfterLines = 6;
    s.printer.failures = 1;
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.fx.prompts.expectMessage(QStringLiteral("The text could not be printed: the printer stopped\n\n"
                                              "Check the printer and choose Print again."));
    s.editor()->mnuPrint->trigger();
    QCOMPARE(s.printer.printouts(), std::vector<bool>{false});
    QVERIFY(!s.printer.jobOpen());
    QVERIFY(s.printer.jobs().empty());

    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.editor()->mnuPrint->trigger();
    QCOMPARE(s.printer.printouts(), (std::vector<bool>{false, true}));
    QCOMPARE(pageTexts(s.printer.jobs().at(0).pages.at(0)).mid(5), (QStringList{"1", "2", "3"}));
    QVERIFY(s.fx.promptsDone());
}

namespace {

// A data file's lines of 89 characters (or `length`), values in columns of nine.
QByteArray wideLines(int count, int length = 89)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        QByteArray line = QByteArray::number(i + 1).rightJustified(8);
        while (line.size() < length)
            line += QByteArray::number(line.size() * 7 + i).rightJustified(9);
        text += line.left(length) + "\r\n";
    }
    return text;
}

// The editor printing through the host printer, without a printer, onto a recorded paper.
struct PaperSession : EditorSession
{
    PaperRecord paper;
    HostPrinter host{[this] { return folder.toStdString(); }, paper.paperMaker()};

    PaperSession() { fx.app().setPrinter(&host); }

    // Prints the text 57 lines a page; every line drawn lies on the page.
    void print(const QByteArray &text)
    {
        writeFile(folder + "A.DAT", text);
        open(folder + "A.DAT");
        fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
        fx.prompts.expectMessage(QStringLiteral("The printout was written to ") + folder +
                                 QStringLiteral("ZOVEK-print-1.pdf"));
        editor()->mnuPrint->trigger();
        QVERIFY(fx.promptsDone());
        const QString off = lineOffThePage(paper);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

} // namespace

// A long printout shows how far it has got, in a window of its own that goes with the printout.
// Cancelled, it is dropped whole: no file is left, nothing is said to be written, and the next
// Print goes out whole.
void TestEditor::printShowsProgressAndCanBeCancelled()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    PaperSession s;
    QByteArray text;
    for (int i = 1; i <= 3000; ++i)
        text += QByteArray::number(i) + "\r\n";
    writeFile(s.folder + "A.DAT", text);
    s.open(s.folder + "A.DAT");
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.fx.prompts.cancelProgressAt(1000);
    s.editor()->mnuPrint->trigger();
    QCOMPARE(s.fx.prompts.progressShown().size(), 1);
    const ScriptedPrompts::ProgressShown &cancelled = s.fx.prompts.progressShown().at(0);
    QCOMPARE(cancelled.text, QStringLiteral("Printing A.DAT"));
    QCOMPARE(cancelled.title, QStringLiteral("PRINT"));
    QVERIFY(cancelled.cancelled);
    QVERIFY(!cancelled.up);
    // It stopped at the first step past the mark, and no further.
    QVERIFY(cancelled.steps.last().first >= 1000 && cancelled.steps.last().first < 1100);
    QCOMPARE(cancelled.steps.last().second, qint64(3000));
    QVERIFY(QDir(s.folder).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(QDir(s.folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A.DAT")});
    QVERIFY(s.fx.promptsDone());

    s.paper = PaperRecord{};
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.fx.prompts.expectMessage(QStringLiteral("The printout was written to ") + s.folder +
                               QStringLiteral("ZOVEK-print-1.pdf"));
    s.editor()->mnuPrint->trigger();
    QVERIFY(s.fx.promptsDone());
    const ScriptedPrompts::ProgressShown &whole = s.fx.prompts.progressShown().at(1);
    QVERIFY(!whole.cancelled && !whole.up);
    // Told after every page at least, each time further on.
    QVERIFY(whole.steps.size() >= 3000 / 57);
    for (int i = 1; i < whole.steps.size(); ++i)
        QVERIFY(whole.steps[i].first >= whole.steps[i - 1].first);
    QCOMPARE(s.paper.sheets, 53);
}

// A page of lines a little too long for the paper is set smaller, as a page of many lines is, as
// large as keeps the page to its sheet and its number: 57 lines of 89 characters stand whole, a
// little smaller; 70 lines make two pages of 57 and 13 lines.
void TestEditor::printSetsAPageOfLongLinesSmaller()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    PaperSession s;
    const QByteArray text = wideLines(70);
    s.print(text);
    const PaperRecord &paper = s.paper;
    QCOMPARE(paper.sheets, 2);
    QStringList sheet1, sheet2;
    for (const PaperRecord::Line &line : paper.lines) {
        if (line.text.empty())
            continue;
        (line.sheet == 0 ? sheet1 : sheet2) << QString::fromStdString(line.text);
        if (line.sheet == 0)
            QVERIFY2(line.points < 10 && line.points > 7, qPrintable(QString::number(line.points)));
    }
    const QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(sheet1, lines.mid(0, 57));
    // The last page's 13 lines stand larger still, the more so as they go on onto a second line.
    QCOMPARE(sheet2.value(0), QStringLiteral("page  2"));
    QCOMPARE(sheet2.mid(1).join(QString()), lines.mid(57).join(QString()));
    // The pointer showed the program busy while the pages were made.
    QVERIFY(paper.busyThroughout);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Lines too long for the paper even at the least size go on at the tab column on further printed
// lines of the same page, broken between values, all inside the printable area.
void TestEditor::printContinuesLongLines()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    PaperSession s;
    const QByteArray text = wideLines(20, 400);
    s.print(text);
    const PaperRecord &paper = s.paper;
    QCOMPARE(paper.sheets, 1);
    QStringList pieces;
    for (const PaperRecord::Line &line : paper.lines) {
        if (line.text.empty())
            continue;
        QCOMPARE(line.x, paper.lines.back().x);
        pieces << QString::fromStdString(line.text);
    }
    QVERIFY(pieces.size() > 20);
    QCOMPARE(pieces.join(QString()), QString::fromLatin1(text).remove(QStringLiteral("\r\n")));
    // A line is broken only between values.
    qsizetype along = 0;
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        along = (along + pieces[i].size()) % 400;
        if (along != 0)
            QVERIFY2(pieces[i].endsWith(QLatin1Char(' ')) && !pieces[i + 1].startsWith(QLatin1Char(' ')),
                     qPrintable(pieces[i] + QLatin1Char('|') + pieces[i + 1]));
    }
}

// A text only its owner may read prints, where there is no printer, to a PDF file only its owner
// may read; the printer is told which file the printout is of.
void TestEditor::printOfAPrivateTextIsPrivate()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    EditorSession s;
    writeFile(s.folder + "A.DAT", wideLines(3));
    QCOMPARE(::chmod(QFile::encodeName(s.folder + "A.DAT").constData(), 0600), 0);
    s.open(s.folder + "A.DAT");
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.editor()->mnuPrint->trigger();
    QCOMPARE(s.printer.printoutsOf, std::vector<std::string>{(s.folder + "A.DAT").toStdString()});
    HostPrinter host([&] { return s.folder.toStdString(); });
    s.fx.app().setPrinter(&host);
    const QString pdf = s.folder + QStringLiteral("ZOVEK-print-1.pdf");
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.fx.prompts.expectMessage(QStringLiteral("The printout was written to ") + pdf);
    s.editor()->mnuPrint->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(QFileInfo(pdf).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                               QFileDevice::WriteUser);
}

// A save whose file could not keep everything the old one had says so: here the file's other
// name, which keeps the old text.
void TestEditor::saveSaysWhatTheFileCouldNotKeep()
{
    EditorSession s;
    writeFile(s.folder + "A.DAT", "old\r\n");
    QCOMPARE(::link(QFile::encodeName(s.folder + "A.DAT").constData(), QFile::encodeName(s.folder + "B.DAT").constData()), 0);
    s.open(s.folder + "A.DAT");
    s.type(QStringLiteral("new "));
    s.fx.prompts.expectMessage(QStringLiteral("The file had other names (hard links); they still hold the old contents."));
    s.editor()->mnuSave->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(readFileBytes(s.folder + "A.DAT"), QByteArray("new old\r\n"));
    QCOMPARE(readFileBytes(s.folder + "B.DAT"), QByteArray("old\r\n"));
}

void TestEditor::printOntoANearlyFullDisk_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("one page") << 20;
    QTest::newRow("many pages") << 400;
}

// A data folder with 4 KiB free: the printout fails once with the host's reason, and leaves
// neither a PDF nor its temporary file.
void TestEditor::printOntoANearlyFullDisk()
{
    QFETCH(int, lines);
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the PDF fallback is not used");
    EditorSession s;
    const QString full = s.fx.makeFolder(QStringLiteral("full"));
    HostPrinter host([&] { return full.toStdString(); });
    s.fx.app().setPrinter(&host);
    writeFile(s.folder + "A.DAT", wideLines(lines));
    s.open(s.folder + "A.DAT");
    MOUNT_SMALL_FILE_SYSTEM(disk, full);
    const QString filled = SmallFileSystem::fillLeaving(full, 4096);
    QVERIFY2(filled.isEmpty(), qPrintable(filled));
    s.fx.prompts.expectInput(QStringLiteral("Number of lines per page"), QStringLiteral("57"));
    s.fx.prompts.expectMessage(printoutFileFailed(QStringLiteral("The text"), full + QStringLiteral("ZOVEK-print-1.pdf"),
                                                  ENOSPC, QStringLiteral("Print")));
    s.editor()->mnuPrint->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(s.fx.prompts.asked().size(), 3);  // the file dialog, the input box, the one message
    QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
}

// A file the reader takes but the text box has no memory for: the message of a file too long, an
// empty text box and no file open, so that no Save can write the half that was shown. Memory runs
// out for real only under the sanitizer's cap on one allocation (tst_editor_memory).
void TestEditor::openTooLargeToShow()
{
    if (!qEnvironmentVariable("ASAN_OPTIONS").contains(QLatin1String("max_allocation_size_mb")))
        QSKIP("runs as tst_editor_memory, where one allocation may take at most 16 MiB");
    EditorSession s;
    writeFile(s.folder + "A.DAT", "small\r\n");
    s.open(s.folder + "A.DAT");
    QCOMPARE(s.editor()->FileOpenFlag, std::int16_t(1));
    // 12 MiB of text: the reader's buffer fits under the cap, the text box's twice that does not.
    {
        QFile big(s.folder + "BIG.TXT");
        QVERIFY(big.open(QIODevice::WriteOnly));
        const QByteArray line = "   12.500   13.750   15.000   16.250   17.500   18.750   20.000   21.250\r\n";
        while (big.size() < (12 << 20))
            QCOMPARE(big.write(line), line.size());
    }
    s.fx.prompts.expectOpenFile(s.folder + "BIG.TXT");
    s.fx.prompts.expectMessage(QStringLiteral("File ") + s.folder +
                               QStringLiteral("BIG.TXT is too long and the full text cannot be read by this editor.  "
                                              "Please use some other editors or word processors to read it."));
    s.editor()->mnuOpen->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(s.editor()->FileOpenFlag, std::int16_t(0));
    QCOMPARE(s.editor()->txtEditor->toPlainText(), QString());
    QCOMPARE(s.editor()->windowTitle(), QStringLiteral("Editor Screen"));
    s.fx.prompts.expectMessage(QStringLiteral("File not open"));
    s.editor()->mnuSave->trigger();
    QVERIFY(s.fx.promptsDone());
    QCOMPARE(readFileBytes(s.folder + "A.DAT"), QByteArray("small\r\n"));
    // The text box works again.
    s.open(s.folder + "A.DAT");
    QCOMPARE(s.editor()->txtEditor->toPlainText(), QStringLiteral("small\n"));
}

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
