#include "DialogParts.h"

#include "InputWidgets.h"
#include "platform/Twips.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace zovek {

void setTextColour(QLabel *label, std::uint32_t bgr)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, statusColour(bgr));
    label->setPalette(pal);
}

void onWindowColour(QLabel *label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height,
                  std::optional<std::uint32_t> colour)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTw(l, left, top, width, height);
    if (colour)
        setTextColour(l, *colour);
    return l;
}

NumberBox *makeBox(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *b = new NumberBox(parent);
    b->setObjectName(QLatin1String(name));
    placeTw(b, left, top, width, height);
    return b;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, int left, int top, int width,
                        int height)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    placeTw(b, left, top, width, height);
    return b;
}

StatusLabel *makeStatusLabel(QWidget *parent, const char *name, const char *tip, int left, int width,
                             const SectionStatus &design)
{
    auto *l = new StatusLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(QLatin1String(tip));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(7.8);
    l->setFont(f);
    placeTw(l, left, 120, width, 255);
    // The nearest installed face may be wider than the one the places were made for.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("default")) + 2);
    setStatus(l, design);
    return l;
}

QAction *makeDirectMenu(QMenuBar *bar, const char *name, const char *caption)
{
    QAction *a = bar->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

bool countsAsZero(const InputValue &v)
{
    return v.equals(0) || (v.isText() && v.textValue().empty());
}

} // namespace zovek
