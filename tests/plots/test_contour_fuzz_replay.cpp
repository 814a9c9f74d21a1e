#include "plots/ContourViewer.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QtTest>

#include <cmath>

using namespace zovek;

namespace {

struct Host : ContourViewerHost
{
    std::optional<std::string> askInterval(const std::string &preset) override { return preset; }
    void setNote(const std::string &) override {}
    void caseDone() override {}
};

} // namespace

// The saved inputs of the contour fuzzer, read and drawn again under the ordinary build: each
// must end, drawn or with one of the view's own endings, within the view's window.
class ContourFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay()
    {
        const QDir dir(QStringLiteral(ZOVEK_FUZZ_CORPUS));
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(names.size() > 100, "the fuzz corpus is missing");
        for (const QString &name : names) {
            std::string bytes;
            QCOMPARE(readWholeFile(dir.filePath(name).toStdString(), bytes), 0);
            Canvas canvas;
            Host host;
            ContourViewer viewer(canvas, host);
            const ContourOutcome out = viewer.runBytes(bytes);
            QVERIFY2((out.end == ContourOutcome::End::Failed) == (out.error != 0), qPrintable(name));
            for (const CanvasItem &it : canvas.items()) {
                const bool finite = std::isfinite(it.x1) && std::isfinite(it.y1) && std::isfinite(it.x2)
                                    && std::isfinite(it.y2);
                QVERIFY2(finite, qPrintable(name));
            }
        }
    }
};

QTEST_APPLESS_MAIN(ContourFuzzReplay)
#include "test_contour_fuzz_replay.moc"
