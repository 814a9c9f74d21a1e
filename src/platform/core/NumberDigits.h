#pragma once

#include <cstddef>
#include <string>

namespace zovek {

// The digits of a magnitude in the general number format that the data file and the plots
// print: rounded to `significant` digits, trailing zeros and a bare point dropped, no 0 before
// the point below 1, exponent form for very large or very small magnitudes (1E-05,
// 1.234568E+07). The same under every locale.
std::string numberDigits(double magnitude, int significant);

// Room for the longest layout: 15 digits, a point, and "E+308", or a point, four zeros and 15.
inline constexpr std::size_t kNumberDigitsRoom = 40;
// The same digits written into out (kNumberDigitsRoom chars at least); returns their length.
std::size_t writeNumberDigits(double magnitude, int significant, char *out);

} // namespace zovek
