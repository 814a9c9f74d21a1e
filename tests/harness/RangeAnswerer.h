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
                d->okButton()->click();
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
