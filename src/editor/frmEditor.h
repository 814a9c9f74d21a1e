#pragma once

#include "editor/EditorText.h"
#include "platform/core/FileStamp.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace zovek {

struct AppContext;
struct ProgramState;
class MainScreenPort;
class Printer;

// The text editor: one file at a time, opened, edited, saved, saved under a new name and
// printed, with the main screen's folder and file choosers following the file.
class frmEditor : public QMainWindow
{
    Q_OBJECT
public:
    frmEditor(AppContext &ctx, ProgramState &state, MainScreenPort &main, std::function<Printer &()> printer,
              QWidget *parent = nullptr);
    ~frmEditor() override;

    // Takes DataFile as the current file, in the no-file state, placed and sized; not shown.
    void Form_Load();

    // The text box's text, line ends as "\n", every character kept.
    QString text() const;

    // Asks about unsaved edits; true when the window may close. Exit asks in its own words; the
    // close box and the main screen's EXIT name this window and its file, since the window may
    // be behind another.
    bool mayClose(bool fromExit = false);
    // The main screen's EXIT: the window comes to the front and asks when its text is not saved.
    bool mayEndProgram();

    QPlainTextEdit *txtEditor;
    QMenu *mnuFile, *mnuEdit;
    QAction *mnuOpen, *mnuSave, *mnuSaveAs, *mnuPrint, *mnuExit, *mnuCut, *mnuCopy, *mnuPast, *mnuHelp;

    std::string CurFile;
    std::int16_t FileOpenFlag = 0;
    // The text box's text as it was last loaded or saved, kept as its length and hash rather than
    // a second copy of a text that may run to megabytes; Exit compares the text box with it.
    TextFingerprint SavedText;

public slots:
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuExit_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPast_Click();
    void mnuHelp_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LoadText(const std::string &fileName);
    bool SaveText(const std::string &fileName);
    // False when the file changed on the disk since this window read or wrote it and the user
    // does not want it replaced.
    bool mayOverwrite(const std::string &fileName);
    // Puts a loaded text in the text box, each line with its end, scrolled to its start.
    void showText(const EditorText &loaded);
    // An empty text box, whatever state its text was left in.
    void emptyTextBox();
    // True when the text box holds the text last loaded or saved.
    bool textSaved() const;
    void showError(int number);
    void showCaption();
    // Sets the main screen's file chooser to the caption when it names a data file.
    void followDataFile();

    AppContext &m_ctx;
    ProgramState &m_state;
    MainScreenPort &m_main;
    std::function<Printer &()> m_printer;
    LineEnd m_newLineEnd = LineEnd::CrLf;
    bool m_closingAsked = false;
    // What the current file held when it was last loaded or saved here.
    FileStamp m_stamp;
};

} // namespace zovek
