#include "app/Application.h"

namespace zovek {

// " ZOVEK&INP" opens the input screen; wired once the input screen exists.
void Application::wireInputScreen()
{
}

} // namespace zovek
