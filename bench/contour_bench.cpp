// Grid preparation and tracing of 19 contour levels on fine grids of 40, 100, 250 and 1,000
// points a side, from a 20 by 20 grid of factors of safety with two hollows and a saddle.
// "--dump=DIR" writes each fine grid and its levels for bench/contour_vs_contourpy.py, which
// times contourpy on the very same numbers.
#include "plots/ContourGrid.h"
#include "plots/ContourMap.h"
#include "plots/ContourTrace.h"
#include "plots/ContourViewer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace zovek;

namespace {

ContourCase benchGrid()
{
    ContourCase g;
    g.NXGRID = g.NYGRID = 20;
    for (int k = 1; k <= 20; ++k) {
        g.XGRID[size_t(k)] = 50.0f + 5.0f * float(k - 1);
        g.YGRID[size_t(k)] = 100.0f + 4.0f * float(k - 1);
    }
    for (int k = 1; k <= 20; ++k) {
        for (int l = 1; l <= 20; ++l) {
            const double x = g.XGRID[size_t(k)], y = g.YGRID[size_t(l)];
            const double a = (x - 80) * (x - 80) + (y - 130) * (y - 130);
            const double b = (x - 120) * (x - 120) + (y - 150) * (y - 150);
            g.FSGRID[size_t(k)][size_t(l)] = float(1.1 + 0.0004 * std::min(a, b) + 0.00002 * (y - 100) * (y - 100));
        }
    }
    g.XCRIT = 80.5f;
    g.YCRIT = 130.5f;
    g.FSMIN = 1.09f;
    g.IDIR = 1;
    return g;
}

// The contour plot's window and the case's levels, as the view sets them up.
struct Setup
{
    ContourCase grid = benchGrid();
    Canvas canvas{ContourViewer::kWidth, ContourViewer::kHeight};
    ContourMap map{canvas};
    GridPositions IX{}, IY{};
    ContourLevels levels;
    Setup()
    {
        setupContourWindow(map, grid, IX, IY);
        proposeLevels(levels, FindMax2(grid), grid.FSMIN);
        setLevels(levels);
    }
    FineGrid prepare(int n) const
    {
        ContourCase g = grid;
        FineGrid f(n, n);
        XYZSet(f, IX, IY, g);
        float IXC, IYC;
        if (needsPatch(g))
            XYZSet1(f, map, IX, IY, g, IXC, IYC);
        return f;
    }
};

void BM_PrepareAndTrace(benchmark::State &state)
{
    Setup s;
    const int n = int(state.range(0));
    for (auto _ : state) {
        FineGrid f = s.prepare(n);
        s.canvas.clear();
        ContourLevels lv = s.levels;
        float IXC, IYC;
        QCntou(s.map, f, lv, s.grid.XCRIT, s.grid.YCRIT, IXC, IYC);
        benchmark::DoNotOptimize(s.canvas.items().data());
    }
    state.counters["segments"] = double(s.canvas.items().size());
}
BENCHMARK(BM_PrepareAndTrace)->Arg(40)->Arg(100)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// The tracer alone on a prepared fine grid: what contourpy is compared with.
void BM_Trace(benchmark::State &state)
{
    Setup s;
    const FineGrid f = s.prepare(int(state.range(0)));
    for (auto _ : state) {
        s.canvas.clear();
        ContourLevels lv = s.levels;
        float IXC, IYC;
        QCntou(s.map, f, lv, s.grid.XCRIT, s.grid.YCRIT, IXC, IYC);
        benchmark::DoNotOptimize(s.canvas.items().data());
    }
}
BENCHMARK(BM_Trace)->Arg(40)->Arg(100)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// Each fine grid as raw 32-bit values: n, XX(1..n), YY(1..n), ZZ row by row (J outer, I inner),
// then the 19 levels.
bool dump(const std::string &dir)
{
    Setup s;
    for (int n : {40, 100, 250, 1000}) {
        const FineGrid f = s.prepare(n);
        const std::string path = dir + "/contour_" + std::to_string(n) + ".bin";
        std::FILE *out = std::fopen(path.c_str(), "wb");
        if (!out)
            return false;
        const int32_t count = n;
        std::fwrite(&count, sizeof count, 1, out);
        std::fwrite(&f.XX[1], sizeof(float), size_t(n), out);
        std::fwrite(&f.YY[1], sizeof(float), size_t(n), out);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                const float z = f.z(i, j);
                std::fwrite(&z, sizeof z, 1, out);
            }
        std::fwrite(&s.levels.CL[1], sizeof(float), size_t(s.levels.NCL), out);
        if (std::fclose(out) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dump=", 7) == 0)
            return dump(argv[i] + 7) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
