#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// A number the user typed: the point or the user's own decimal separator (decimalSeparator, as
// UTF-8) marks the decimals. typedNumber takes the whole text, blanks around it allowed; nullopt
// when it spells no number.
std::optional<double> typedNumber(std::string_view text, std::string_view decimalSeparator);
// A dialog's number box: blanks are skipped, also inside the number, and a blank box is 0;
// nullopt when the box holds more than its number.
std::optional<double> boxNumber(std::string_view text, std::string_view decimalSeparator);
// What the user is told of an entry that is no number; place says where it stands ("in row 3,
// column 1," or "in the Xmax box").
std::string notANumberMessage(std::string_view entry, std::string_view place);

} // namespace zovek
