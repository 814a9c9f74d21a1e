#pragma once

namespace zovek {

// How long a test waits for what must come before it calls the wait endless. Long enough for a
// machine whose every core is busy: a test checks what happens, never how fast.
inline constexpr int kPatienceMs = 30000;

} // namespace zovek
