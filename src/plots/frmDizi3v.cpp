#include "plots/frmDizi3v.h"

#include "draw/CanvasPainter.h"
#include "platform/FormKit.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace zovek {

frmDizi3v::frmDizi3v(QWidget *parent)
    : QWidget(parent, Qt::Window), m_view(m_canvas, *this), m_picture(new CanvasWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    m_picture->setCanvas(&m_canvas);
    setBackColour(this, classicColour(15));
}

frmDizi3v::~frmDizi3v() = default;

bool frmDizi3v::Form_Load(const GraphContext &context)
{
    // A second opening while this one waits in its dialog would read and draw over it.
    if (m_running)
        return false;
    m_running = true;
    m_context = context;
    setWindowTitle(context.fileChooserText);
    centreWindowTw(this, static_cast<int>(PlanView::kWidth), static_cast<int>(PlanView::kHeight), -200);

    const int error = m_view.run(context.DataFile, context.PlotNote);
    m_picture->update();
    if (error != 0 && context.prompts) {
        const std::string text = context.ErrorText ? context.ErrorText(error) : std::string();
        context.prompts->message(QStringLiteral("ERROR MESSAGE: ") + QString::fromStdString(text),
                                 Prompts::Buttons::Ok);
    }
    m_running = false;
    return true;
}

void frmDizi3v::closeEvent(QCloseEvent *event)
{
    // Closing the window would unload it under its own loading, which is still waiting in a
    // dialog or a question: it closes when the last record is done.
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmDizi3v::askRanges(PlanRangeAnswers &v, const std::string &post)
{
    frmInput dialog;
    m_input = &dialog;
    dialog.prompts = m_context.prompts;
    dialog.Xmin = v.Xmin;
    dialog.Xmax = v.Xmax;
    dialog.Ymin = v.Ymin;
    dialog.Ymax = v.Ymax;
    dialog.Xdiv = v.Xdiv;
    dialog.Ydiv = v.Ydiv;
    dialog.Post = QString::fromStdString(post);
    emit dialogShown(&dialog);
    dialog.Form_Load();
    v = {dialog.Xmin, dialog.Xmax, dialog.Ymin, dialog.Ymax, dialog.Xdiv, dialog.Ydiv};
    m_input = nullptr;
}

void frmDizi3v::refuse(const std::string &message)
{
    if (m_context.prompts)
        m_context.prompts->message(QString::fromStdString(message), Prompts::Buttons::Ok);
}

void frmDizi3v::showViewer()
{
    show();
    m_picture->update();
}

bool frmDizi3v::plotDone()
{
    m_picture->update();
    return askToPrint(m_context.prompts, m_context.printer, m_canvas);
}

bool runPlanView(frmDizi3v &view, const GraphContext &context)
{
    if (!view.Form_Load(context))
        return false;
    view.show();
    view.close();
    return true;
}

} // namespace zovek
