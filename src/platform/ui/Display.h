#pragma once

namespace zovek {

// Whether a window the program opens would be seen by a person: the platform Qt is told to use
// (QT_QPA_PLATFORM) draws on a screen, and the display server it needs answers. An offscreen
// platform shows nobody anything; a display that has gone away would end the program as Qt
// starts. A display server on another host is trusted without asking it.
bool windowsCanBeSeen();

} // namespace zovek
