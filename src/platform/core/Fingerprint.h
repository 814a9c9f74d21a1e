#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zovek {

// What tells a text from another without keeping a copy of it: its length and a 64-bit hash.
struct TextFingerprint
{
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const TextFingerprint &) const = default;
};

// Builds a fingerprint from a text given in pieces; any cut into pieces gives the same one.
class TextHasher
{
public:
    void add(std::string_view piece);
    TextFingerprint result() const;

private:
    void mix(std::uint64_t word);

    std::uint64_t m_hash = 0x27D4EB2F165667C5u;
    std::uint64_t m_size = 0;
    unsigned char m_pending[8] = {};
    std::size_t m_pendingSize = 0;
};

TextFingerprint fingerprintOf(std::string_view text);

} // namespace zovek
