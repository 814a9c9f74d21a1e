#include "plots/frmContour.h"

#include "draw/CanvasPainter.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace zovek {

namespace {

// The box's lines as it breaks them on the screen, each where it stands in the box.
std::vector<NoteLine> linesAsShown(const QPlainTextEdit &box)
{
    std::vector<NoteLine> lines;
    const QPoint viewport = box.viewport()->pos();
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        // The block's first line as the box places it; its other lines follow within the block.
        const QRect first = box.cursorRect(QTextCursor(block));
        const QTextLayout *layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        for (int i = 0; i < std::max(count, 1); ++i) {
            QString text = block.text();
            double dy = 0;
            if (count > 0) {
                const QTextLine line = layout->lineAt(i);
                text = text.mid(line.textStart(), line.textLength());
                dy = line.y() - layout->lineAt(0).y();
            }
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            lines.push_back({text.toStdString(), double((viewport.x() + first.left()) * kTwipsPerPixel),
                             (viewport.y() + first.top() + dy) * kTwipsPerPixel});
        }
    }
    return lines;
}

} // namespace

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

std::string frmContour::decimalSeparator() const
{
    return userDecimalSeparator();
}

void frmContour::setNote(const std::string &text)
{
    txtCont->setPlainText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmContour::caseDone()
{
    showDrawing();
    // The printout carries the note box as it shows beside the drawing.
    askToPrint(prompts(), m_context.printer, contourPrintImage(m_canvas, linesAsShown(*txtCont)));
}

} // namespace zovek
