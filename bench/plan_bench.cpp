// Reading, working out and drawing a plan file of 5 cases x 20 surfaces of 80 slices with 10
// loads through the Canvas, painting each plan on a 1600 x 1000 image, beside a baseline that
// paints the same drawing straight with QPainter.
#include "PlainPainting.h"
#include "draw/CanvasPainter.h"
#include "plots/PlanView.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

namespace {

// Five cases of twenty surfaces give the 100 plots each run must report; each surface carries 80
// slices.
constexpr int kCases = 5, kSurfaces = 20, kSlices = 80;

std::string planFile()
{
    // The text is built the same way every time, so both benchmarks read identical bytes; only the
    // first case carries the 10 load lines and the 41 two-number lines, and the later cases have
    // just a value rising by 0.05 and their surfaces.
    std::string s = "\"BENCHMARK PLAN\"\n5\n0 1\n";
    char line[256];
    for (int i = 1; i <= kCases; ++i) {
        s += std::to_string(0.05 * (i - 1)) + "\n";
        if (i == 1) {
            s += "41\n1 62.4\n" + std::to_string(kSurfaces) + "\n20 60 5 10 0\n";
            for (int j = 0; j < 10; ++j) {
                std::snprintf(line, sizeof line, "%d %d %d\n", 100 + 20 * j, 115 + 20 * j, 10 + j);
                s += line;
            }
            for (int k = 0; k <= 40; ++k) {
                std::snprintf(line, sizeof line, "%d %g\n", 10 * k, 100 + 0.05 * k);
                s += line;
            }
        }
        for (int r = 0; r < kSurfaces; ++r) {
            const double xc = 198 + (r % 5);
            std::snprintf(line, sizeof line, "%g 300 220 %g 1 78\n%d\n", xc, 1.2 + 0.01 * r, kSlices);
            s += line;
            // All 80 slices share one line, each written as two numbers: the first is 111.125 for
            // j = 1 and rises by 2.25, the second is always 2.25.
            for (int j = 1; j <= kSlices; ++j) {
                std::snprintf(line, sizeof line, "%g 2.25 ", 110 + 2.25 * (j - 0.5));
                s += line;
            }
            s += "\n3 3 60 60 111 289\n112 113 114\n288 287 286\n30\n";
        }
    }
    return s;
}

QImage &image()
{
    // One image lasts for the whole process, so its allocation stays out of every timed iteration
    // and both benchmarks paint onto the same pixels.
    static QImage img(1600, 1000, QImage::Format_RGB32);
    return img;
}

struct PaintingHost : zovek::PlanViewHost
{
    const zovek::Canvas *canvas = nullptr;
    std::vector<zovek::Canvas> *keep = nullptr;
    void askRanges(zovek::PlanRangeAnswers &, const std::string &) override {}
    void refuse(const std::string &) override {}
    void showViewer() override {}
    // With keep set, the plot is only copied for later; otherwise the image is cleared and the
    // canvas painted at the largest scale that fits both ways, e.g. an 800 x 400 canvas gives
    // min(2, 2.5) = 2.
    bool plotDone() override
    {
        if (keep) {
            keep->push_back(*canvas);
            return true;
        }
        QImage &img = image();
        img.fill(Qt::white);
        QPainter p(&img);
        zovek::paintCanvas(p, *canvas, std::min(1600.0 / canvas->width(), 1000.0 / canvas->height()));
        return true;
    }
};

void BM_PlanThroughCanvas(benchmark::State &state)
{
    // Built once outside the loop, so only reading, working out and painting are timed.
    const std::string bytes = planFile();
    for (auto _ : state) {
        zovek::Canvas canvas;
        PaintingHost host;
        host.canvas = &canvas;
        zovek::PlanView view(canvas, host);
        // A return other than 0, or a count other than 100 plots, marks the run as failed.
        if (view.runBytes(bytes) != 0 || view.plotCount() != kCases * kSurfaces)
            state.SkipWithError("plan run failed");
    }
    state.SetItemsProcessed(state.iterations() * kCases * kSurfaces);
}

void BM_BaselineQPainter(benchmark::State &state)
{
    std::vector<zovek::Canvas> plots;
    zovek::Canvas canvas;
    PaintingHost host;
    host.canvas = &canvas;
    host.keep = &plots;
    zovek::PlanView view(canvas, host);
    // The plan is run once, untimed, to collect its canvases, which are turned into plain plots at
    // one fixed scale; the loop then times painting alone.
    view.runBytes(planFile());
    std::vector<bench::PlainPlot> plain;
    const double s = std::min(1600.0 / zovek::PlanView::kWidth, 1000.0 / zovek::PlanView::kHeight);
    for (const zovek::Canvas &c : plots)
        plain.push_back(bench::plainPlot(c, s));
    for (auto _ : state)
        for (const bench::PlainPlot &pp : plain)
            bench::paintPlain(image(), pp);
    // Counted as 100 plots an iteration, like the other benchmark, so their rates compare.
    state.SetItemsProcessed(state.iterations() * kCases * kSurfaces);
}

} // namespace

BENCHMARK(BM_PlanThroughCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineQPainter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runWithFonts(argc, argv);
}
