#pragma once

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <array>

namespace zovek {

// An array of the data model, indexed 0..Cap like the file's arrays; index 0 is never used,
// so Cap is also the capacity. Every access is checked: past the bound is refused with 9.
template <class T, int Cap>
class ModelArray {
public:
    static constexpr int capacity = Cap;

    T &operator()(int i) { return items[check(i)]; }
    const T &operator()(int i) const { return items[check(i)]; }
    void fill(const T &v) { items.fill(v); }
    bool operator==(const ModelArray &) const = default;

    std::array<T, Cap + 1> items{};

private:
    static int check(int i)
    {
        if (i < 0 || i > Cap)
            throw RunFault(SubscriptOutOfRange);
        return i;
    }
};

// Two-dimensional, indexed (item, point) or (row, column) as the data model lists it.
template <class T, int Cap1, int Cap2>
class ModelArray2 {
public:
    static constexpr int capacity1 = Cap1;
    static constexpr int capacity2 = Cap2;

    T &operator()(int i, int j) { return rows(i)(j); }
    const T &operator()(int i, int j) const { return rows(i)(j); }
    bool operator==(const ModelArray2 &) const = default;

    ModelArray<ModelArray<T, Cap2>, Cap1> rows;
};

} // namespace zovek
