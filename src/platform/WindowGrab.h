#pragma once

#include "platform/Printer.h"

class QWidget;

namespace zovek {

// A window's client area as it stands on the screen, for Printer::printWindowImage.
WindowImage grabWindowImage(QWidget *client);

} // namespace zovek
