#include "DialogParts.h"

#include "InputWidgets.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace zovek {

NumberBox *makeBox(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *b = new NumberBox(parent);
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
    l->setFont(formFont(QStringLiteral("MS Sans Serif"), 7.8));
    placeTw(l, left, 120, width, 255);
    // The nearest installed face may be wider than the one the places were made for.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("default")) + 2);
    setStatus(l, design);
    return l;
}

bool countsAsZero(const InputValue &v)
{
    return v.equals(0) || (v.isText() && v.textValue().empty());
}

} // namespace zovek
