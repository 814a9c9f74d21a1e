#pragma once

#include <string>

namespace zovek {

// Reads a whole file as bytes. Returns 0 or a RunError number (53 when it does not exist).
int readWholeFile(const std::string &path, std::string &bytes);

// Writes bytes to a temporary file beside path and renames it over path only when every
// byte reached the disk, so a failed save leaves the old file whole.
// Returns 0 or a RunError number.
int writeFileAtomically(const std::string &path, const std::string &bytes);

} // namespace zovek
