#include "AppFixture.h"

#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "platform/ui/Chooser.h"
#include "Patience.h"
#include "RecordingPrinter.h"
#include "plots/frmDizi3v.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zovek;

class TestPlanButton : public QObject
{
    Q_OBJECT
private slots:
    void dizi3vDrawsThePlanOfTheChosenFile();
};

void TestPlanButton::dizi3vDrawsThePlanOfTheChosenFile()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("P"));
    AppFixture::touch(folder, {"EX1.DAT"});
    QVERIFY(QFile::copy(QStringLiteral(ZOVEK_TEST_DATA "/plans/ellipsoid.PLN"), folder + "EX1.PLN"));
    fx.writeDataPath({folder});
    RecordingPrinter printer;
    fx.start();
    fx.app().setPrinter(&printer);
    frmZOVEK *m = fx.main();
    m->cmbFileName->setText(QStringLiteral("EX1.DAT"));

    // Two cases, one plan each: print the second only. While a dialog waits, both viewer
    // buttons do nothing.
    const QString question = QStringLiteral("Want to print on the printer?\r\nIf view is blocked, drag to another postion.");
    fx.prompts.expectMessage(question, Prompts::Answer::No).expectMessage(question, Prompts::Answer::Yes);
    int answered = 0;
    QStringList owners;
    bool othersIgnored = true;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmInput *>(w); d && d->isVisible() && d->isWaiting()) {
                QWindow *plan = fx.app().forms().plan.form()->windowHandle();
                const QWindow *owner = d->windowHandle()->transientParent();
                owners << (owner == m->windowHandle() ? "main screen" : owner && owner == plan ? "plan" : "other");
                m->cmdDIZI3V->click();
                m->cmdGraph->click();
                othersIgnored = othersIgnored && !fx.app().forms().graph.isLoaded();
                ++answered;
                d->cmdDraw->click();
            }
    });
    timer.start();
    QVERIFY(m->cmdDIZI3V->isEnabled());
    m->cmdDIZI3V->click();
    QCOMPARE(fx.app().state().DataFile, (folder + "EX1.DAT").toStdString());
    QCOMPARE(answered, 2);
    // The first record's dialog comes before any plan is shown and belongs to the main screen;
    // the second belongs to the plan on the screen.
    QCOMPARE(owners, (QStringList{"main screen", "plan"}));
    QVERIFY(othersIgnored);
    QCOMPARE(int(printer.jobs().size()), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!fx.app().forms().plan.isLoaded(), kPatienceMs);
    QVERIFY(fx.promptsDone());
}

QTEST_MAIN(TestPlanButton)
#include "tst_planbutton.moc"
