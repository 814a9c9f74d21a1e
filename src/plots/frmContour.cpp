#include "plots/frmContour.h"

#include "draw/CanvasPainter.h"
#include "plots/frmGraph.h"
#include "platform/FormKit.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zovek {

frmContour::frmContour(QWidget *parent)
    : QWidget(parent, Qt::Window), m_viewer(m_canvas, *this), m_view(new CanvasWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setCanvas(&m_canvas);
    setWindowTitle(QStringLiteral("CONTOUR"));

    txtCont = new QPlainTextEdit(m_view);
    txtCont->setObjectName(QStringLiteral("txtCont"));
    txtCont->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCont->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCont->setFrameShape(QFrame::Box);
    txtCont->setFont(formFont(QStringLiteral("Courier New"), ContourViewer::kNoteFontSize, true));
    txtCont->document()->setDocumentMargin(2);
    setTextColour(txtCont, classicColour(1));
    setBackColour(txtCont, classicColour(15));
    placeTw(txtCont, static_cast<int>(ContourViewer::kNoteLeft), static_cast<int>(ContourViewer::kNoteTop),
            static_cast<int>(ContourViewer::kNoteWidth), static_cast<int>(ContourViewer::kNoteHeight));
}

frmContour::~frmContour() = default;

bool frmContour::Form_Load(const ContourContext &context)
{
    // A second opening while this one waits would read and draw over it.
    if (m_running)
        return false;
    m_running = true;
    m_context = context;
    show();
    setWindowTitle(context.fileChooserText);
    centreWindowTw(this, static_cast<int>(ContourViewer::kWidth), static_cast<int>(ContourViewer::kHeight), -200);

    const ContourOutcome outcome = m_viewer.run(context.DataFile, context.PlotNote);
    m_view->update();
    if (context.prompts) {
        switch (outcome.end) {
        case ContourOutcome::End::Noncircular:
            context.prompts->message(QStringLiteral("Contour cannot be used for noncircular failure surface"));
            break;
        case ContourOutcome::End::NoGrid:
            context.prompts->message(QStringLiteral("Contour Cannot be used when\r\nNSRCH<>0, or when NSRCH=0 but\r\n"
                                                    "the grid is not rectangular."),
                                     Prompts::Buttons::Ok, QStringLiteral("Contour"));
            break;
        case ContourOutcome::End::Failed: {
            const std::string text = context.ErrorText ? context.ErrorText(outcome.error) : std::string();
            context.prompts->message(QStringLiteral("ERROR MESSAGE: ") + QString::fromStdString(text));
            break;
        }
        case ContourOutcome::End::Done:
        case ContourOutcome::End::Cancelled:
            break;
        }
    }
    m_running = false;
    return true;
}

std::optional<std::string> frmContour::askInterval(const std::string &preset)
{
    m_view->update();
    if (!m_context.prompts)
        return preset;
    const auto answer =
        m_context.prompts->input(QStringLiteral("Contour Interval"), Prompts::kTitle, QString::fromStdString(preset));
    if (!answer)
        return std::nullopt;
    return answer->toStdString();
}

void frmContour::setNote(const std::string &text)
{
    txtCont->setPlainText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmContour::caseDone()
{
    m_view->update();
    // The printout carries the note box's text beside the drawing.
    askToPrint(m_context.prompts, m_context.printer,
               contourPrintImage(m_canvas, txtCont->toPlainText().toStdString()));
}

bool runContourView(frmContour &view, const ContourContext &context)
{
    if (!view.Form_Load(context))
        return false;
    view.show();
    view.close();
    return true;
}

} // namespace zovek
