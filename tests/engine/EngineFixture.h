#pragma once

#include "engine/core/Analysis.h"
#include "engine/core/Model.h"
#include "engine/core/Surfaces.h"
#include "platform/core/TextFile.h"

#include <QtTest>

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

inline RunResult run(const Model &m)
{
    if (const auto refusal = checkModel(m))
        qFatal("model refused: %s", refusal->text.c_str());
    return analyse(m);
}

} // namespace zovek::engine::testing
