#pragma once

#include <stdexcept>

namespace zovek {

// A refused access to the data model: an index beyond an array's capacity (9), a text where
// a number or count is needed (13), a number too large for its kind (6). The operation in
// progress stops and its caller reports the number.
class ModelError : public std::runtime_error {
public:
    explicit ModelError(int number) : std::runtime_error("data model error"), number(number) {}
    int number;
};

inline constexpr int TypeMismatch = 13;

} // namespace zovek
