// The run window as a module the program loads when it shows one.
#include "engine/program/WindowModule.h"

#include "engine/program/EngineWindow.h"

#include <type_traits>

using namespace zovek::engine;

extern "C" __attribute__((visibility("default"))) int zovekEngineWindow(const char *program, const std::string &argument,
                                                                        RunFunction run)
{
    return runInWindow(program, argument, [argument, run](RunListener &l) { return run(argument, l); });
}

// The entry's type is the one the program looks for.
static_assert(std::is_same_v<decltype(&zovekEngineWindow), WindowEntry>);
