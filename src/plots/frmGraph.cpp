#include "plots/frmGraph.h"

#include "draw/CanvasPainter.h"
#include "platform/Printer.h"
#include "platform/PrintoutNotice.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "plots/AxisRangeDialog.h"

#include <QVBoxLayout>

namespace zovek {

frmGraph::frmGraph(QWidget *parent)
    : QWidget(parent, Qt::Window), m_viewer(m_canvas, *this), m_view(new CanvasWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setCanvas(&m_canvas);
    setWindowTitle(QStringLiteral("SECTION"));
}

frmGraph::~frmGraph() = default;

bool frmGraph::Form_Load(const GraphContext &context)
{
    // A second opening while this one waits in a dialog would read and draw over it.
    if (m_running)
        return false;
    m_running = true;
    m_context = context;
    centreWindowTw(this, static_cast<int>(SectionViewer::kWidth), static_cast<int>(SectionViewer::kHeight), -400);
    setWindowTitle(context.fileChooserText);

    const int error = m_viewer.run(context.DataFile, context.PlotNote);
    m_view->update();
    if (error != 0) {
        const std::string text =
            (context.ErrorText ? context.ErrorText(error) : std::string()) + faultLine(m_viewer.openFault());
        if (context.prompts)
            context.prompts->message(QStringLiteral("ERROR MESSAGE: ") + QString::fromStdString(text),
                                     Prompts::Buttons::Ok);
    }
    m_running = false;
    return true;
}

void frmGraph::askXRange(double &xmi, double &xma, const std::string &post)
{
    frmGinp1 dialog;
    m_ginp1 = &dialog;
    dialog.xmi = xmi;
    dialog.xma = xma;
    dialog.Post = QString::fromStdString(post);
    emit dialogShown(&dialog);
    dialog.Form_Load();
    xmi = dialog.xmi;
    xma = dialog.xma;
    m_ginp1 = nullptr;
}

void frmGraph::askAxes(float &xmin, float &xmax, float &ymin, float &ymax, float &xdiv, float &ydiv,
                       const std::string &post)
{
    frmGinp2 dialog;
    m_ginp2 = &dialog;
    dialog.Xmin = xmin;
    dialog.Xmax = xmax;
    dialog.Ymin = ymin;
    dialog.Ymax = ymax;
    dialog.Xdiv = xdiv;
    dialog.Ydiv = ydiv;
    dialog.Post = QString::fromStdString(post);
    emit dialogShown(&dialog);
    dialog.Form_Load();
    xmin = dialog.Xmin;
    xmax = dialog.Xmax;
    ymin = dialog.Ymin;
    ymax = dialog.Ymax;
    xdiv = dialog.Xdiv;
    ydiv = dialog.Ydiv;
    m_ginp2 = nullptr;
}

void frmGraph::showViewer()
{
    show();
    m_view->update();
}

bool askToPrint(Prompts *prompts, Printer *printer, const Canvas &canvas)
{
    if (!prompts)
        return true;
    const auto answer = prompts->message(
        QStringLiteral("Want to print on the printer?\r\nIf view is blocked, drag to another postion."),
        Prompts::Buttons::YesNo);
    if (answer != Prompts::Answer::Yes)
        return false;
    if (printer) {
        Printout printout(*printer);
        printout.send([&] { printer->printImage(canvas); });
        tellPrintout(*prompts, printout.end(), QStringLiteral("The plot"));
    }
    return true;
}

void frmGraph::plotDone()
{
    m_view->update();
    askToPrint(m_context.prompts, m_context.printer, m_canvas);
}

bool runSectionViewer(frmGraph &graph, const GraphContext &context)
{
    if (!graph.Form_Load(context))
        return false;
    graph.show();
    graph.close();
    return true;
}

} // namespace zovek
