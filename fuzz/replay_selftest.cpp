// An entry point for testing the replay runner itself: the input "hang" never returns and the
// input "leak" loses memory; any other input returns at once.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

volatile unsigned spin;
char *volatile lost;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    while (input == "hang")
        spin = spin + 1;
    if (input == "leak") {
        lost = new char[16];
        lost = nullptr;
    }
    return 0;
}
