#pragma once

#include <string>

namespace zovek {

// Reads a whole file as bytes. Returns 0 or a RunError number (53 when it does not exist).
int readWholeFile(const std::string &path, std::string &bytes);

} // namespace zovek
