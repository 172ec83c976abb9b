#include "foundation/measurement/MemoryCounters.h"

#include <malloc.h>
#include <chrono>

// The address and thread sanitizers bring an allocator of their own, of which the C library knows nothing.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define QUINTOR_SANITIZER_HEAP 1
#endif
#endif

namespace Zemra::Zarar::Utils::Counters::Memory {
namespace {

struct HeapReading {
    std::int64_t Reserved = 0;
    std::int64_t Allocated = 0;
    std::int64_t SmallBlocks = 0;
};

/// The allocator walks its free lists to answer, which is too slow for each step of a run that goes as
/// fast as it can. A reading therefore stays good for a moment of real time.
HeapReading ReadHeap() {
    using RealClock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds Lifetime{50};
    thread_local HeapReading reading;
    thread_local RealClock::time_point expiry;

    if (RealClock::now() >= expiry) {
#ifdef QUINTOR_SANITIZER_HEAP
        const auto allocated = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
        reading = {.Reserved = static_cast<std::int64_t>(__sanitizer_get_heap_size()),
                   .Allocated = allocated,
                   .SmallBlocks = allocated};
#else
        const struct mallinfo2 heap = mallinfo2();
        reading = {.Reserved = static_cast<std::int64_t>(heap.arena + heap.hblkhd),
                   .Allocated = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd),
                   .SmallBlocks = static_cast<std::int64_t>(heap.uordblks)};
#endif
        expiry = RealClock::now() + Lifetime;
    }
    return reading;
}

} // namespace

MemoryInfo MemoryInfo::operator-(const MemoryInfo& other) const {
    return {.TotalMemory = static_cast<int>(std::int64_t{TotalMemory} - other.TotalMemory),
            .TotalUsedMemory = static_cast<int>(std::int64_t{TotalUsedMemory} - other.TotalUsedMemory),
            .KelvoReservedMemory = KelvoReservedMemory - other.KelvoReservedMemory,
            .KelvoAllocatedMemory = KelvoAllocatedMemory - other.KelvoAllocatedMemory,
            .ManagedMemory = ManagedMemory - other.ManagedMemory,
            .KelvoReservedMemoryMax = KelvoReservedMemoryMax - other.KelvoReservedMemoryMax,
            .KelvoAllocatedMemoryMax = KelvoAllocatedMemoryMax - other.KelvoAllocatedMemoryMax,
            .ManagedMemoryMax = ManagedMemoryMax - other.ManagedMemoryMax};
}

Source<int> MemoryCounters::TotalMemory() const {
    return [] { return 0; };
}

Source<int> MemoryCounters::TotalUsedMemory() const {
    return [] { return 0; };
}

Source<std::int64_t> MemoryCounters::KelvoReservedMemory() const {
    return [] { return ReadHeap().Reserved; };
}

Source<std::int64_t> MemoryCounters::KelvoAllocatedMemory() const {
    return [] { return ReadHeap().Allocated; };
}

Source<std::int64_t> MemoryCounters::ManagedMemory() const {
    return [] { return ReadHeap().SmallBlocks; };
}

} // namespace Zemra::Zarar::Utils::Counters::Memory
