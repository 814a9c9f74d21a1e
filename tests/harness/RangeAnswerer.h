#pragma once

#include "plots/AxisRangeDialog.h"
#include "plots/frmInput.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace zovek {

// Answers every axis-range dialog of the viewers with what it offers, as a user pressing OK.
class RangeAnswerer : public QObject
{
public:
    RangeAnswerer()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<AxisRangeDialog *>(w);
                if (!d || !d->isVisible() || !d->isWaiting())
                    continue;
                ++answered;
                owners << (d->windowHandle() ? d->windowHandle()->transientParent() : nullptr);
                if (auto *d1 = qobject_cast<frmGinp1 *>(d))
                    d1->cmdOK->click();
                else if (auto *d2 = qobject_cast<frmGinp2 *>(d))
                    d2->cmdDraw->click();
                else if (auto *d3 = qobject_cast<frmInput *>(d))
                    d3->cmdDraw->click();
            }
        });
        m_timer.start();
    }
    int answered = 0;
    // The window each dialog answered belonged to, in order.
    QList<QWindow *> owners;

private:
    QTimer m_timer;
};

} // namespace zovek
