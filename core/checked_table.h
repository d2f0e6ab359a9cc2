#pragma once
// Growable tables with checked subscripts. Every index is tested against the dimensioned
// bounds; a subscript outside them raises the run-time error 9 instead of touching memory
// that belongs to nothing.
//
// The tables are dimensioned to the largest plan a data file may hold, but a house uses a
// small corner of them. Their storage is therefore kept in pages that are allocated when an
// element of the page is first reached for writing: a table costs memory and clearing time in
// proportion to what a project has used, and a page once allocated stays with the table and
// is reused by the next dimensioning or fill.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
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

// Elements 0..size - 1 of one value each until written, stored in pages allocated on the first
// write access. An element of a page never allocated reads as the fill value, or as the page's
// own fill value when a change over a range gave the page one instead of allocating it (such a
// page lies wholly below size; an allocation starts from it). Elements of an allocated page at
// or past size always hold the fill value, so that growing shows them so.
template <class T>
class PagedStore {
    static constexpr std::size_t PageShift() {
        std::size_t shift = 0;
        while ((std::size_t{2} << shift) * sizeof(T) <= 4096) ++shift;
        return shift < 3 ? 3 : shift;
    }

  public:
    static constexpr std::size_t kShift = PageShift();
    static constexpr std::size_t kPage = std::size_t{1} << kShift;

    PagedStore() = default;
    PagedStore(PagedStore&&) noexcept = default;
    PagedStore& operator=(PagedStore&&) noexcept = default;
    PagedStore(const PagedStore& other)
        : size_(other.size_),
          blank_(other.blank_),
          blankIsDefault_(other.blankIsDefault_),
          pageFill_(other.pageFill_) {
        pages_.resize(other.pages_.size());
        for (std::size_t p = 0; p < pages_.size(); ++p)
            if (other.pages_[p]) {
                pages_[p].reset(new T[kPage]);
                std::copy(other.pages_[p].get(), other.pages_[p].get() + kPage, pages_[p].get());
            }
        for (const auto& fill : other.fills_) fills_.push_back(std::make_unique<T>(*fill));
    }
    PagedStore& operator=(const PagedStore& other) {
        if (this != &other) {
            PagedStore copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    std::size_t size() const { return size_; }

    T& operator[](std::size_t i) {
        std::unique_ptr<T[]>& page = pages_[i >> kShift];
        if (!page) Allocate(i >> kShift);
        return page[i & (kPage - 1)];
    }
    const T& operator[](std::size_t i) const {
        const std::unique_ptr<T[]>& page = pages_[i >> kShift];
        return page ? page[i & (kPage - 1)] : FillOf(i >> kShift);
    }

    // `count` elements, every one value-initialised; the pages allocated before are kept and
    // refilled.
    void Assign(std::size_t count) {
        blank_ = T{};
        blankIsDefault_ = true;
        DropPageFills();
        pages_.resize(PagesFor(count));
        for (auto& page : pages_)
            if (page) std::fill(page.get(), page.get() + kPage, blank_);
        size_ = count;
    }

    void Fill(const T& value) {
        blank_ = value;
        blankIsDefault_ = false;
        DropPageFills();
        for (auto& page : pages_)
            if (page) std::fill(page.get(), page.get() + kPage, blank_);
    }

    // Applies `change` to every element: to those of the allocated pages and, once each, to the
    // fill value and the pages' own fill values, which every element of a page never allocated
    // holds. The result for an element must depend on its value alone (no counter, no order
    // between elements), since elements that share a fill value are changed once for all of them.
    template <class Change>
    void ForEach(Change change) {
        change(blank_);
        blankIsDefault_ = false;
        for (auto& fill : fills_) change(*fill);
        for (auto& page : pages_)
            if (page)
                for (std::size_t k = 0; k < kPage; ++k) change(page[k]);
    }

    // Applies `change` to the elements first..last - 1 in order. A page never allocated is
    // left as it is where `change` leaves the value its elements read as unchanged (`same`
    // compares the changed copy with it); a page the range covers whole otherwise gets the
    // changed value as its own fill value, made once for all pages that read alike. Only a page
    // the range covers in part is allocated and changed element by element.
    template <class Change, class Same>
    void ForEachIn(std::size_t first, std::size_t last, Change change, Same same) {
        // Per fill number the pages read as (0 the table's, k the k-th own one): 0 not yet
        // looked at, 1 left alone, n + 1 the own fill number n the changed value went to.
        std::vector<std::size_t> outcome(fills_.size() + 1, 0);
        for (std::size_t i = first; i < last;) {
            const std::size_t p = i >> kShift;
            std::unique_ptr<T[]>& page = pages_[p];
            const std::size_t pageEnd = std::min(last, (p + 1) << kShift);
            if (!page) {
                const std::size_t from = pageFill_.empty() ? 0 : pageFill_[p];
                if (outcome[from] == 0) {
                    T changed = FillOf(p);
                    change(changed);
                    if (same(changed, FillOf(p))) {
                        outcome[from] = 1;
                    } else if (fills_.size() < kMaxPageFills) {
                        fills_.push_back(std::make_unique<T>(std::move(changed)));
                        outcome[from] = fills_.size() + 1;
                    }
                }
                if (outcome[from] == 1) {
                    i = pageEnd;
                    continue;
                }
                if (outcome[from] != 0 && i == p << kShift && pageEnd == (p + 1) << kShift) {
                    if (pageFill_.empty()) pageFill_.assign(pages_.size(), 0);
                    pageFill_[p] = outcome[from] - 1;
                    i = pageEnd;
                    continue;
                }
                Allocate(p);
            }
            for (; i < pageEnd; ++i) change(page[i & (kPage - 1)]);
        }
    }

    // Calls write(i - first, element) in order for every element first..last - 1, allocating
    // the pages it reaches.
    template <class Write>
    void WriteEachIn(std::size_t first, std::size_t last, Write write) {
        for (std::size_t i = first; i < last;) {
            std::unique_ptr<T[]>& page = pages_[i >> kShift];
            const std::size_t pageEnd = std::min(last, ((i >> kShift) + 1) << kShift);
            if (!page) Allocate(i >> kShift);
            for (; i < pageEnd; ++i) write(i - first, page[i & (kPage - 1)]);
        }
    }

    // Calls visit(i - first, element) in order for the elements first..last - 1 that lie on
    // allocated pages or on pages with a fill value of their own; every other one of them reads
    // as the fill value. A page whose own fill value `passOver` accepts is passed over: the
    // caller has no use for elements reading as it.
    template <class Visit, class PassOver>
    void VisitStored(std::size_t first, std::size_t last, Visit visit, PassOver passOver) const {
        for (std::size_t i = first; i < last;) {
            const std::size_t p = i >> kShift;
            const std::unique_ptr<T[]>& page = pages_[p];
            const std::size_t pageEnd = std::min(last, (p + 1) << kShift);
            if (page) {
                for (; i < pageEnd; ++i) visit(i - first, page[i & (kPage - 1)]);
            } else if (!pageFill_.empty() && pageFill_[p] != 0) {
                const T& fill = *fills_[pageFill_[p] - 1];
                if (!passOver(fill))
                    for (; i < pageEnd; ++i) visit(i - first, fill);
            }
            i = pageEnd;
        }
    }
    const T& Blank() const { return blank_; }

    // `count` elements keeping the first ones; new ones value-initialised.
    void Resize(std::size_t count) {
        if (count > size_ && !blankIsDefault_) {
            // The kept elements that still read as the fill value get pages of their own, and
            // the fill value goes back to the value-initialised element for the new ones.
            for (std::size_t p = 0; p < PagesFor(size_); ++p)
                if (!pages_[p]) Allocate(p);
            for (std::size_t i = size_; i < PagesFor(size_) * kPage; ++i)
                pages_[i >> kShift][i & (kPage - 1)] = T{};
            blank_ = T{};
            blankIsDefault_ = true;
        }
        if (count < size_) {
            // A page cut in two by the new size is not left with a fill value of its own:
            // its elements past the size must read as the table's.
            if (count % kPage != 0 && !pageFill_.empty() && pageFill_[count >> kShift] != 0 &&
                !pages_[count >> kShift])
                Allocate(count >> kShift);
            const std::size_t end = std::min(size_, PagesFor(count) * kPage);
            for (std::size_t i = count; i < end; ++i)
                if (pages_[i >> kShift]) pages_[i >> kShift][i & (kPage - 1)] = blank_;
        }
        pages_.resize(PagesFor(count));
        if (!pageFill_.empty()) pageFill_.resize(pages_.size(), 0);
        size_ = count;
    }

  private:
    // Own fill values kept at most; past them a change over a range allocates as before.
    static constexpr std::size_t kMaxPageFills = 64;

    static std::size_t PagesFor(std::size_t count) { return (count + kPage - 1) >> kShift; }
    // The value every element of page p reads as while the page is not allocated.
    const T& FillOf(std::size_t p) const {
        return pageFill_.empty() || pageFill_[p] == 0 ? blank_ : *fills_[pageFill_[p] - 1];
    }
    void Allocate(std::size_t p) {
        const T& fill = FillOf(p);
        pages_[p].reset(new T[kPage]);
        std::fill(pages_[p].get(), pages_[p].get() + kPage, fill);
    }
    void DropPageFills() {
        pageFill_.clear();
        fills_.clear();
    }

    std::size_t size_ = 0;
    T blank_{};
    bool blankIsDefault_ = true;  // blank_ is the value-initialised element
    std::vector<std::unique_ptr<T[]>> pages_;
    // Per page, 0 for the table's fill value or n for fills_[n - 1]; empty while no page has one.
    std::vector<std::size_t> pageFill_;
    std::vector<std::unique_ptr<T>> fills_;
};

// A random-access iterator over the elements of a paged store, by index.
template <class Store, class T>
class PagedIterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_const_t<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    PagedIterator() = default;
    PagedIterator(Store* store, std::ptrdiff_t index) : store_(store), index_(index) {}

    reference operator*() const { return (*store_)[static_cast<std::size_t>(index_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    PagedIterator& operator++() {
        ++index_;
        return *this;
    }
    PagedIterator operator++(int) {
        PagedIterator old = *this;
        ++index_;
        return old;
    }
    PagedIterator& operator--() {
        --index_;
        return *this;
    }
    PagedIterator operator--(int) {
        PagedIterator old = *this;
        --index_;
        return old;
    }
    PagedIterator& operator+=(difference_type n) {
        index_ += n;
        return *this;
    }
    PagedIterator& operator-=(difference_type n) {
        index_ -= n;
        return *this;
    }
    friend PagedIterator operator+(PagedIterator it, difference_type n) { return it += n; }
    friend PagedIterator operator+(difference_type n, PagedIterator it) { return it += n; }
    friend PagedIterator operator-(PagedIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const PagedIterator& a, const PagedIterator& b) {
        return a.index_ - b.index_;
    }
    friend bool operator==(const PagedIterator& a, const PagedIterator& b) {
        return a.index_ == b.index_;
    }
    friend auto operator<=>(const PagedIterator& a, const PagedIterator& b) {
        return a.index_ <=> b.index_;
    }

  private:
    Store* store_ = nullptr;
    std::ptrdiff_t index_ = 0;
};

// An array of N dimensions, each running 0..upper bound, stored row-major.
// Dimension() empties every element (a fresh dimensioning keeps nothing); Fill() clears in
// place. Both touch only the pages the table has used.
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
        items_.Assign(total);
    }

    void Fill(const T& value) { items_.Fill(value); }
    // Applies `change` to every element, touching only the pages written before.
    template <class Change>
    void ForEach(Change change) {
        items_.ForEach(change);
    }

    // Applies `change` in order to every element whose first subscript is `first` (the cells of
    // one level); `same` tells whether a changed element equals the one it was made from, so
    // that pages never written can be left alone when the change would leave them as they are,
    // and otherwise take the changed value as their own fill value without being allocated.
    template <class Change, class Same>
    void ForEachWithFirst(long first, Change change, Same same) {
        const std::size_t row = CheckedIndex(first, extents_[0]);
        const std::size_t stride = extents_[0] == 0 ? 0 : items_.size() / extents_[0];
        items_.ForEachIn(row * stride, (row + 1) * stride, change, same);
    }

    // Calls write(k, element) in order for every element whose first subscript is `first`, k
    // counting the row's elements from 0 in row-major order.
    template <class Write>
    void WriteEachWithFirst(long first, Write write) {
        const std::size_t row = CheckedIndex(first, extents_[0]);
        const std::size_t stride = extents_[0] == 0 ? 0 : items_.size() / extents_[0];
        items_.WriteEachIn(row * stride, (row + 1) * stride, write);
    }

    // Calls visit(k, element) in order for the elements whose first subscript is `first` that
    // were stored by a write or by a change over the row, k counting the row's elements from 0
    // in row-major order; every other element of the row reads as Blank(). Elements that a
    // change left reading as one value `passOver` accepts may be passed over too (the caller
    // would do nothing with them). Allocates nothing.
    template <class Visit, class PassOver>
    void VisitStoredWithFirst(long first, Visit visit, PassOver passOver) const {
        const std::size_t row = CheckedIndex(first, extents_[0]);
        const std::size_t stride = extents_[0] == 0 ? 0 : items_.size() / extents_[0];
        items_.VisitStored(row * stride, (row + 1) * stride, visit, passOver);
    }
    template <class Visit>
    void VisitStoredWithFirst(long first, Visit visit) const {
        VisitStoredWithFirst(first, visit, [](const T&) { return false; });
    }
    // The value every element not stored by a write reads as.
    const T& Blank() const { return items_.Blank(); }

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
    bool Empty() const { return items_.size() == 0; }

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
    PagedStore<T> items_;
};

// The element of a table, or a value-initialised one while no step has dimensioned the table.
template <class T, std::size_t N, class... Index>
T ValueOrZero(const Table<T, N>& table, Index... index) {
    return table.Empty() ? T{} : table(index...);
}

// A one-dimensional list 0..capacity with checked subscripts that can grow keeping its
// entries (the member tables and the lists that grow in steps). Its storage, like a table's,
// is allocated in pages as entries are written.
template <class T>
class List {
  public:
    T& operator[](long index) { return items_[CheckedIndex(index, items_.size())]; }
    const T& operator[](long index) const { return items_[CheckedIndex(index, items_.size())]; }

    // Entries 0..upper, all cleared.
    void Dimension(long upper) {
        items_.Assign(upper < 0 ? 0 : static_cast<std::size_t>(upper) + 1);
    }
    // Entries 0..upper, keeping the existing ones.
    void Redimension(long upper) {
        items_.Resize(upper < 0 ? 0 : static_cast<std::size_t>(upper) + 1);
    }
    std::size_t size() const { return items_.size(); }
    // Applies `change` to every entry 0..capacity, touching only the pages written before.
    template <class Change>
    void ForEach(Change change) {
        items_.ForEach(change);
    }
    // Highest valid entry index (-1 when empty).
    long UpperBound() const { return static_cast<long>(items_.size()) - 1; }
    // Every entry 0..capacity, live or not; walk the live ones by their count instead.
    using iterator = PagedIterator<PagedStore<T>, T>;
    using const_iterator = PagedIterator<const PagedStore<T>, const T>;
    iterator begin() { return {&items_, 0}; }
    iterator end() { return {&items_, static_cast<std::ptrdiff_t>(items_.size())}; }
    const_iterator begin() const { return {&items_, 0}; }
    const_iterator end() const { return {&items_, static_cast<std::ptrdiff_t>(items_.size())}; }

  private:
    PagedStore<T> items_;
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
