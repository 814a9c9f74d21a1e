#pragma once

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <array>
#include <cstddef>
#include <memory>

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

    static int check(int i)
    {
        if (i < 0 || i > Cap)
            throw RunFault(SubscriptOutOfRange);
        return i;
    }
};

// Two-dimensional, indexed (item, point) or (row, column) as the data model lists it. Most of a
// problem's room is here (the points of 50 boundary lines of 200), and a data file fills little of
// it, so a row is made when it is first reached for writing; until then it reads as filled, so that
// making, copying and comparing a model cost what it holds. A row once made stays for the array's
// life, so a reference to an item stays valid whatever else is written.
template <class T, int Cap1, int Cap2>
class ModelArray2 {
public:
    static constexpr int capacity1 = Cap1;
    static constexpr int capacity2 = Cap2;
    using Row = ModelArray<T, Cap2>;

    ModelArray2() = default;
    ModelArray2(const ModelArray2 &o) : m_filled(o.m_filled)
    {
        for (int i = 0; i <= Cap1; ++i)
            if (o.m_rows[i])
                m_rows[i] = std::make_unique<Row>(*o.m_rows[i]);
    }
    ModelArray2(ModelArray2 &&) = default;
    // Assigned, the rows stay where they are: references into them hold.
    ModelArray2 &operator=(ModelArray2 &&o) { return *this = static_cast<const ModelArray2 &>(o); }
    ModelArray2 &operator=(const ModelArray2 &o)
    {
        if (this == &o)
            return *this;
        m_filled = o.m_filled;
        for (int i = 0; i <= Cap1; ++i) {
            if (o.m_rows[i])
                row(i) = *o.m_rows[i];
            else if (m_rows[i])
                fillRow(i, *m_rows[i]);
        }
        return *this;
    }

    T &operator()(int i, int j) { return row(i)(j); }
    const T &operator()(int i, int j) const
    {
        const Row *r = m_rows[std::size_t(check(i))].get();
        if (r)
            return (*r)(j);
        Row::check(j);
        return i >= 1 && j >= 1 ? m_filled : unset();
    }

    // Row `to` holds what row `from` holds.
    void copyRow(int from, int to)
    {
        if (const Row *r = m_rows[std::size_t(check(from))].get())
            row(to) = *r;
        else if (m_rows[std::size_t(check(to))] || (from >= 1) != (to >= 1))
            fillRow(from, row(to));
    }

    // Every item (i and j from 1) holds v; the items of index 0 keep what they hold.
    void fillItems(const T &v)
    {
        m_filled = v;
        for (int i = 1; i <= Cap1; ++i)
            if (m_rows[i])
                for (int j = 1; j <= Cap2; ++j)
                    m_rows[i]->items[std::size_t(j)] = v;
    }

    bool operator==(const ModelArray2 &o) const
    {
        for (int i = 0; i <= Cap1; ++i) {
            const Row *a = m_rows[i].get(), *b = o.m_rows[i].get();
            if (!a && !b) {
                if (i >= 1 && !(m_filled == o.m_filled))
                    return false;
                continue;
            }
            for (int j = 0; j <= Cap2; ++j)
                if (!((*this)(i, j) == o(i, j)))
                    return false;
        }
        return true;
    }

private:
    static const T &unset()
    {
        static const T never{};
        return never;
    }
    static int check(int i)
    {
        if (i < 0 || i > Cap1)
            throw RunFault(SubscriptOutOfRange);
        return i;
    }
    // r as row i reads before it is made.
    void fillRow(int i, Row &r) const
    {
        r.items[0] = unset();
        for (int j = 1; j <= Cap2; ++j)
            r.items[std::size_t(j)] = i >= 1 ? m_filled : unset();
    }
    Row &row(int i)
    {
        std::unique_ptr<Row> &r = m_rows[std::size_t(check(i))];
        if (!r) {
            r = std::make_unique<Row>();
            if (!(m_filled == T{}))
                fillRow(i, *r);
        }
        return *r;
    }

    std::array<std::unique_ptr<Row>, Cap1 + 1> m_rows{};
    T m_filled{}; // what the items of rows not made yet hold
};

} // namespace zovek
