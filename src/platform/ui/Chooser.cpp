#include "Chooser.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <QSignalBlocker>

namespace zovek {

Chooser::Chooser(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // What the user typed is what counts: a prefix of a listed name must not grow into it.
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        setToolTip(fontMetrics().horizontalAdvance(text) > lineEdit()->width() ? text : QString());
        if (!m_quiet)
            emit change();
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        showStart();
        emit click();
    });
}

void Chooser::showStart()
{
    // A long folder reads from its start; the line edit would otherwise keep its end in sight.
    if (!lineEdit()->hasFocus())
        lineEdit()->setCursorPosition(0);
}

void Chooser::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    showStart();
}

void Chooser::setText(const QString &text)
{
    if (text == currentText())
        return;
    setEditText(text);
    showStart();
}

void Chooser::addItem(const QString &item, int index)
{
    // QComboBox would make the first entry of an empty list the text; the text must stay.
    const QString keep = currentText();
    m_quiet = true;
    {
        QSignalBlocker block(this);
        insertItem(index < 0 ? count() : index, item);
        setCurrentIndex(-1);
        setEditText(keep);
    }
    m_quiet = false;
    showStart();
}

void Chooser::removeItem(int index)
{
    const QString keep = currentText();
    m_quiet = true;
    {
        QSignalBlocker block(this);
        QComboBox::removeItem(index);
        setCurrentIndex(-1);
        setEditText(keep);
    }
    m_quiet = false;
    showStart();
}

void Chooser::clearAll()
{
    {
        QSignalBlocker block(this);
        clear();
    }
    setEditText(QString());
}

void Chooser::setListIndex(int index)
{
    setCurrentIndex(index);
    setEditText(itemText(index));
    showStart();
}

void Chooser::showPopup()
{
    int widest = width();
    const QFontMetrics metrics = view()->fontMetrics();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)) + 4 * metrics.averageCharWidth());
    if (const QScreen *s = screen())
        widest = std::min(widest, s->availableGeometry().width());
    view()->setMinimumWidth(widest);
    QComboBox::showPopup();
}

QStringList Chooser::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

} // namespace zovek
