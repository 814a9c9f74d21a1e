#include "platform/core/NumberDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zovek {

namespace {

// The digits of a positive finite magnitude rounded to `significant` places, as a run of
// digits without trailing zeros and the decimal exponent of the first one.
struct Rounded {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Reads "d.ddde±xx" as to_chars writes it.
void takeScientific(const char *first, const char *last, Rounded &r)
{
    r.count = 0;
    const char *p = first;
    for (; p < last && *p != 'e'; ++p)
        if (*p != '.')
            r.digits[r.count++] = *p;
    ++p; // 'e'
    const bool negative = *p == '-';
    int e = 0;
    for (++p; p < last; ++p)
        e = e * 10 + (*p - '0');
    r.exponent = negative ? -e : e;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
}

Rounded rounded(double magnitude, int significant)
{
    Rounded r;
    char sci[48];
    // The shortest digits that read back as the same double are what rounding to
    // `significant` places gives whenever there are no more of them than that (a normal
    // double's spacing is far below the spacing of 15 decimal places; a subnormal's is not),
    // and they cost a fraction of a correctly rounded conversion. Longer ones are rounded.
    std::to_chars_result res{sci, {}};
    if (magnitude >= std::numeric_limits<double>::min()) {
        res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
        takeScientific(sci, res.ptr, r);
    }
    if (res.ptr == sci || r.count > significant) {
        res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, significant - 1);
        takeScientific(sci, res.ptr, r);
    }
    return r;
}

} // namespace

std::size_t writeNumberDigits(double magnitude, int significant, char *out)
{
    magnitude = std::fabs(magnitude);
    if (magnitude == 0) {
        out[0] = '0';
        return 1;
    }
    if (!std::isfinite(magnitude)) {
        std::memcpy(out, std::isnan(magnitude) ? "NaN" : "Inf", 3);
        return 3;
    }
    const Rounded r = rounded(magnitude, significant);
    char *p = out;
    if (r.exponent < -4 || r.exponent >= significant) {
        *p++ = r.digits[0];
        if (r.count > 1) {
            *p++ = '.';
            std::memcpy(p, r.digits + 1, std::size_t(r.count - 1));
            p += r.count - 1;
        }
        *p++ = 'E';
        *p++ = r.exponent < 0 ? '-' : '+';
        const int e = std::abs(r.exponent);
        if (e < 10)
            *p++ = '0';
        p = std::to_chars(p, out + kNumberDigitsRoom, e).ptr;
    } else if (r.exponent < 0) {
        *p++ = '.';
        for (int i = 0; i < -r.exponent - 1; ++i)
            *p++ = '0';
        std::memcpy(p, r.digits, std::size_t(r.count));
        p += r.count;
    } else {
        const int intDigits = r.exponent + 1;
        for (int i = 0; i < intDigits; ++i)
            *p++ = i < r.count ? r.digits[i] : '0';
        if (r.count > intDigits) {
            *p++ = '.';
            std::memcpy(p, r.digits + intDigits, std::size_t(r.count - intDigits));
            p += r.count - intDigits;
        }
    }
    return std::size_t(p - out);
}

std::string numberDigits(double magnitude, int significant)
{
    char buf[kNumberDigitsRoom];
    return std::string(buf, writeNumberDigits(magnitude, significant, buf));
}

} // namespace zovek
