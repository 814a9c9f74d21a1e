#pragma once

#include "platform/FormSlot.h"

namespace zovek {

class frmVuruzavu;

// The single instances of the windows the main screen opens.
struct ApplicationForms
{
    FormSlot<frmVuruzavu> input;
};

} // namespace zovek
