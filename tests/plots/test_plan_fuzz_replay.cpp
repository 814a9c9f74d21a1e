#include "platform/TextFile.h"
#include "plots/PlanView.h"

#include <QDir>
#include <QtTest>

#include <cmath>
#include <set>

using namespace zovek;

namespace {

struct Host : PlanViewHost
{
    void askRanges(PlanRangeAnswers &, const std::string &) override {}
    void refuse(const std::string &) override {}
    void showViewer() override {}
    bool plotDone() override { return true; }
};

} // namespace

// The saved inputs of the plan-view fuzzer, run again under the ordinary build: every one ends
// normally or with one of the view's error numbers, and draws only finite coordinates.
class PlanFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void replay()
    {
        const QDir dir(QStringLiteral(ZOVEK_FUZZ_CORPUS));
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(names.size() > 10, "the fuzz corpus is missing");
        const std::set<int> known = {0, 5, 6, 9, 11, 13, 62};
        Canvas canvas;
        Host host;
        PlanView view(canvas, host);
        for (const QString &name : names) {
            std::string bytes;
            QCOMPARE(readWholeFile(dir.filePath(name).toStdString(), bytes), 0);
            const int error = view.runBytes(bytes);
            QVERIFY2(known.count(error), qPrintable(name + ": error " + QString::number(error)));
            for (const CanvasItem &it : canvas.items())
                QVERIFY2(std::isfinite(it.x1) && std::isfinite(it.y1) && std::isfinite(it.x2) && std::isfinite(it.y2),
                         qPrintable(name));
        }
    }
};

QTEST_APPLESS_MAIN(PlanFuzzReplay)
#include "test_plan_fuzz_replay.moc"
