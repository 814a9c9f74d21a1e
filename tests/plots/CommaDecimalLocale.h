#pragma once

#include <clocale>
#include <cstring>
#include <string>

namespace zovek::testing {

// Switches the whole process to a comma-decimal locale for the life of the object and back
// afterwards, so a number path that goes through the C library's locale fails whatever
// locale the run itself has.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale()
    {
        const char *old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    CommaDecimalLocale(const CommaDecimalLocale &) = delete;
    CommaDecimalLocale &operator=(const CommaDecimalLocale &) = delete;

    // False when de_DE.UTF-8 is not generated on this machine (scripts/test generates it).
    bool active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};

} // namespace zovek::testing
