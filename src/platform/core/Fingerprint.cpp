#include "Fingerprint.h"

#include <cstring>

namespace zovek {

namespace {

std::uint64_t rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u, kPrime2 = 0xC2B2AE3D27D4EB4Fu, kPrime3 = 0x165667B19E3779F9u,
                        kPrime4 = 0x85EBCA77C2B2AE63u, kPrime5 = 0x27D4EB2F165667C5u;

std::uint64_t word(const void *bytes)
{
    std::uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

} // namespace

// Eight bytes at a time with the rounds and final mixing of a well-known fast hash; bytes that do
// not fill a word wait for the next piece, so the cut into pieces does not matter.
void TextHasher::mix(std::uint64_t w)
{
    m_hash ^= rotl(w * kPrime2, 31) * kPrime1;
    m_hash = rotl(m_hash, 27) * kPrime1 + kPrime4;
}

void TextHasher::add(std::string_view piece)
{
    m_size += piece.size();
    std::size_t i = 0;
    if (m_pendingSize > 0) {
        while (m_pendingSize < sizeof m_pending && i < piece.size())
            m_pending[m_pendingSize++] = static_cast<unsigned char>(piece[i++]);
        if (m_pendingSize < sizeof m_pending)
            return;
        mix(word(m_pending));
        m_pendingSize = 0;
    }
    for (; i + 8 <= piece.size(); i += 8)
        mix(word(piece.data() + i));
    while (i < piece.size())
        m_pending[m_pendingSize++] = static_cast<unsigned char>(piece[i++]);
}

TextFingerprint TextHasher::result() const
{
    std::uint64_t h = m_hash ^ (m_size * kPrime1);
    for (std::size_t k = 0; k < m_pendingSize; ++k)
        h = rotl(h ^ (m_pending[k] * kPrime5), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return {m_size, h};
}

TextFingerprint fingerprintOf(std::string_view text)
{
    TextHasher hasher;
    hasher.add(text);
    return hasher.result();
}

} // namespace zovek
