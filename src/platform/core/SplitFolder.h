#pragma once

#include <string>

namespace zovek {

// Replaces folder with the folder part of fullName, through its last separator.
void SplitFolder(const std::string &fullName, std::string &folder);

} // namespace zovek
