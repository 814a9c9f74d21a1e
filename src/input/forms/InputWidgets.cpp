#include "InputWidgets.h"

#include "input/NumberText.h"
#include "platform/core/NumberReading.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompts.h"

#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace zovek {

namespace {
const char *kColourProperty = "statusColour";
}

void StatusLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void setStatus(QLabel *label, const SectionStatus &status)
{
    label->setText(QString::fromStdString(status.caption));
    label->setProperty(kColourProperty, QVariant::fromValue<quint32>(status.colour));
    setTextColour(label, bgrColour(status.colour));
}

SectionStatus statusOf(const QLabel *label)
{
    return {label->text().toStdString(), label->property(kColourProperty).value<quint32>()};
}

void setDone(QLabel *label)
{
    setStatus(label, doneStatus(statusOf(label)));
}

void setByCount(QLabel *label, const InputValue &count)
{
    setStatus(label, statusByCount(count));
}

void setDependent(QLabel *label, bool needed)
{
    setStatus(label, dependentStatus(needed, statusOf(label)));
}

QString fileText(const std::string &bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string fileBytes(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void keepSingleBytes(QLineEdit *box, Prompts &prompts)
{
    // The text as it was before an edit that brought a character without a byte.
    auto kept = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [kept](const QString &text) {
        for (const QChar c : text)
            if (c.unicode() > 0xFF)
                return;
        *kept = text;
    });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, kept, &prompts](const QString &text) {
        QString refused;
        for (const char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            if (c > 0xFF && !refused.contains(one))
                refused += one;
        }
        if (refused.isEmpty())
            return;
        const int caret = std::max(0, int(box->cursorPosition() - (text.size() - kept->size())));
        box->setText(*kept);
        box->setCursorPosition(caret);
        prompts.message(singleByteRefusal(refused));
    });
}

QString singleByteRefusal(const QString &characters)
{
    return QLatin1Char('"') + characters +
           QStringLiteral("\" cannot be kept in a data file, whose characters are single bytes.  Nothing was changed.");
}

void NumberBox::fill(const InputValue &v)
{
    setText(fileText(boxText(v)));
}

double NumberBox::number() const
{
    return typedBoxNumber(this).value_or(numberAtStart(text().toStdString()));
}

QString NumberBox::parameter() const
{
    QString name = objectName();
    if (name.startsWith(QLatin1String("txt")))
        name.remove(0, 3);
    return name.toUpper();
}

void NumberBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        clear();
        emit clicked();
    }
}

bool boxesHoldNumbers(QWidget *dialog, Prompts &prompts)
{
    for (NumberBox *box : dialog->findChildren<NumberBox *>())
        if (box->isVisibleTo(dialog) && !boxHoldsNumber(box, box->parameter(), prompts))
            return false;
    return true;
}

} // namespace zovek
