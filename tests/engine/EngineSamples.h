#pragma once

#include "engine/core/Analysis.h"
#include "platform/core/TextFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace zovek::engine::testing {

// A shipped sample's bytes; empty when it cannot be read.
inline std::string sampleBytes(const std::string &name)
{
    std::string bytes;
    if (readWholeFile(std::string(ZOVEK_SAMPLES) + "/" + name + ".DAT", bytes) != 0)
        bytes.clear();
    return bytes;
}

// A data file with every line labelled "(label)" replaced by `lines` (at the first one's place;
// none removes them). Lines end in CR LF, as the writer writes them.
inline std::string editLines(const std::string &bytes, std::string_view label, const std::vector<std::string> &lines)
{
    std::string out;
    bool placed = false;
    const std::string mark = "(" + std::string(label) + ")";
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string_view line(bytes.data() + at, end - at);
        if (line.find(mark) == std::string_view::npos) {
            out += line;
        } else if (!placed) {
            placed = true;
            for (const std::string &l : lines)
                out += l + "\r\n";
        }
        at = end;
    }
    return out;
}

// A data file searched from trial centres instead of the grid, "x y xinc yinc" each; its line (28)
// otherwise as SP1's and SP3's (10 slices, 3 more circles, method 2).
inline std::string withTrialCentres(std::string bytes, const std::vector<std::string> &centres)
{
    std::vector<std::string> lines;
    for (const std::string &c : centres) {
        const size_t split = c.find(' ', c.find(' ') + 1);
        lines.push_back(" " + c.substr(0, split) + "   (57) XC YC");
        lines.push_back(" " + c.substr(split + 1) + "   (58) XINC YINC");
    }
    bytes = editLines(bytes, "28", {" " + std::to_string(centres.size()) + "   10   3   2   0   0     (28) NSRCH NSLI NAC MTHD NFO SSN"});
    bytes = editLines(bytes, "61", lines);
    bytes = editLines(bytes, "63", {});
    return editLines(bytes, "64", {});
}

inline std::string sp1WithTrialCentres(const std::vector<std::string> &centres)
{
    return withTrialCentres(sampleBytes("SP1"), centres);
}

// A data file with a single circle instead of the grid; its line (28) otherwise as SP1's and SP3's.
inline std::string withSingleCircle(std::string bytes, const std::string &circle)
{
    bytes = editLines(bytes, "28", {" -1   10   3   2   0   0     (28) NSRCH NSLI NAC MTHD NFO SSN"});
    bytes = editLines(bytes, "61", {" " + circle + "   (66) XC YC R"});
    bytes = editLines(bytes, "63", {});
    return editLines(bytes, "64", {});
}

inline std::string sp1WithSingleCircle(const std::string &circle) { return withSingleCircle(sampleBytes("SP1"), circle); }

// A checked model of the bytes, and its run; ok false (and why) when the engine refuses it.
struct SampleRun
{
    Model model;
    RunResult run;
    bool ok = false;
    std::string why;
};

inline SampleRun runBytes(const std::string &bytes)
{
    SampleRun out;
    ModelRead r = readRunnableModel(bytes);
    if (r.refusal) {
        out.why = r.refusal->text;
        return out;
    }
    out.model = std::move(r.model);
    out.run = analyse(out.model);
    out.ok = out.run.ok();
    if (!out.ok)
        out.why = out.run.messages.empty() ? "cancelled" : out.run.messages.back().text;
    return out;
}

} // namespace zovek::engine::testing
