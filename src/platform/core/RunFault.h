#pragma once

#include "platform/core/RunError.h"

#include <stdexcept>

namespace zovek {

// A run-time failure carrying its RunError number: an index beyond an array's capacity, a text
// where a number is needed, a number too large for its kind, a file that cannot be read. The
// operation in progress stops at once and its caller reports the number.
class RunFault : public std::runtime_error
{
public:
    explicit RunFault(int number) : std::runtime_error("run-time error"), number(number) {}
    int number;
};

} // namespace zovek
