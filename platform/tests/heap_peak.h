#pragma once
// How far the heap in use rises while a piece of code runs, from AddressSanitizer's allocator
// (the tests run with it). Without it nothing is measured and the caller skips its check.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface (not every compiler ships its header).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

namespace heaptest {

#if defined(__SANITIZE_ADDRESS__)
inline std::atomic<bool>& Measuring() {
    static std::atomic<bool> on{false};
    return on;
}
inline std::atomic<size_t>& Peak() {
    static std::atomic<size_t> peak{0};
    return peak;
}
inline void OnMalloc(const volatile void*, size_t) {
    if (!Measuring().load(std::memory_order_relaxed)) return;
    // The hook runs once the block is taken: the heap in use already counts it.
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t seen = Peak().load(std::memory_order_relaxed);
    while (now > seen && !Peak().compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}
inline void OnFree(const volatile void*) {}
#endif

// The highest rise of the heap in use above its level at the start while `run` runs; nothing
// when it cannot be measured.
inline std::optional<size_t> PeakRise(const std::function<void()>& run) {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    if (installed) {
        const size_t start = __sanitizer_get_current_allocated_bytes();
        Peak() = start;
        Measuring() = true;
        run();
        Measuring() = false;
        return Peak().load() - start;
    }
#endif
    run();
    return std::nullopt;
}

}  // namespace heaptest
