#pragma once

#include "draw/Canvas.h"
#include "plots/AxisRangeDialog.h"
#include "plots/SectionViewer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace zovek {

class CanvasWidget;
class Printer;
class Prompts;

// What the section viewer is opened with.
struct GraphContext
{
    Prompts *prompts = nullptr;
    Printer *printer = nullptr;
    std::string DataFile;               // data folder and file name of the current problem
    QString fileChooserText;            // the main screen's cmbFileName text: the caption
    std::string PlotNote;               // printed under every plot
    std::function<std::string(int)> ErrorText;  // error number to message text
};

// The section viewer window. Form_Load does the whole work: read the section file, ask for
// the axis ranges, draw each plot and offer to print it; it returns when the last plot is
// done or the error path has finished.
class frmGraph : public QWidget, private SectionViewerHost
{
    Q_OBJECT
public:
    explicit frmGraph(QWidget *parent = nullptr);
    ~frmGraph() override;

    // False, doing nothing, while an earlier opening still waits in one of its dialogs.
    bool Form_Load(const GraphContext &context);
    bool isRunning() const { return m_running; }

    const Canvas &canvas() const { return m_canvas; }
    // The axis-range dialog now waiting, if any (for the user's other windows and for tests).
    frmGinp1 *rangeDialog1() const { return m_ginp1; }
    frmGinp2 *rangeDialog2() const { return m_ginp2; }

signals:
    void dialogShown(QWidget *dialog);

private:
    void askXRange(double &xmi, double &xma, const std::string &post) override;
    void askAxes(float &xmin, float &xmax, float &ymin, float &ymax, float &xdiv, float &ydiv,
                 const std::string &post) override;
    void showViewer() override;
    void plotDone() override;

    Canvas m_canvas;
    SectionViewer m_viewer;
    CanvasWidget *m_view;
    GraphContext m_context;
    bool m_running = false;
    QPointer<frmGinp1> m_ginp1;
    QPointer<frmGinp2> m_ginp2;
};

// The question after each plot; Yes prints the canvas, and a printout that failed is reported.
// True for Yes (or when nobody can be asked).
bool askToPrint(Prompts *prompts, Printer *printer, const Canvas &canvas);

// The "&SECTION" button's steps after DataFile is stored: load the viewer (which does all its
// work), show it, close it. Returns false, doing nothing, while a run is still waiting.
bool runSectionViewer(frmGraph &graph, const GraphContext &context);

} // namespace zovek
