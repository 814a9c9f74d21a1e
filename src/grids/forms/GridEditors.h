#pragma once

#include "input/forms/InputProgram.h"

#include <memory>

namespace zovek {

// The grid editors of one input program: one window of each kind for the run.
std::unique_ptr<InputWindowHost> makeGridEditors(InputProgram &program);

} // namespace zovek
