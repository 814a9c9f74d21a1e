#pragma once

#include <QPaintEngine>
#include <QTextItem>

#include <functional>

namespace zovek {

// A paint engine that draws nothing and hands on each text item as QPainter lays it out and
// places it: a line's text exactly as it reaches the paper, in runs of one font each.
class TextItems : public QPaintEngine
{
public:
    using Take = std::function<void(const QPointF &at, const QTextItem &item)>;
    explicit TextItems(Take take, std::function<void()> begun = {})
        : QPaintEngine(QPaintEngine::AllFeatures), m_take(std::move(take)), m_begun(std::move(begun))
    {
    }

    bool begin(QPaintDevice *) override
    {
        if (m_begun)
            m_begun();
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override { m_take(at, item); }
    Type type() const override { return QPaintEngine::User; }

private:
    Take m_take;
    std::function<void()> m_begun;
};

} // namespace zovek
