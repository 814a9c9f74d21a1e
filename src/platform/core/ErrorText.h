#pragma once

#include "platform/core/FileFault.h"

#include <string>

namespace zovek {

// The message text for a run-time error number; callers show it after "ERROR MESSAGE: ".
std::string errorText(int number);

// "ERROR MESSAGE: " and the text for the fault's number; when the host gave a reason, a second
// line names the file and says why, since the numbered texts cannot tell a user which file failed.
std::string errorMessage(const FileFault &fault);

// False for the numbers that have no text of their own and get the general one.
bool errorHasText(int number);

// What a user can do after a save failed with fault, its cause named where it is known.
std::string saveAdvice(const FileFault &fault);

// What a save left on the disk besides or instead of the old file, and what the saved file could
// not keep of the old one, each sentence on a line of its own that the break before it begins;
// empty when a failed save left the old file as it was and nothing else, and after a save that
// left nothing behind and kept everything.
std::string saveLeftLines(const FileFault &fault);

// The first line of a failed save's message, for `what` ("The data file"): once the new file
// had its name it stays, so the line must not say that nothing was saved.
std::string saveFailedLine(const FileFault &fault, const std::string &what);

} // namespace zovek
