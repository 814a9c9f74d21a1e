#pragma once

#include "platform/core/FileFault.h"

#include <string>

namespace zovek {

// The message text for a run-time error number; callers show it after "ERROR MESSAGE: ".
std::string errorText(int number);

// "ERROR MESSAGE: " and the text for the fault's number; when the host gave a reason, a second
// line names the file and says why, since the numbered texts cannot tell a user which file failed.
std::string errorMessage(const FileFault &fault);

} // namespace zovek
