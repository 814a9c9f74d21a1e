#pragma once

#include "input/InputValue.h"
#include "platform/core/NumberDigits.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zovek {

inline constexpr int Float32Digits = 7;
inline constexpr int Float64Digits = 15;

// One item of a data-file line: a number as its sign position (blank or "-"), its digits and
// one blank; a text unchanged; an empty value as nothing.
std::string printItem(const InputValue &v);
std::string printItem(std::int16_t v);
std::string printItem(float v);
// The same items appended to out, for the writer, which builds a whole file of them.
void appendItem(std::string &out, const InputValue &v);
void appendItem(std::string &out, std::int16_t v);
void appendItem(std::string &out, float v);

// What a dialog box shows for a value: a number in its shortest form with a 0 before the
// point of a fraction and no leading blank, a text as itself, an empty value as nothing.
std::string boxText(const InputValue &v);


} // namespace zovek
