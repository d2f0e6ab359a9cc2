#pragma once
// Growable tables with checked subscripts. Every index is tested against the dimensioned
// bounds; a subscript outside them raises the run-time error 9 instead of touching memory
// that belongs to nothing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/run_error.h"

namespace core {

[[noreturn]] inline void ThrowSubscriptOutOfRange(long index, std::size_t extent) {
    throw RunError(errors::kSubscriptOutOfRange,
                   "subscript out of range: " + std::to_string(index) + " of 0.." +
                       std::to_string(static_cast<long>(extent) - 1));
}

inline std::size_t CheckedIndex(long index, std::size_t extent) {
    if (index < 0 || static_cast<std::size_t>(index) >= extent)
        ThrowSubscriptOutOfRange(index, extent);
    return static_cast<std::size_t>(index);
}

// An array of N dimensions, each running 0..upper bound, stored row-major in one vector.
// Resize() empties every element (a fresh dimensioning keeps nothing); Fill() clears in
// place without giving the storage back, which matters for the large quarter-grid maps.
template <class T, std::size_t N>
class Table {
  public:
    Table() { extents_.fill(0); }

    // Dimensions the table with the given upper bounds (inclusive), every element
    // value-initialised.
    template <class... Bounds>
    void Dimension(Bounds... upper) {
        static_assert(sizeof...(Bounds) == N, "one upper bound per dimension");
        std::array<long, N> ub{static_cast<long>(upper)...};
        std::size_t total = 1;
        for (std::size_t d = 0; d < N; ++d) {
            extents_[d] = ub[d] < 0 ? 0 : static_cast<std::size_t>(ub[d]) + 1;
            total *= extents_[d];
        }
        items_.assign(total, T{});
    }

    void Fill(const T& value) { std::fill(items_.begin(), items_.end(), value); }

    template <class... Index>
    T& operator()(Index... index) {
        return items_[Offset(index...)];
    }
    template <class... Index>
    const T& operator()(Index... index) const {
        return items_[Offset(index...)];
    }

    // Number of elements of dimension d (upper bound + 1).
    std::size_t Extent(std::size_t d) const { return extents_[d]; }
    bool Empty() const { return items_.empty(); }

  private:
    template <class... Index>
    std::size_t Offset(Index... index) const {
        static_assert(sizeof...(Index) == N, "one index per dimension");
        std::array<long, N> ix{static_cast<long>(index)...};
        std::size_t offset = 0;
        for (std::size_t d = 0; d < N; ++d)
            offset = offset * extents_[d] + CheckedIndex(ix[d], extents_[d]);
        return offset;
    }

    std::array<std::size_t, N> extents_;
    std::vector<T> items_;
};

// The element of a table, or a value-initialised one while no step has dimensioned the table.
template <class T, std::size_t N, class... Index>
T ValueOrZero(const Table<T, N>& table, Index... index) {
    return table.Empty() ? T{} : table(index...);
}

// A one-dimensional list 0..capacity with checked subscripts that can grow keeping its
// entries (the member tables and the lists that grow in steps).
template <class T>
class List {
  public:
    T& operator[](long index) { return items_[CheckedIndex(index, items_.size())]; }
    const T& operator[](long index) const { return items_[CheckedIndex(index, items_.size())]; }

    // Entries 0..upper, all cleared.
    void Dimension(long upper) {
        items_.assign(upper < 0 ? 0 : static_cast<std::size_t>(upper) + 1, T{});
    }
    // Entries 0..upper, keeping the existing ones.
    void Redimension(long upper) {
        items_.resize(upper < 0 ? 0 : static_cast<std::size_t>(upper) + 1);
    }
    std::size_t size() const { return items_.size(); }
    // Highest valid entry index (-1 when empty).
    long UpperBound() const { return static_cast<long>(items_.size()) - 1; }
    // Every entry 0..capacity, live or not; walk the live ones by their count instead.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
};

// A small fixed array indexed First..Last (storeys 1-4, levels 0-8), checked.
template <class T, int First, int Last>
class Indexed {
  public:
    T& operator[](long index) { return items_[CheckedIndex(index - First, items_.size())]; }
    const T& operator[](long index) const {
        return items_[CheckedIndex(index - First, items_.size())];
    }
    void Fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::array<T, Last - First + 1> items_{};
};

}  // namespace core
