// The analysis engine on one core: one circle (cutting it from the section, slicing and the method)
// by the normal, simplified Bishop, original Spencer and Spencer methods at 20, 50 and 100 slices, the method alone on
// prepared slices, SP3's circle as a three-dimensional mass beside the same circle in 2D, and the
// whole run (reading the data file, its checks and every case) of each shipped sample the engine
// computes.
//   bench_engine [BENCHMARK FLAGS]     times, by Google Benchmark
//   bench_engine instructions [TEXT]   instructions of each case (or those whose name holds TEXT),
//                                      counted by callgrind, one case a process
//   bench_engine case NAME REPEATS     one case, REPEATS times after one call that is not counted
// The circles are SP1's critical one (centre (50, 255), radius 225.869) in SP1's section (six
// soils, a pool, a water table), sliced into exactly NSLI equal slices (NSUB 0). A run allows
// at most 80 slices, so a circle of 100 is sliced as two halves of 50: the same slices.
#include "engine/core/Analysis.h"
#include "engine/core/Surfaces.h"
#include "engine/core/Surfaces3D.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

using namespace zovek::engine;

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SP1's section with its critical circle, sliced into n equal slices.
class Circle
{
public:
    Circle(int method, int slices) : m_slices(slices)
    {
        ModelRead r = readModel(readFile(fs::path(ZOVEK_SAMPLES) / "SP1.DAT"));
        if (r.refusal) {
            std::fprintf(stderr, "SP1.DAT: %s\n", r.refusal->text.c_str());
            std::exit(1);
        }
        m_model = std::make_unique<Model>(std::move(r.model));
        m_parts = (slices + 79) / 80;
        m_model->nsli = slices / m_parts;
        m_model->nsub = 0;
        m_model->mthd = method;
        m_section = std::make_unique<Section>(*m_model);
        // The forces on the mass as the engine sets them up for this circle: they depend on its
        // ends, not on how many slices it has.
        m_load = evaluateSurface(*m_section, trace(), kCentre, {0, method}, true).loading;
    }

    // Cut, slice and run the method: what one circle of a centre costs.
    double run()
    {
        const Trace t = trace();
        const Cuts cuts = findCuts(*m_section, t);
        if (cuts.improper || cuts.cuts.size() != 1)
            std::abort();
        slice(t, cuts.cuts.front());
        return runMethod(m_model->mthd, m_set.slices, m_load).fs;
    }

    // The program's own path for a circle, with its checks (at most 80 slices).
    double surface()
    {
        return evaluateSurface(*m_section, trace(), kCentre, {0, m_model->mthd}).fs;
    }

    // The slices, made once, for the method alone; checked to be the circle the engine works out.
    const std::vector<Slice> &prepared()
    {
        if (m_set.slices.empty()) {
            const double fs = run();
            if (int(m_set.slices.size()) != m_slices || (m_parts == 1 && fs != surface())) {
                std::fprintf(stderr, "%zu slices where %d were asked for, factor %.6f\n", m_set.slices.size(),
                             m_slices, fs);
                std::exit(1);
            }
        }
        return m_set.slices;
    }
    double method() { return runMethod(m_model->mthd, m_set.slices, m_load).fs; }
    int iterations() { return runMethod(m_model->mthd, prepared(), m_load).iterations; }

private:
    static constexpr Point kCentre{50, 255};
    static constexpr double kRadius = 225.869;

    static Trace trace() { return Trace::circle(kCentre.x, kCentre.y, kRadius); }

    void slice(const Trace &t, const Cut &whole)
    {
        if (m_parts == 1) {
            makeSlices(*m_section, t, whole, m_set);
            return;
        }
        m_all.clear();
        const double width = (whole.b - whole.a) / m_parts;
        for (int k = 0; k < m_parts; ++k) {
            const Cut part{whole.a + k * width, k + 1 == m_parts ? whole.b : whole.a + (k + 1) * width};
            makeSlices(*m_section, t, part, m_set);
            m_all.insert(m_all.end(), m_set.slices.begin(), m_set.slices.end());
        }
        m_set.slices.swap(m_all);
    }

    int m_slices, m_parts = 1;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<Section> m_section;
    Loading m_load;
    SliceSet m_set;
    std::vector<Slice> m_all;
};

// SP3 as shipped (NSLI 10, NCOL 10) with the first ends of its search (HCL 150, HEL 29.105): its
// critical circle as a mass of ellipsoidal ends, and as the 2D surface of the same slices.
class Mass
{
public:
    explicit Mass(int method) : m_method(method)
    {
        ModelRead r = readModel(readFile(fs::path(ZOVEK_SAMPLES) / "SP3.DAT"));
        if (r.refusal) {
            std::fprintf(stderr, "SP3.DAT: %s\n", r.refusal->text.c_str());
            std::exit(1);
        }
        m_model = std::make_unique<Model>(std::move(r.model));
        m_model->threeD.hcl = 150;
        m_model->threeD.hel = 29.105;
        m_section = std::make_unique<Section>(*m_model);
        m_shape = massShape(*m_model);
    }
    double mass() { return evaluateMass(*m_section, trace(), kCentre, m_shape, {0, m_method}).fs; }
    double surface() { return evaluateSurface(*m_section, trace(), kCentre, {0, m_method}).fs; }

private:
    static constexpr Point kCentre{50, 255};
    Trace trace() const { return circleTrace(*m_section, kCentre, 225.869); }
    int m_method;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<Section> m_section;
    MassShape m_shape;
};

// Why a data file is refused before its run (by the reading, the checks, or as a feature not
// computed yet), if it is.
std::optional<Message> refused(const ModelRead &r)
{
    if (r.refusal)
        return r.refusal;
    if (auto m = checkModel(r.model))
        return m;
    return notComputed(r.model);
}

// A shipped sample as the program runs it: the data file's bytes read and checked, every case run.
bool wholeRun(const std::string &bytes)
{
    const ModelRead r = readModel(bytes);
    return !refused(r) && analyse(r.model).ok();
}

// Why the engine does not run a sample through to its results; empty when it does.
std::string refusal(const std::string &bytes)
{
    const ModelRead r = readModel(bytes);
    if (const auto m = refused(r))
        return m->text;
    const RunResult run = analyse(r.model);
    if (!run.ok())
        return "the run ends: " + (run.messages.empty() ? std::string("cancelled") : run.messages.back().text);
    return {};
}

// A case: what its benchmark times, and its name there.
struct Case
{
    std::string name;
    std::function<void(benchmark::State &)> timed;
    std::function<void()> once; // one call, for the instruction count
};

const char *methodName(int method)
{
    static const char *const names[] = {"normal", "bishop", "original-spencer", "spencer"};
    return names[method - 1];
}

// The cases whose names `wanted` accepts.
std::vector<Case> cases(const std::function<bool(const std::string &)> &wanted)
{
    std::vector<Case> out;
    for (int method : {1, 2, 3, 4})
        for (int n : {20, 50, 100}) {
            auto c = std::make_shared<Circle>(method, n);
            const std::string tail = std::string(methodName(method)) + "/" + std::to_string(n);
            out.push_back({"circle/" + tail,
                           [c, n](benchmark::State &state) {
                               c->prepared();
                               for (auto _ : state)
                                   benchmark::DoNotOptimize(c->run());
                               state.counters["per_slice"] = benchmark::Counter(
                                   n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
                           },
                           [c] { benchmark::DoNotOptimize(c->run()); }});
            out.push_back({"method/" + tail,
                           [c, n, method](benchmark::State &state) {
                               c->prepared();
                               for (auto _ : state)
                                   benchmark::DoNotOptimize(c->method());
                               if (method != 1)
                                   state.counters["iterations"] = c->iterations();
                               state.counters["per_slice"] = benchmark::Counter(
                                   n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
                           },
                           [c] {
                               c->prepared();
                               benchmark::DoNotOptimize(c->method());
                           }});
            if (n <= 80)
                out.push_back({"surface/" + tail,
                               [c](benchmark::State &state) {
                                   for (auto _ : state)
                                       benchmark::DoNotOptimize(c->surface());
                               },
                               [c] { benchmark::DoNotOptimize(c->surface()); }});
        }

    for (int method : {1, 2, 3}) {
        auto m = std::make_shared<Mass>(method);
        out.push_back({std::string("mass/SP3/") + methodName(method),
                       [m](benchmark::State &state) {
                           for (auto _ : state)
                               benchmark::DoNotOptimize(m->mass());
                       },
                       [m] { benchmark::DoNotOptimize(m->mass()); }});
        out.push_back({std::string("surface/SP3/") + methodName(method),
                       [m](benchmark::State &state) {
                           for (auto _ : state)
                               benchmark::DoNotOptimize(m->surface());
                       },
                       [m] { benchmark::DoNotOptimize(m->surface()); }});
    }

    // The reading alone: the data file's bytes into the model, with the checks before a run.
    if (wanted("read/SP1")) {
        auto bytes = std::make_shared<const std::string>(readFile(fs::path(ZOVEK_SAMPLES) / "SP1.DAT"));
        const auto read = [bytes] { return !refused(readModel(*bytes)); };
        out.push_back({"read/SP1",
                       [read](benchmark::State &state) {
                           for (auto _ : state)
                               if (!read())
                                   state.SkipWithError("SP1.DAT was refused");
                       },
                       [read] { read(); }});
    }

    std::vector<fs::path> samples;
    for (const auto &entry : fs::directory_iterator(ZOVEK_SAMPLES))
        if (entry.path().extension() == ".DAT")
            samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    for (const fs::path &path : samples) {
        const std::string name = path.stem().string();
        if (!wanted("run/" + name))
            continue;
        auto bytes = std::make_shared<const std::string>(readFile(path));
        const std::string why = refusal(*bytes);
        if (!why.empty()) {
            std::printf("skipped run/%s: %s\n", name.c_str(), why.c_str());
            continue;
        }
        out.push_back({"run/" + name,
                       [bytes](benchmark::State &state) {
                           for (auto _ : state)
                               if (!wholeRun(*bytes))
                                   state.SkipWithError("the run did not end with results");
                       },
                       [bytes] { wholeRun(*bytes); }});
    }
    std::fflush(stdout);
    std::erase_if(out, [&](const Case &c) { return !wanted(c.name); });
    return out;
}

// The counted calls alone, for callgrind's --toggle-collect.
extern "C" __attribute__((noinline)) void benchEngineCase(const std::function<void()> &once, long repeats)
{
    for (long i = 0; i < repeats; ++i)
        once();
}

// Circles are counted over many calls and divided, runs and reads once.
long repeatsOf(const std::string &name) { return name.rfind("circle/", 0) == 0 || name.rfind("method/", 0) == 0 || name.rfind("surface/", 0) == 0 ? 1000 : 1; }

// Instructions of one case in a process of its own under callgrind; -1 when none were counted.
double countCase(const char *self, const std::string &name)
{
    const std::string repeats = std::to_string(repeatsOf(name));
    const char *argv[] = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          "--toggle-collect=benchEngineCase", self, "case", name.c_str(), repeats.c_str(), nullptr};
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "valgrind", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            err.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    ::close(pipe[0]);
    if (spawned != 0) {
        std::fprintf(stderr, "valgrind cannot be started: %s (apt-get install valgrind)\n", std::strerror(spawned));
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const size_t at = err.find("Collected : ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        std::fprintf(stderr, "%s: callgrind gave no count\n%s", name.c_str(), err.c_str());
        return -1;
    }
    return std::strtod(err.c_str() + at + 12, nullptr) / double(repeatsOf(name));
}

int countInstructions(const char *self, const std::string &filter)
{
    const std::vector<Case> counted = cases([&](const std::string &name) { return name.find(filter) != std::string::npos; });
    std::printf("%-24s %16s\n", "case", "instructions");
    int status = 0;
    for (const Case &c : counted) {
        const double n = countCase(self, c.name);
        if (n < 0)
            status = 1;
        else
            std::printf("%-24s %16.0f\n", c.name.c_str(), n);
        std::fflush(stdout);
    }
    return status;
}

int runCase(const std::string &name, long repeats)
{
    for (const Case &c : cases([&](const std::string &n) { return n == name; }))
        if (c.name == name) {
            c.once(); // scratch space and caches as a run has them after its first circle
            benchEngineCase(c.once, repeats);
            return 0;
        }
    std::fprintf(stderr, "no case %s\n", name.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "instructions") == 0)
        return countInstructions(argv[0], argc > 2 ? argv[2] : "");
    if (argc == 4 && std::strcmp(argv[1], "case") == 0)
        return runCase(argv[2], std::atol(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Case &c : cases([](const std::string &) { return true; }))
        // With repetitions, the least of them beside the median: on a busy machine it is the steadier.
        benchmark::RegisterBenchmark(c.name.c_str(), c.timed)->ComputeStatistics("min", [](const std::vector<double> &v) {
            return *std::min_element(v.begin(), v.end());
        });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
