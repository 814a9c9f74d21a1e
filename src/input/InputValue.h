#pragma once

#include "platform/core/NumberReading.h"
#include "platform/core/Rounding.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <variant>

namespace zovek {

// A value of the input data model. It keeps the kind of what was stored last, because the
// data file prints each kind differently (a 32-bit float with 7 digits, a 64-bit float with 15).
class InputValue {
public:
    enum class Kind { Empty, Int16, Int32, Float32, Float64, Text };

    InputValue() = default;
    InputValue(const InputValue &) = default;
    InputValue(InputValue &&) = default;
    InputValue &operator=(InputValue &&) = default;
    // A number over a number of the same kind is copied as it is: whole problems are copied
    // value by value, and the variant's general copy costs many times that.
    InputValue &operator=(const InputValue &o)
    {
        switch (store.index() == o.store.index() ? store.index() : std::variant_npos) {
        case 0: break;
        case 1: *std::get_if<1>(&store) = *std::get_if<1>(&o.store); break;
        case 2: *std::get_if<2>(&store) = *std::get_if<2>(&o.store); break;
        case 3: *std::get_if<3>(&store) = *std::get_if<3>(&o.store); break;
        case 4: *std::get_if<4>(&store) = *std::get_if<4>(&o.store); break;
        default: store = o.store; break;
        }
        return *this;
    }

    static InputValue int16(std::int16_t v) { return InputValue(Storage(std::in_place_index<1>, v)); }
    static InputValue int32(std::int32_t v) { return InputValue(Storage(std::in_place_index<2>, v)); }
    static InputValue float32(float v) { return InputValue(Storage(std::in_place_index<3>, v)); }
    static InputValue float64(double v) { return InputValue(Storage(std::in_place_index<4>, v)); }
    static InputValue text(std::string v) { return InputValue(Storage(std::in_place_index<5>, std::move(v))); }

    Kind kind() const { return Kind(store.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isText() const { return kind() == Kind::Text; }
    const std::string &textValue() const;

    // The value in comparisons and calculations: empty counts as 0, a text as the number it
    // spells; a text that spells no number (the empty text included) has none.
    std::optional<double> number() const;

    // Numeric comparison; a text that spells no number is equal to no number.
    bool equals(double v) const;

    // Same kind and same value: what makes two models print the same file.
    bool operator==(const InputValue &) const = default;

private:
    using Storage = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, std::string>;
    explicit InputValue(Storage s) : store(std::move(s)) {}
    Storage store;
};

} // namespace zovek
