#include <clocale>

namespace {

// Every test runs in the locale its environment names, as the program does once Qt has set
// it up; a test without an application object would otherwise always run in "C".
[[maybe_unused]] const bool kHostLocale = std::setlocale(LC_ALL, "") != nullptr;

} // namespace
