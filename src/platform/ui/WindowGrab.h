#pragma once

#include "platform/core/Printer.h"

class QWidget;

namespace zovek {

// A window's client area as it stands on the screen, without the carets of its text boxes,
// for Printer::printWindowImage.
WindowImage grabWindowImage(QWidget *client);

} // namespace zovek
