#pragma once

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

namespace zovek {

// Each status word stands under its own menu title as the bar has laid the titles out, and
// neighbours keep a gap between them.
inline void checkUnderMenuTitles(QMenuBar *bar, const std::vector<std::pair<QAction *, QWidget *>> &pairs)
{
    int previousRight = -1;
    for (const auto &[action, label] : pairs) {
        QRect title = bar->actionGeometry(action);
        QVERIFY2(!title.isEmpty(), qPrintable(action->text()));
        const QPoint inWindow = bar->mapTo(bar->window(), title.topLeft());
        title.moveTopLeft(label->parentWidget()->mapFrom(bar->window(), inWindow));
        const QRect l = label->geometry();
        QVERIFY2(l.left() < title.right() && l.right() > title.left(), qPrintable(action->text()));
        const int textWidth = label->fontMetrics().horizontalAdvance(QStringLiteral("default"));
        QVERIFY2(l.width() >= textWidth, qPrintable(action->text()));
        QVERIFY2(l.left() >= previousRight + 2, qPrintable(action->text()));
        previousRight = l.right();
    }
}

} // namespace zovek
