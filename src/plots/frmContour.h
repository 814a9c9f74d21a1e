#pragma once

#include "draw/Canvas.h"
#include "plots/ContourViewer.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QPlainTextEdit;

namespace zovek {

class CanvasWidget;
class Printer;
class Prompts;

// What the contour view is opened with.
struct ContourContext
{
    Prompts *prompts = nullptr;
    Printer *printer = nullptr;
    std::string DataFile;               // data folder and file name of the current problem
    QString fileChooserText;            // the main screen's cmbFileName text: the caption
    std::string PlotNote;               // printed under every plot
    std::function<std::string(int)> ErrorText;  // error number to message text
};

// The contour view window. Form_Load does the whole work: read the contour file, ask for each
// case's interval, draw its contours and offer to print them; it returns when the last case is
// done or the view gives up. The window keeps its drawing, so whatever covers it meanwhile
// spoils neither the screen nor the printout.
class frmContour : public QWidget, private ContourViewerHost
{
    Q_OBJECT
public:
    explicit frmContour(QWidget *parent = nullptr);
    ~frmContour() override;

    // False, doing nothing, while an earlier opening still waits in one of its questions.
    bool Form_Load(const ContourContext &context);
    bool isRunning() const { return m_running; }

    const Canvas &canvas() const { return m_canvas; }
    const ContourViewer &viewer() const { return m_viewer; }

    QPlainTextEdit *txtCont;

private:
    std::optional<std::string> askInterval(const std::string &preset) override;
    void setNote(const std::string &text) override;
    void caseDone() override;

    Canvas m_canvas;
    ContourViewer m_viewer;
    CanvasWidget *m_view;
    ContourContext m_context;
    bool m_running = false;
};

// The "&CONTOUR" button's steps after DataFile is stored: load the view (which does all its
// work), show it, close it. Returns false, doing nothing, while a run is still waiting.
bool runContourView(frmContour &view, const ContourContext &context);

} // namespace zovek
