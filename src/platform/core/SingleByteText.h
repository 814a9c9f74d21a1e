#pragma once

#include <string>
#include <string_view>

namespace zovek {

// The data file holds one byte per character, Latin-1's: a character beyond U+00FF cannot be kept
// in it.

// The characters of text (code points) that no single byte holds, each once, in their order.
std::u32string beyondOneByte(std::u32string_view text);
// The message that refuses such characters, given as UTF-8.
std::string singleByteRefusal(std::string_view characters);

} // namespace zovek
