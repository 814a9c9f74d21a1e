#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zovek {

// How the program reads numbers out of text: whole texts (file items, grid cells) and the
// number at the start of a dialog box.

// Length of the number at the start of t (sign, digits, point, a complete exponent) and, in
// digits, how many digits it has before the exponent; 0 when t starts with no number.
std::size_t numberPrefix(std::string_view t, std::size_t &digits);
// The number a whole text spells, blanks around it allowed; nullopt when it spells none.
std::optional<double> parseWholeNumber(std::string_view text);
// The number at the start of a box's text: blanks are skipped, also inside the number; 0 when
// there is none.
double numberAtStart(std::string_view text);

} // namespace zovek
