#include "plots/frmContour.h"

#include "draw/CanvasPainter.h"
#include "plots/frmGraph.h"
#include "platform/FormKit.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"

#include <QPlainTextEdit>

namespace zovek {

frmContour::frmContour(QWidget *parent) : ViewerWindow(QStringLiteral("CONTOUR"), parent), m_viewer(m_canvas, *this)
{
    txtCont = new QPlainTextEdit(m_picture);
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

void frmContour::load()
{
    show();
    centreWindowTw(this, static_cast<int>(ContourViewer::kWidth), static_cast<int>(ContourViewer::kHeight), -200);

    const ContourOutcome outcome = m_viewer.run(m_context.DataFile, m_context.PlotNote);
    showDrawing();
    Prompts *ask = prompts();
    if (!ask)
        return;
    switch (outcome.end) {
    case ContourOutcome::End::Noncircular:
        ask->message(QStringLiteral("Contour cannot be used for noncircular failure surface"));
        break;
    case ContourOutcome::End::NoGrid:
        ask->message(QStringLiteral("Contour Cannot be used when\r\nNSRCH<>0, or when NSRCH=0 but\r\n"
                                    "the grid is not rectangular."),
                     Prompts::Buttons::Ok, QStringLiteral("Contour"));
        break;
    case ContourOutcome::End::Failed:
        reportError(outcome.error, m_viewer.faultLine());
        break;
    case ContourOutcome::End::Done:
    case ContourOutcome::End::Cancelled:
        break;
    }
}

std::optional<std::string> frmContour::askInterval(const std::string &preset)
{
    showDrawing();
    Prompts *ask = prompts();
    if (!ask)
        return preset;
    const auto answer = ask->input(QStringLiteral("Contour Interval"), Prompts::kTitle, QString::fromStdString(preset));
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
    showDrawing();
    // The printout carries the note box's text beside the drawing.
    askToPrint(prompts(), m_context.printer, contourPrintImage(m_canvas, txtCont->toPlainText().toStdString()));
}

} // namespace zovek
