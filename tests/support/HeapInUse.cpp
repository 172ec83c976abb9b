/*
 * Asks the allocator that serves the build for its count of live bytes.
 */
#include "support/HeapInUse.h"

#include <malloc.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define QUINTOR_SANITIZER_HEAP 1
#endif
#endif

namespace Testing {

std::size_t HeapInUse() {
#ifdef QUINTOR_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // Blocks mapped on their own are counted apart, in hblkhd.
    return heap.uordblks + heap.hblkhd;
#endif
}

} // namespace Testing
