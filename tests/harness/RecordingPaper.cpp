#include "RecordingPaper.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPdfWriter>

#include <algorithm>

namespace zovek {

namespace {

bool busyPointer()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

class RecordingPaper;

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(RecordingPaper &paper) : QPaintEngine(QPaintEngine::AllFeatures), m_paper(paper) {}
    bool begin(QPaintDevice *) override;
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override;
    Type type() const override { return QPaintEngine::User; }

private:
    RecordingPaper &m_paper;
};

// A PDF writer for its page size, resolution and font metrics, whose drawing goes to the record.
class RecordingPaper : public QPdfWriter
{
public:
    RecordingPaper(QIODevice &out, PaperRecord &record) : QPdfWriter(&out), m_record(record), m_engine(*this) {}

    bool newPage() override
    {
        ++m_record.sheets;
        m_record.busyThroughout = m_record.busyThroughout && busyPointer();
        return true;
    }

    void started()
    {
        m_record = PaperRecord{};
        m_record.sheets = 1;
        const QRectF area = pageLayout().paintRectPixels(resolution());
        m_record.width = area.width();
        m_record.height = area.height();
    }

    void text(const QPointF &at, const QTextItem &item)
    {
        m_record.busyThroughout = m_record.busyThroughout && busyPointer();
        const int sheet = m_record.sheets - 1;
        QString text = item.text();
        double x = at.x();
        // Pieces of one line (another face for some characters) join up: no two lines of a sheet
        // share a baseline.
        if (!m_record.lines.empty() && m_record.lines.back().sheet == sheet && m_record.lines.back().baseline == at.y()) {
            x = m_record.lines.back().x;
            text = QString::fromStdString(m_record.lines.back().text) + text;
            m_record.lines.pop_back();
        }
        const QFontMetricsF fm(item.font(), this);
        QString ink = text;
        while (ink.endsWith(QLatin1Char(' ')))
            ink.chop(1);
        PaperRecord::Line line;
        line.text = text.toStdString();
        line.sheet = sheet;
        line.points = item.font().pointSizeF();
        line.x = x;
        line.baseline = at.y();
        line.ascent = fm.ascent();
        line.descent = fm.descent();
        line.left = line.right = x;
        line.top = line.bottom = at.y();
        if (!ink.isEmpty()) {
            const QRectF box = fm.boundingRect(ink);
            line.left = x + std::min(0.0, box.left());
            line.right = x + std::max(fm.horizontalAdvance(ink), box.right());
            const QRectF tight = fm.tightBoundingRect(ink);
            if (!tight.isEmpty()) {
                line.top = at.y() + tight.top();
                line.bottom = at.y() + tight.bottom();
            }
        }
        m_record.lines.push_back(std::move(line));
    }

protected:
    QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&m_engine); }

private:
    PaperRecord &m_record;
    RecordingEngine m_engine;
};

bool RecordingEngine::begin(QPaintDevice *)
{
    m_paper.started();
    return true;
}

void RecordingEngine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    m_paper.text(at, item);
}

} // namespace

HostPrinter::PaperMaker PaperRecord::paperMaker()
{
    return [this](QIODevice &out) -> std::unique_ptr<QPdfWriter> { return std::make_unique<RecordingPaper>(out, *this); };
}

} // namespace zovek
