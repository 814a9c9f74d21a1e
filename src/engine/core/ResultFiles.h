#pragma once

#include "engine/core/Analysis.h"

#include <string>

namespace zovek::engine {

// The result files of a finished run, as the bytes the viewers read (CR LF line ends, numbers
// the same under every locale). Each writer reads the model and the run in one place, so that
// fields added to them reach the files there.

// <base>.sec: the section, then per case its circle records: one for a grid or a single circle,
// one per trial centre for a search from trial centres.
std::string sectionFile(const Model &m, const RunResult &run);

// <base>.CON: the ground and rock lines, then per case the final grid's factors (1000 where a
// centre has none) and the critical centre; a case without a rectangular grid the viewer can
// hold gets no rows or columns.
std::string contourFile(const Model &m, const RunResult &run);

// <base>.PLN of a two-dimensional run: only what tells the plan view that it does not apply.
std::string planFile(const Model &m, const RunResult &run);

// The critical circles a case's section records draw: one, or one per trial centre. A trial
// centre whose search found no factor has no circle of its own; the case's critical circle
// stands in for it, since every case carries the same number of records.
std::vector<const Critical *> sectionRecords(const Model &m, const CaseResult &c);

// Why a case's contour grid is left empty; empty when the case has a grid the viewer can draw.
std::string contourGridGap(const Model &m, const CaseResult &c);

// The rock line of the contour plot: the bottom lines of radius control zone 1 in their order,
// joined into one line.
Polyline rockLine(const Model &m);

} // namespace zovek::engine
