#pragma once

#include "engine/program/EngineRun.h"

#include <string>

namespace zovek::engine {

// The run window lives in a module beside the program, so that a run without a window loads no
// window library. The program loads it only to show a window, and hands it the run to show.
inline constexpr const char *kWindowModule = "VIVERODE-window.so";
inline constexpr const char *kWindowEntry = "zovekEngineWindow";

// The run the window shows: runEngine, from the program.
using RunFunction = int (*)(const std::string &argument, RunListener &listener);
// The module's entry: a Qt application of its own around the run window on argument. Returns
// the program's exit status.
using WindowEntry = int (*)(const char *program, const std::string &argument, RunFunction run);

} // namespace zovek::engine
