#include "editor/frmEditor.h"

#include "platform/ui/AppContext.h"
#include "platform/core/ErrorText.h"
#include "platform/ui/FillFileList.h"
#include "platform/ui/FormKit.h"
#include "platform/core/FolderHistory.h"
#include "platform/ui/MainScreenPort.h"
#include "platform/core/SplitFolder.h"
#include "editor/EditorText.h"
#include "input/ProgramState.h"
#include "platform/ui/Chooser.h"
#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"
#include "platform/core/Printer.h"
#include "platform/ui/PrintoutNotice.h"
#include "platform/ui/Prompts.h"
#include "platform/save/SaveFile.h"
#include "platform/ui/SteadyCaret.h"
#include "platform/core/TextFile.h"
#include "platform/core/TextPaging.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <new>
#include <optional>
#include <sys/stat.h>

namespace zovek {

namespace {

const QString kFilters = QStringLiteral("All Files (*.*);;Data Files (*.DAT);;Text Files (*.TXT)");
const QString kDataFilter = QStringLiteral("Data Files (*.DAT)");
const QString kNotOpen = QStringLiteral("File not open");

// The document's text as it holds it: block ends become "\n" and no character is replaced
// (the plain-text view turns a no-break space into a blank).
QString documentText(const QPlainTextEdit &box)
{
    QString t = box.document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t;
}

// Each line remembers the end it had in the file in its block's user state; a line the user
// typed has none (-1) and gets the file's most common end when saved.
LineEnd blockEnd(const QTextBlock &b)
{
    const int state = b.userState();
    return state >= int(LineEnd::CrLf) && state <= int(LineEnd::Cr) ? LineEnd(state) : LineEnd::None;
}

// Hands take each line of the document as single-byte characters, with its end and whether it is
// the last line, one line at a time so that the whole text is never copied out of the document.
// Returns the text's fingerprint, or nothing (and no more lines) at a character that no single
// byte holds.
template <typename Take>
std::optional<TextFingerprint> walkLines(const QTextDocument &doc, Take take)
{
    TextHasher hasher;
    std::string chars;
    for (QTextBlock b = doc.begin(); b.isValid();) {
        const QString line = b.text();
        chars.resize(std::size_t(line.size()));
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            if (c > 0xFF)
                return std::nullopt;
            chars[std::size_t(i)] = char(c);
        }
        const QTextBlock next = b.next();
        hasher.add(chars);
        if (next.isValid())
            hasher.add("\n");
        take(std::string_view(chars), blockEnd(b), !next.isValid());
        b = next;
    }
    return hasher.result();
}

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmEditor::frmEditor(AppContext &ctx, ProgramState &state, MainScreenPort &main, std::function<Printer &()> printer,
                     QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_state(state), m_main(main), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("frmEditor"));
    txtEditor = new QPlainTextEdit(this);
    txtEditor->setObjectName(QStringLiteral("txtEditor"));
    txtEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEditor->setFont(formFont(QStringLiteral("Courier New"), 9.6, true));
    // A file of one long line keeps its caret steady rather than a core busy.
    new SteadyCaret(txtEditor);
    // The central widget fills the window's inner area on every resize.
    setCentralWidget(txtEditor);
    txtEditor->installEventFilter(this);

    QMenuBar *bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto item = [this](QMenu *menu, const char *name, const char *caption, void (frmEditor::*slot)()) {
        QAction *a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnuOpen = item(mnuFile, "mnuOpen", "&Open", &frmEditor::mnuOpen_Click);
    mnuSave = item(mnuFile, "mnuSave", "&Save", &frmEditor::mnuSave_Click);
    mnuSaveAs = item(mnuFile, "mnuSaveAs", "Save &as", &frmEditor::mnuSaveAs_Click);
    mnuPrint = item(mnuFile, "mnuPrint", "&Print", &frmEditor::mnuPrint_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuSep"));
    mnuExit = item(mnuFile, "mnuExit", "E&xit", &frmEditor::mnuExit_Click);
    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuCut = item(mnuEdit, "mnuCut", "C&ut", &frmEditor::mnuCut_Click);
    mnuCopy = item(mnuEdit, "mnuCopy", "&Copy", &frmEditor::mnuCopy_Click);
    mnuPast = item(mnuEdit, "mnuPast", "&Paste", &frmEditor::mnuPast_Click);
    mnuHelp = makeDirectMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    connect(mnuHelp, &QAction::triggered, this, &frmEditor::mnuHelp_Click);
}

frmEditor::~frmEditor() = default;

void frmEditor::Form_Load()
{
    FileOpenFlag = 0;
    CurFile = m_state.DataFile;
    setWindowTitle(QStringLiteral("Editor Screen"));
    centreWindowTw(this, 9615, 6450, -400);
}

QString frmEditor::text() const
{
    return documentText(*txtEditor);
}

void frmEditor::showError(int number)
{
    m_ctx.prompts.message(QStringLiteral("ERROR MESSAGE: ") + q(errorText(number)));
}

void frmEditor::showCaption()
{
    setWindowTitle(shownName(bareFileName(CurFile)));
}

void frmEditor::followDataFile()
{
    if (isDataFileName(nativeName(windowTitle())))
        m_main.fileChooser().setText(windowTitle());
}

// ---- File menu

void frmEditor::mnuOpen_Click()
{
    if (const int err = changeFolder(nativeName(m_main.mainDataPath()))) {
        showError(err);
        return;
    }
    const QString preset = CurFile.empty() ? QString() : shownName(CurFile);
    // A cancelled dialog leaves the text and its edits alone.
    const auto chosen = m_ctx.prompts.openFile(QString(), kFilters, preset, kDataFilter);
    if (!chosen)
        return;
    const std::string ChosenFile = nativeName(*chosen);
    if (!isAbsolutePath(ChosenFile))
        return;
    SplitFolder(ChosenFile, m_state.DataFolder);
    m_main.folderChooser().setText(shownName(m_state.DataFolder));
    if (LoadText(ChosenFile)) {
        FileOpenFlag = 1;
        CurFile = ChosenFile;
        showCaption();
    }
    followDataFile();
}

bool frmEditor::LoadText(const std::string &fileName)
{
    WaitCursor wait;
    const QString name = shownName(fileName);
    auto tooLong = [&] {
        QApplication::beep();
        m_ctx.prompts.message(QStringLiteral("File ") + name +
                                  QStringLiteral(" is too long and the full text cannot be read by this editor.  "
                                                 "Please use some other editors or word processors to read it."),
                              Prompts::Buttons::Ok, QStringLiteral("OPEN"));
        return false;
    };
    // Only a whole file is ever shown, so a part of one can never be saved over it; one larger
    // than the reader takes is refused as too long before it is read.
    struct stat info{};
    if (::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode) && std::uint64_t(info.st_size) > kMaxReadBytes)
        return tooLong();
    // The file is read and split whole before the text box is touched, so a failure leaves the
    // box as it was.
    EditorText loaded;
    FileStamp stamp;
    try {
        std::string bytes;
        if (const FileFault fault = readUserFile(fileName, bytes)) {
            // One that grew past the limit while it was read is too long as well.
            if (fault.hostError == EFBIG)
                return tooLong();
            // The numbered texts cannot say which file failed, or why: a second line does.
            m_ctx.prompts.message(shownName(errorMessage(fault)));
            return false;
        }
        stamp = FileStamp(fileName, bytes);
        loaded = textFromFile(std::move(bytes));
    } catch (const std::bad_alloc &) {
        return tooLong();
    }
    try {
        showText(loaded);
    } catch (const std::bad_alloc &) {
        // A text box half filled would save half a file: it starts afresh, with no file open.
        loaded = EditorText();
        emptyTextBox();
        FileOpenFlag = 0;
        setWindowTitle(QStringLiteral("Editor Screen"));
        return tooLong();
    }
    m_newLineEnd = loaded.newLineEnd;
    SavedText = fingerprintOf(loaded.text);
    m_stamp = std::move(stamp);
    return true;
}

void frmEditor::showText(const EditorText &loaded)
{
    // The bytes go in a piece at a time as characters, one to a byte, so the text is never held
    // whole a second time beside the document. Among these characters only LF and CR end a block
    // and no CR is left, so the document holds exactly the file's characters.
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    QTextDocument &doc = *txtEditor->document();
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    const std::string_view text = loaded.text;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        const std::string_view piece = text.substr(at, kPiece);
        cursor.insertText(QString::fromLatin1(piece.data(), qsizetype(piece.size())));
    }
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    std::size_t line = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++line)
        b.setUserState(line < loaded.ends.size() ? int(loaded.ends[line]) : -1);
    // As a new text shows: from its start.
    txtEditor->setTextCursor(QTextCursor(&doc));
    txtEditor->horizontalScrollBar()->setValue(0);
}

void frmEditor::emptyTextBox()
{
    // A new document, as the one that ran out of memory may be left in any state; the text box
    // deletes the old one, its own child.
    auto *doc = new QTextDocument(txtEditor);
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setDefaultFont(txtEditor->font());
    txtEditor->setDocument(doc);
}

bool frmEditor::SaveText(const std::string &fileName)
{
    WaitCursor wait;
    const QTextDocument &doc = *txtEditor->document();
    FileBytes bytes(m_newLineEnd, std::size_t(doc.characterCount()) + std::size_t(doc.blockCount()));
    std::string written;
    const auto saved = walkLines(doc, [&](std::string_view chars, LineEnd own, bool last) {
        if (last)
            written = bytes.finish(chars);
        else
            bytes.line(chars, own);
    });
    if (!saved) {
        m_ctx.prompts.message(QStringLiteral("The text holds characters that a file of single-byte characters cannot "
                                             "keep, so it was not saved.  Please replace them and save again."));
        return false;
    }
    const FileFault fault = saveUserFile(fileName, written);
    const std::string left = saveLeftLines(fault);
    if (fault) {
        // A failure the shared texts have no words for is told as the input screen tells it,
        // since running again would lose the text.
        if (errorHasText(fault.number))
            m_ctx.prompts.message(shownName(errorMessage(fault) + left));
        else
            m_ctx.prompts.message(shownName(saveFailedLine(fault, "The file") + faultLine(fault) + "\n" +
                                            saveAdvice(fault) +
                                            (left.empty() ? "\nNothing was written; the text on this screen is kept."
                                                          : left + "\nThe text on this screen is kept.")));
        return false;
    }
    if (!left.empty())
        m_ctx.prompts.message(shownName(left.substr(1)));
    SavedText = *saved;
    m_stamp = FileStamp(fileName, written);
    return true;
}

bool frmEditor::mayOverwrite(const std::string &fileName)
{
    if (!m_stamp.changedOnDisk(fileName))
        return true;
    m_ctx.prompts.aboutWindow(this);
    return m_ctx.prompts.message(shownName(changedOnDiskQuestion(fileName, "Editor Screen")),
                                 Prompts::Buttons::YesNo) == Prompts::Answer::Yes;
}

bool frmEditor::textSaved() const
{
    const QTextDocument &doc = *txtEditor->document();
    // A text of another length differs without a look at its characters.
    if (std::uint64_t(doc.characterCount() - 1) != SavedText.size)
        return false;
    const auto now = walkLines(doc, [](std::string_view, LineEnd, bool) {});
    return now && *now == SavedText;
}

void frmEditor::mnuSave_Click()
{
    if (FileOpenFlag != 1) {
        m_ctx.prompts.message(kNotOpen);
        return;
    }
    if (mayOverwrite(CurFile) && SaveText(CurFile))
        followDataFile();
}

void frmEditor::mnuSaveAs_Click()
{
    if (FileOpenFlag != 1) {
        m_ctx.prompts.message(kNotOpen);
        return;
    }
    // The dialog opens in the current file's folder with its name filled in.
    const QString preset = CurFile.empty() ? QString() : shownName(CurFile);
    const auto chosen = m_ctx.prompts.saveFile(QString(), kFilters, preset, kDataFilter);
    if (!chosen)
        return;
    const std::string ChosenFile = nativeName(*chosen);
    if (!isAbsolutePath(ChosenFile))
        return;
    if (fileExists(ChosenFile)) {
        const auto answer = m_ctx.prompts.message(QStringLiteral("File ") + shownName(fileSavedAs(ChosenFile)) +
                                                      QStringLiteral(" already exists.  Do you want to replace it?"),
                                                  Prompts::Buttons::YesNo);
        if (answer != Prompts::Answer::Yes)
            return;
    }
    // The main screen follows only a save that succeeded.
    if (!SaveText(ChosenFile))
        return;
    CurFile = ChosenFile;
    SplitFolder(CurFile, m_state.DataFolder);
    const QString folder = shownName(m_state.DataFolder);
    m_main.folderChooser().setText(folder);
    if (!equalsIgnoringCase(nativeName(m_main.folderChooser().text()), nativeName(m_main.firstRememberedFolder())))
        m_main.folderChooser().addItem(folder, 0);
    showCaption();
    FillFileList(m_main.mainDataPath(), QStringLiteral("*.dat"), m_main.fileChooser());
    followDataFile();
}

void frmEditor::mnuPrint_Click()
{
    if (FileOpenFlag != 1) {
        m_ctx.prompts.message(kNotOpen);
        return;
    }
    const auto answer = m_ctx.prompts.input(QStringLiteral("Number of lines per page"), QStringLiteral("PRINT"),
                                            QStringLiteral("57"));
    // Cancel, or an answer that is no number, prints nothing.
    if (!answer)
        return;
    const auto lines = linesPerPageAnswer(answer->toStdString(), userDecimalSeparator());
    if (!lines)
        return;
    // A line at a time, so that a long text is never copied whole for its printout. A text that
    // ends with a line end has no line after it.
    const QTextDocument &doc = *txtEditor->document();
    const std::int64_t count = doc.blockCount() - (doc.lastBlock().length() == 1 ? 1 : 0);
    const TextLines textLines{count, [&doc, count](std::int64_t first, const LineTaker &take) {
                                  QTextBlock b = doc.findBlockByNumber(int(first));
                                  for (std::int64_t n = first; n < count && b.isValid(); ++n, b = b.next()) {
                                      QByteArray line = b.text().toUtf8();
                                      if (line.endsWith('\r'))
                                          line.chop(1);
                                      if (!take(std::string_view(line.constData(), std::size_t(line.size()))))
                                          return;
                                  }
                              }};
    Printer &printer = m_printer();
    // A long printout shows how far it has got and can be cancelled; the window is drawn again
    // meanwhile.
    auto progress = m_ctx.prompts.progress(QStringLiteral("Printing ") + windowTitle(), QStringLiteral("PRINT"));
    // A printout that becomes a file is open to no more users than the text's own file.
    Printout printout(printer, CurFile);
    bool cancelled = false;
    printout.send([&] {
        try {
            printPagedText(printer, editorPageLayout(*lines), textLines,
                           [&](std::int64_t done, std::int64_t all) { return progress->advance(done, all); });
        } catch (const PrintCancelled &) {
            cancelled = true;
        }
    });
    progress.reset();
    // A cancelled printout is dropped whole: no file is kept, and nothing is said to be written.
    if (cancelled)
        return;
    tellPrintout(m_ctx.prompts, printout.end(), QStringLiteral("The text"), QStringLiteral("Print"));
}

bool frmEditor::mayClose(bool fromExit)
{
    if (textSaved())
        return true;
    const std::string question = "Do you like to save the file?";
    m_ctx.prompts.aboutWindow(this);
    const auto answer = m_ctx.prompts.message(
        fromExit ? QString::fromStdString(question)
                 : shownName(unsavedChangesQuestion("Editor Screen", CurFile, question)),
        Prompts::Buttons::YesNoCancel);
    if (answer == Prompts::Answer::Cancel)
        return false;
    if (answer == Prompts::Answer::Yes) {
        // A failed or refused save keeps the window and its edits; the message said why.
        if (!mayOverwrite(CurFile) || !SaveText(CurFile))
            return false;
        followDataFile();
    }
    return true;
}

bool frmEditor::mayEndProgram()
{
    if (FileOpenFlag != 1 || textSaved())
        return true;
    bringToFront(this);
    return mayClose();
}

void frmEditor::mnuExit_Click()
{
    if (FileOpenFlag != 1) {
        m_ctx.prompts.message(QStringLiteral("File not open.  Click the X at the upper right corner to exit."));
        return;
    }
    if (!mayClose(true))
        return;
    m_closingAsked = true;
    close();
}

void frmEditor::closeEvent(QCloseEvent *event)
{
    // The close box asks Exit's question, so edits are never dropped unasked.
    const bool asked = std::exchange(m_closingAsked, false);
    if (!asked && FileOpenFlag == 1 && !mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool frmEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Alt with a letter is a menu's key: one that opens no menu types nothing either. Ctrl+Alt
    // is how some keyboards type a character and goes on as typing.
    if (watched == txtEditor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Edit menu

void frmEditor::mnuCut_Click()
{
    mnuCopy_Click();
    txtEditor->textCursor().removeSelectedText();
}

void frmEditor::mnuCopy_Click()
{
    // With nothing selected the clipboard is left holding an empty text.
    QString selected = txtEditor->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(selected);
}

void frmEditor::mnuPast_Click()
{
    txtEditor->insertPlainText(QApplication::clipboard()->text());
}

void frmEditor::mnuHelp_Click()
{
    m_state.HelpTopic = HelpTopicCode::Editor;
    if (m_ctx.openMainMenuHelp)
        m_ctx.openMainMenuHelp();
}

} // namespace zovek
