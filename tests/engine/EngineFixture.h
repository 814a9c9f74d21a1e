#pragma once

#include "ModelChanges.h"

#include "engine/core/Analysis.h"
#include "engine/core/Model.h"
#include "engine/core/Surfaces.h"
#include "platform/core/TextFile.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace zovek::engine::testing {

// A shipped data file read as the engine reads it, then edited as a user would edit it.
inline Model sample(const std::string &name, const std::function<void(Model &)> &edit = {})
{
    std::string bytes;
    const int err = readWholeFile(std::string(ZOVEK_SAMPLES) + "/" + name + ".DAT", bytes);
    if (err)
        qFatal("cannot read sample %s", name.c_str());
    ModelRead read = readModel(bytes);
    if (read.refusal)
        qFatal("sample %s refused: %s", name.c_str(), read.refusal->text.c_str());
    if (edit)
        edit(read.model);
    return read.model;
}

// The edit that runs one circle by one method (the single-circle way of comparing methods).
inline std::function<void(Model &)> singleCircle(double xc, double yc, double r, int method)
{
    return [=](Model &m) {
        m.nsrch = -1;
        m.single = {xc, yc};
        m.radius = r;
        m.mthd = method;
    };
}

// A slope of one soil on a rock line, its ground rising to the right.
inline Model homogeneous(double c, double phid, double g)
{
    Model m;
    m.title = "HOMOGENEOUS";
    m.seic = {0};
    m.lines = {{{0, 0}, {200, 0}}, {{0, 20}, {60, 20}, {120, 60}, {200, 60}}};
    m.soils = {{1, c, phid, g}};
    m.zones = {{0, 5, {{1, 1, 2}}}};
    m.nsrch = -1;
    m.mthd = 2;
    return m;
}

// The same problem drawn the other way round: x negated, every polyline's points in reverse.
inline Model mirrored(const Model &m) { return placed(m, {true}); }

inline RunResult run(const Model &m)
{
    if (const auto refusal = checkModel(m))
        qFatal("model refused: %s", refusal->text.c_str());
    return analyse(m);
}

} // namespace zovek::engine::testing
