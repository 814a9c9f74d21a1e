#pragma once

#include "help/HelpRecord.h"
#include "input/HelpTopicCode.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace zovek {

class Printer;
class Prompts;
class SvgFigure;
struct ProgramState;

// What a help window uses of the program: the printer, the prompts that report a failed
// printout, and the shared state (HelpTopic).
struct HelpServices
{
    // The printer in use when a printout starts.
    std::function<Printer *()> printer;
    Prompts *prompts = nullptr;
    ProgramState *state = nullptr;
    // True when the current problem is in SI units; read once as a window opens.
    std::function<bool()> siUnits;
};

// How one window is opened: with the HelpTopic a multi-topic window was chosen by, or blank
// (the design caption, a one-blank title and no text) for a code it does not know.
struct HelpOpening
{
    std::optional<HelpTopicCode> topic;
    bool blank = false;
    QString designCaption;
    bool siUnits = false;
    // An example or sample window: its printouts carry its own section, never the topic that
    // happened to be chosen last.
    bool example = false;
};

// The one window of every help, manual and example topic: a title, figures with captions laid
// over them, the scrolling text, and menus to print the text, print the figure and close.
class HelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    HelpWindow(HelpRecord record, const QString &folder, const HelpServices &services, const HelpOpening &opening,
               QWidget *parent = nullptr);
    ~HelpWindow() override;

    // Sizes, places and fills the window; shows it unless told to stay hidden.
    void Form_Load(bool show = true);
    // Fits the text box to the window; a size it cannot apply ends it quietly.
    void Form_Resize();

    const HelpRecord &record() const { return m_record; }
    const HelpOpening &opening() const { return m_opening; }
    QWidget *client() const { return m_client; }
    // The section number of this window's printouts.
    std::string printSection() const;
    // The text box's text with its lines ended by CR LF, as printing takes it.
    std::string helpText() const;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtHelp = nullptr;
    std::vector<SvgFigure *> images;
    std::vector<QLabel *> figureLabels;
    QAction *mnuPrintText = nullptr, *mnuPrintFigure = nullptr, *mnuPrint = nullptr, *mnuExit = nullptr;

public slots:
    void mnuPrintText_Click();
    void mnuPrintFigure_Click();
    void mnuExit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(const QString &folder);
    void buildMenus();
    void fitTitle();
    void fitText();
    // The least client size at which the text box shows with its scroll bar.
    QSize leastClientSize() const;

    HelpRecord m_record;
    HelpServices m_services;
    HelpOpening m_opening;
    QWidget *m_client = nullptr;
    // The text box's size as the resize rule gives it, in pixels; the box shows as much of it as
    // the client area holds.
    QSize m_textSize;
};

// A picture stretched onto its rectangle from an SVG file.
class SvgFigure : public QWidget
{
    Q_OBJECT
public:
    SvgFigure(const QString &file, QWidget *parent);
    ~SvgFigure() override;
    bool isValid() const;
    // The picture's own size in twips, from its view box.
    QSize naturalTwips() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace zovek
