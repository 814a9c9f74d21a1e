#include "InputWidgets.h"

#include "input/NumberText.h"
#include "platform/core/NumberReading.h"
#include "platform/ui/FormKit.h"

#include <QMouseEvent>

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

void NumberBox::fill(const InputValue &v)
{
    setText(QString::fromStdString(boxText(v)));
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
