#include "AppFixture.h"

#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "platform/Chooser.h"
#include "RecordingPrinter.h"
#include "plots/frmContour.h"
#include "plots/frmGraph.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

using namespace zovek;

namespace {

const QString kPrintQuestion =
    QStringLiteral("Want to print on the printer?\r\nIf view is blocked, drag to another postion.");

// Answers every axis-range dialog with its offered values, as a user pressing OK would.
class RangeAnswerer : public QObject
{
public:
    RangeAnswerer()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *d = qobject_cast<frmGinp1 *>(w)) {
                    ++answered;
                    d->cmdOK->click();
                } else if (auto *d2 = qobject_cast<frmGinp2 *>(w)) {
                    ++answered;
                    d2->cmdDraw->click();
                }
            }
        });
        m_timer.start();
    }
    int answered = 0;

private:
    QTimer m_timer;
};

} // namespace

class TestViewers : public QObject
{
    Q_OBJECT
private slots:
    void sectionDrawsAndPrints();
    void sectionFileMissing();
    void contourDrawsPrintsAndCloses();
    void contourFileMissing();
};

void TestViewers::sectionDrawsAndPrints()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("S"));
    AppFixture::touch(folder, {"EX1.DAT"});
    QVERIFY(QFile::copy(QStringLiteral(ZOVEK_TEST_DATA "/sections/seismic_cases.sec"), folder + "EX1.sec"));
    fx.writeDataPath({folder});
    RecordingPrinter printer;
    fx.start();
    fx.app().setPrinter(&printer);
    frmZOVEK *m = fx.main();
    m->cmbFileName->setText(QStringLiteral("EX1"));

    // The fixture makes six plots: print the first only.
    fx.prompts.expectMessage(kPrintQuestion, Prompts::Answer::Yes);
    for (int i = 0; i < 5; ++i)
        fx.prompts.expectMessage(kPrintQuestion, Prompts::Answer::No);
    RangeAnswerer ranges;
    m->cmdGraph->click();
    QCOMPARE(fx.app().state().DataFile, (folder + "EX1").toStdString());
    QVERIFY(ranges.answered >= 2);
    QCOMPARE(int(printer.jobs().size()), 1);
    QCOMPARE(int(printer.jobs()[0].pages.size()), 1);
    QVERIFY(!printer.jobs()[0].pages[0].images.empty());
    // The viewer closes after its last plot.
    QTRY_VERIFY(!fx.app().forms().graph.isLoaded());
    QVERIFY(fx.promptsDone());
}

void TestViewers::sectionFileMissing()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("S"));
    AppFixture::touch(folder, {"EX1.DAT"});
    fx.writeDataPath({folder});
    fx.start();
    frmZOVEK *m = fx.main();
    fx.prompts.expectMessage(QStringLiteral("ERROR MESSAGE: FILE NOT FOUND. (The required file to run this program has "
                                            "not been created.  Please run ZOVEK or VURUZAVU first to generate the "
                                            "required file.)\n") +
                             folder + QStringLiteral("EX1.sec: ") + QString::fromUtf8(std::strerror(ENOENT)));
    m->cmdGraph->click();
    QTRY_VERIFY(!fx.app().forms().graph.isLoaded());
    QVERIFY(fx.promptsDone());
}

void TestViewers::contourDrawsPrintsAndCloses()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("C"));
    AppFixture::touch(folder, {"EX1.DAT"});
    QVERIFY(QFile::copy(QStringLiteral(ZOVEK_TEST_DATA "/contours/two_cases.CON"), folder + "EX1.CON"));
    fx.writeDataPath({folder});
    RecordingPrinter printer;
    fx.start();
    fx.app().setPrinter(&printer);
    frmZOVEK *m = fx.main();
    m->cmbFileName->setText(QStringLiteral("EX1.DAT"));
    QVERIFY(m->cmdContour->isEnabled());

    // A second press while the interval box waits does nothing: no second run, no prompt.
    fx.prompts.expectInput(QStringLiteral("Contour Interval"), QStringLiteral(".05")).then([&] {
        QVERIFY(fx.app().forms().contour.form()->isVisible());
        m->cmdContour->click();
    });
    fx.prompts.expectMessage(kPrintQuestion, Prompts::Answer::Yes);
    fx.prompts.expectMessage(QStringLiteral("Contour Cannot be used when\r\nNSRCH<>0, or when NSRCH=0 but\r\n"
                                            "the grid is not rectangular."));
    m->cmdContour->click();
    QCOMPARE(fx.app().state().DataFile, (folder + "EX1.DAT").toStdString());
    QCOMPARE(int(printer.jobs().size()), 1);
    QTRY_VERIFY(!fx.app().forms().contour.isLoaded());
    QVERIFY(fx.promptsDone());
}

void TestViewers::contourFileMissing()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("C"));
    AppFixture::touch(folder, {"EX1.DAT"});
    fx.writeDataPath({folder});
    fx.start();
    fx.prompts.expectMessage(QStringLiteral("ERROR MESSAGE: FILE NOT FOUND. (The required file to run this program has "
                                            "not been created.  Please run ZOVEK or VURUZAVU first to generate the "
                                            "required file.)"));
    fx.main()->cmdContour->click();
    QTRY_VERIFY(!fx.app().forms().contour.isLoaded());
    QVERIFY(fx.promptsDone());
}

QTEST_MAIN(TestViewers)
#include "tst_viewers.moc"
