#pragma once

#include <cstdint>
#include <functional>

namespace Zemra::Zarar::Utils::Counters::Memory {

/// The memory counters at one moment, in bytes, with the peaks seen until then.
struct MemoryInfo {
    int TotalMemory = 0;
    int TotalUsedMemory = 0;
    std::int64_t KelvoReservedMemory = 0;
    std::int64_t KelvoAllocatedMemory = 0;
    std::int64_t ManagedMemory = 0;
    std::int64_t KelvoReservedMemoryMax = 0;
    std::int64_t KelvoAllocatedMemoryMax = 0;
    std::int64_t ManagedMemoryMax = 0;

    static constexpr MemoryInfo Empty() { return {}; }

    bool operator==(const MemoryInfo&) const = default;
    MemoryInfo operator-(const MemoryInfo& other) const;
};

/// Reads one counter. It is empty where the counter does not exist.
template <class T>
using Source = std::function<T()>;

/// The counters that a snapshot reads.
class IInstantMemoryCounters {
public:
    virtual ~IInstantMemoryCounters() = default;

    virtual Source<int> TotalMemory() const = 0;
    virtual Source<int> TotalUsedMemory() const = 0;
    virtual Source<std::int64_t> KelvoReservedMemory() const = 0;
    virtual Source<std::int64_t> KelvoAllocatedMemory() const = 0;
    virtual Source<std::int64_t> ManagedMemory() const = 0;
};

/// The counters that a tracker samples to find the peaks.
class ISpikeMemoryCounters {
public:
    virtual ~ISpikeMemoryCounters() = default;

    virtual Source<std::int64_t> KelvoReservedMemoryMax() const = 0;
    virtual Source<std::int64_t> KelvoAllocatedMemoryMax() const = 0;
    virtual Source<std::int64_t> ManagedMemoryMax() const = 0;
};

/// The counters of this process. Platform and objects share one heap: "reserved" is what the allocator
/// took from the system, "allocated" what is in use of it, and "managed" the part in small blocks.
class MemoryCounters : public IInstantMemoryCounters, public ISpikeMemoryCounters {
public:
    Source<int> TotalMemory() const override;
    Source<int> TotalUsedMemory() const override;
    Source<std::int64_t> KelvoReservedMemory() const override;
    Source<std::int64_t> KelvoAllocatedMemory() const override;
    Source<std::int64_t> ManagedMemory() const override;

    Source<std::int64_t> KelvoReservedMemoryMax() const override { return KelvoReservedMemory(); }
    Source<std::int64_t> KelvoAllocatedMemoryMax() const override { return KelvoAllocatedMemory(); }
    Source<std::int64_t> ManagedMemoryMax() const override { return ManagedMemory(); }
};

} // namespace Zemra::Zarar::Utils::Counters::Memory
