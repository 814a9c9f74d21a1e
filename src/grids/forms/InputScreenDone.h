#pragma once

#include <string>

namespace zovek {

class InputProgram;

// The input screen's status label of that name reads "done"; the screen is opened again if it
// was closed, as for every dialog that writes a status word.
void inputScreenDone(InputProgram &program, const std::string &label);

} // namespace zovek
