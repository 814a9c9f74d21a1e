#include "platform/ui/SteadyCaret.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>

#include <utility>

namespace zovek {

SteadyCaret::SteadyCaret(QPlainTextEdit *box) : QObject(box), m_box(box)
{
    box->installEventFilter(this);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &SteadyCaret::update);
}

SteadyCaret::~SteadyCaret()
{
    if (m_flashTime)
        QGuiApplication::styleHints()->setCursorFlashTime(*m_flashTime);
}

void SteadyCaret::update()
{
    const bool steady = m_box->hasFocus() && m_box->textCursor().block().length() > kLongLine;
    QStyleHints *hints = QGuiApplication::styleHints();
    if (steady && !m_flashTime) {
        m_flashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!steady && m_flashTime) {
        hints->setCursorFlashTime(*std::exchange(m_flashTime, std::nullopt));
    }
}

bool SteadyCaret::eventFilter(QObject *watched, QEvent *event)
{
    // The setting goes back before the next widget takes the focus and starts its own blinking.
    if (watched == m_box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QObject::eventFilter(watched, event);
}

} // namespace zovek
