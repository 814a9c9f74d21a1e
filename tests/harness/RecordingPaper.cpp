#include "RecordingPaper.h"

#include "platform/print/TextItems.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>

namespace zovek {

namespace {

bool busyPointer()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// A PDF writer for its page size, resolution and font metrics, whose drawing goes to the record.
class RecordingPaper : public QPdfWriter
{
public:
    RecordingPaper(QIODevice &out, PaperRecord &record)
        : QPdfWriter(&out), m_record(record),
          m_engine([this](const QPointF &at, const QTextItem &item) { text(at, item); }, [this] { started(); })
    {
    }

    bool newPage() override
    {
        ++m_record.sheets;
        m_record.busyThroughout = m_record.busyThroughout && busyPointer();
        return true;
    }

    void started()
    {
        const int dots = m_record.resolution;
        m_record = PaperRecord{};
        m_record.resolution = dots;
        m_record.sheets = 1;
        const QRectF area = pageLayout().paintRectPixels(logicalDpiY());
        m_record.width = area.width();
        m_record.height = area.height();
    }

    // Each text item as QPainter places it: its advance from where it is drawn, and its ink.
    void text(const QPointF &at, const QTextItem &item)
    {
        m_record.busyThroughout = m_record.busyThroughout && busyPointer();
        const int sheet = m_record.sheets - 1;
        const QFontMetricsF fm(item.font(), this);
        // Pieces of one line (another face for some characters, the parts between tabs) join up:
        // no two lines of a sheet share a baseline.
        const bool joins = !m_record.lines.empty() && m_record.lines.back().sheet == sheet &&
                           m_record.lines.back().baseline == at.y();
        if (!joins) {
            PaperRecord::Line line;
            line.sheet = sheet;
            line.points = item.font().pointSizeF();
            line.x = line.left = line.right = at.x();
            line.baseline = line.top = line.bottom = at.y();
            line.ascent = fm.ascent();
            line.descent = fm.descent();
            line.digit = fm.horizontalAdvance(QLatin1Char('0'));
            m_record.lines.push_back(std::move(line));
        }
        PaperRecord::Line &line = m_record.lines.back();
        line.text += item.text().toStdString();
        // Blanks at the end take no room, and show nothing unless they are drawn as boxes.
        QString shown = item.text();
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        if (!shown.isEmpty()) {
            const double blanks = fm.horizontalAdvance(QString(item.text().size() - shown.size(), QLatin1Char(' ')));
            line.right = std::max(line.right, at.x() + item.width() - blanks);
        }
        // The ink is the outline of the glyphs the item is drawn with.
        QPainterPath outline;
        outline.addText(QPointF(0, 0), QFont(item.font(), this), item.text());
        const QRectF ink = outline.boundingRect();
        if (ink.isEmpty())
            return;
        const bool first = line.top == line.bottom;
        line.left = std::min(line.left, at.x() + ink.left());
        line.right = std::max(line.right, at.x() + ink.right());
        line.top = first ? at.y() + ink.top() : std::min(line.top, at.y() + ink.top());
        line.bottom = first ? at.y() + ink.bottom() : std::max(line.bottom, at.y() + ink.bottom());
    }

protected:
    QPaintEngine *paintEngine() const override { return const_cast<TextItems *>(&m_engine); }

    int metric(PaintDeviceMetric m) const override
    {
        const int own = QPdfWriter::metric(m), dots = m_record.resolution;
        if (dots <= 0)
            return own;
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dots;
        case PdmWidth:
        case PdmHeight:
            return int(qint64(own) * dots / resolution());
        default:
            return own;
        }
    }

private:
    PaperRecord &m_record;
    TextItems m_engine;
};

} // namespace

HostPrinter::PaperMaker PaperRecord::paperMaker()
{
    return [this](QIODevice &out) -> std::unique_ptr<QPdfWriter> { return std::make_unique<RecordingPaper>(out, *this); };
}

} // namespace zovek
