#include "SingleByteText.h"

namespace zovek {

std::u32string beyondOneByte(std::u32string_view text)
{
    std::u32string out;
    for (const char32_t c : text)
        if (c > 0xFF && out.find(c) == std::u32string::npos)
            out += c;
    return out;
}

std::string singleByteRefusal(std::string_view characters)
{
    std::string m = "\"";
    m += characters;
    m += "\" cannot be kept in a data file, whose characters are single bytes.  Nothing was changed.";
    return m;
}

} // namespace zovek
