#pragma once

#include <string>

namespace zovek {

// Formats a value by a digit pattern: "0" a digit always shown, "#" a digit shown only when
// significant, "." the decimal point. Rounds half away from zero on the value's 15-digit
// decimal form; no separators, no fill; "-" in front of a negative value that does not
// round to zero. "##.000" gives .987 for 0.987, "##" gives an empty text for 0.
std::string formatDigits(double value, const std::string &pattern);

// A number as the general format writes it: a blank in front when it is not negative, no zero
// before the decimal point, up to the given significant digits, exponent form ("1E+07") for
// very large or small values.
std::string generalNumberText(double value, int significantDigits = 7);

// The ordinary decimal text of a number, with up to the given significant digits and
// trailing zeros dropped (15 for 64-bit values, 7 for 32-bit ones).
std::string plainNumberText(double value, int significantDigits);

} // namespace zovek
