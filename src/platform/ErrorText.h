#pragma once

#include <string>

namespace zovek {

// The message text for a run-time error number; callers show it after "ERROR MESSAGE: ".
std::string errorText(int number);

} // namespace zovek
