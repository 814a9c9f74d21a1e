#pragma once

#include <string>
#include <vector>

namespace zovek::engine {

// Where the method of slices leaves a detail open, what this engine does: lines of at most 75
// characters for the head of the printout, the same choices the README lists.
const std::vector<std::string> &choiceNotes();

} // namespace zovek::engine
