// Reading and drawing 1,000 failure surfaces through the Canvas and painting each plot on a
// 1600 x 1000 image, beside a baseline that paints the same drawing straight with QPainter.
#include "PlainPainting.h"
#include "draw/CanvasPainter.h"
#include "plots/SectionViewer.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

namespace {

constexpr int kSurfaces = 1000;

std::string sectionWithCircles(int n)
{
    std::string s = "\"BENCHMARK SECTION\"\n1 0 0\n0.1\n2\n"
                    "3  0 80  300 80  700 80\n"
                    "4  0 100  400 100  500 150  700 150\n"
                    "2 0 1 0 2 0\n0.25\n" + std::to_string(n) + "\n";
    char line[256];
    for (int i = 0; i < n; ++i) {
        const double xc = 430 + (i % 40), yc = 240 + (i % 25), r = 150 + (i % 30);
        std::snprintf(line, sizeof line, "%g %g %g %g %g %g 0 0 0 2 %d 0 0 0\n", xc, yc, r,
                      1 + i / 1000.0, xc - r * 0.4, xc + r * 0.8, i % 2);
        s += line;
    }
    return s;
}

QImage &image()
{
    static QImage img(1600, 1000, QImage::Format_RGB32);
    return img;
}

// Paints every finished plot on the image, as the window and the printer would.
struct PaintingHost : zovek::SectionViewerHost
{
    const zovek::Canvas *canvas = nullptr;
    std::vector<zovek::Canvas> *keep = nullptr;
    void askXRange(double &, double &, const std::string &) override {}
    void askAxes(float &, float &, float &, float &, float &, float &, const std::string &) override {}
    void showViewer() override {}
    void plotDone() override
    {
        if (keep) {
            keep->push_back(*canvas);
            return;
        }
        QImage &img = image();
        img.fill(Qt::white);
        QPainter p(&img);
        zovek::paintCanvas(p, *canvas, std::min(1600.0 / canvas->width(), 1000.0 / canvas->height()));
    }
};

void BM_SectionThroughCanvas(benchmark::State &state)
{
    const std::string bytes = sectionWithCircles(kSurfaces);
    for (auto _ : state) {
        zovek::Canvas canvas;
        PaintingHost host;
        host.canvas = &canvas;
        zovek::SectionViewer viewer(canvas, host);
        if (viewer.runBytes(bytes) != 0 || viewer.plotCount() != kSurfaces)
            state.SkipWithError("section run failed");
    }
    state.SetItemsProcessed(state.iterations() * kSurfaces);
}

// The same plots as plain geometry, computed once; the baseline paints it straight.
std::vector<bench::PlainPlot> plainPlots()
{
    std::vector<zovek::Canvas> plots;
    zovek::Canvas canvas;
    PaintingHost host;
    host.canvas = &canvas;
    host.keep = &plots;
    zovek::SectionViewer viewer(canvas, host);
    viewer.runBytes(sectionWithCircles(kSurfaces));
    std::vector<bench::PlainPlot> out;
    const double s = std::min(1600.0 / zovek::SectionViewer::kWidth, 1000.0 / zovek::SectionViewer::kHeight);
    for (const zovek::Canvas &c : plots)
        out.push_back(bench::plainPlot(c, s));
    return out;
}

void BM_BaselineQPainter(benchmark::State &state)
{
    const std::vector<bench::PlainPlot> plots = plainPlots();
    for (auto _ : state) {
        for (const bench::PlainPlot &pp : plots)
            bench::paintPlain(image(), pp);
    }
    state.SetItemsProcessed(state.iterations() * kSurfaces);
}

} // namespace

BENCHMARK(BM_SectionThroughCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineQPainter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runWithFonts(argc, argv);
}
