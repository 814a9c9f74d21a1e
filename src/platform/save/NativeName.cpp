#include "NativeName.h"

#include <cstdint>

namespace zovek {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there does not start one
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t validSequence(const std::string &s, std::size_t i, char32_t &cp)
{
    const auto b = [&](std::size_t k) { return std::uint8_t(s[i + k]); };
    const std::uint8_t c = b(0);
    std::size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string nativeName(const QString &name)
{
    std::string out;
    out.reserve(std::size_t(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += char(u - 0xDC00); // a byte carried over from a name that is not UTF-8
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString shownName(const std::string &name)
{
    // One UTF-16 unit per byte at most (a four-byte sequence gives two), so the text is written
    // in place in one pass: a name may be a line of many megabytes.
    QString out(qsizetype(name.size()), Qt::Uninitialized);
    char16_t *const first = reinterpret_cast<char16_t *>(out.data());
    char16_t *to = first;
    for (std::size_t i = 0; i < name.size();) {
        if (std::uint8_t(name[i]) < 0x80) {
            *to++ = char16_t(name[i++]);
            continue;
        }
        char32_t cp = 0;
        if (const std::size_t n = validSequence(name, i, cp)) {
            if (QChar::requiresSurrogates(cp)) {
                *to++ = QChar::highSurrogate(cp);
                *to++ = QChar::lowSurrogate(cp);
            } else {
                *to++ = char16_t(cp);
            }
            i += n;
        } else {
            *to++ = char16_t(0xDC00 + std::uint8_t(name[i]));
            ++i;
        }
    }
    out.truncate(qsizetype(to - first));
    return out;
}

bool qtCanReach(const std::string &name)
{
    char32_t cp = 0;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = validSequence(name, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

} // namespace zovek
