#include "kit/object/Object.h"
#include "kit/object/WeakLinkBytes.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

#include <sys/mman.h>

#include "kit/Exception.h"
#include "kit/object/FreeingHold.h"
#include "kit/object/Type.h"

namespace Kit {
namespace {

uint64_t nextSerial = 1;
size_t liveCount = 0;
Object* newest = nullptr;

std::vector<const Object*>& Unreferenced() {
    static auto* objects = new std::vector<const Object*>();
    return *objects;
}

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
constexpr bool PoolsWeakLinks = false;
#else
/// Each link would otherwise carry the heap's own word and be rounded up to twice its size. The address checks
/// see each link on its own instead.
constexpr bool PoolsWeakLinks = true;
#endif

/// The free links of each thread. A link freed on another thread than the one that made it joins that thread's
/// list; blocks stay for the next links, however many were free. They are mapped apart from the heap, so that a
/// block kept among the blocks of a lab that is gone does not hold the heap's room around it.
union FreeWeakLink {
    FreeWeakLink* Next;
    alignas(Detail::WeakLink) std::byte Storage[sizeof(Detail::WeakLink)];
};
thread_local constinit FreeWeakLink* freeWeakLinks = nullptr;

/// The links that one thread made less those that it freed. Only that thread writes its count, so that a link costs
/// no locked instruction; a link freed on another thread than the one that made it counts there. The counts of the
/// threads that ended are added into one, and their rooms are kept for the next threads.
thread_local constinit std::atomic<std::ptrdiff_t>* threadWeakLinks = nullptr;
thread_local constinit bool isThreadEnded = false;

struct WeakLinkCounts {
    std::mutex Mutex;
    std::vector<std::atomic<std::ptrdiff_t>*> Live;
    std::vector<std::atomic<std::ptrdiff_t>*> Free;
    /// Those of the threads that ended, and the links counted on a thread while it ends.
    std::atomic<std::ptrdiff_t> Ended = 0;
};

// Made once and never freed, so that a thread that ends while the process exits still finds it.
WeakLinkCounts& Counts() {
    static auto* counts = new WeakLinkCounts();
    return *counts;
}

/// Gives the count of a thread that ends to the ended ones.
struct ThreadWeakLinksEnd {
    ThreadWeakLinksEnd() = default;
    ThreadWeakLinksEnd(const ThreadWeakLinksEnd&) = delete;
    ThreadWeakLinksEnd& operator=(const ThreadWeakLinksEnd&) = delete;
    ~ThreadWeakLinksEnd() {
        WeakLinkCounts& counts = Counts();
        const std::lock_guard lock(counts.Mutex);
        counts.Ended.fetch_add(threadWeakLinks->exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
        std::erase(counts.Live, threadWeakLinks);
        counts.Free.push_back(std::exchange(threadWeakLinks, nullptr));
        isThreadEnded = true;
    }
};

std::atomic<std::ptrdiff_t>* MakeThreadWeakLinks() {
    WeakLinkCounts& counts = Counts();
    {
        const std::lock_guard lock(counts.Mutex);
        if (counts.Free.empty()) {
            counts.Free.push_back(new std::atomic<std::ptrdiff_t>(0));
        }
        threadWeakLinks = counts.Free.back();
        counts.Free.pop_back();
        counts.Live.push_back(threadWeakLinks);
    }
    static thread_local ThreadWeakLinksEnd end;
    return threadWeakLinks;
}

void CountWeakLinks(std::ptrdiff_t change) {
    std::atomic<std::ptrdiff_t>* count = threadWeakLinks;
    if (!count) [[unlikely]] {
        if (isThreadEnded) {
            Counts().Ended.fetch_add(change, std::memory_order_relaxed);
            return;
        }
        count = MakeThreadWeakLinks();
    }
    count->store(count->load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

std::ptrdiff_t LiveWeakLinks() {
    WeakLinkCounts& counts = Counts();
    const std::lock_guard lock(counts.Mutex);
    std::ptrdiff_t sum = counts.Ended.load(std::memory_order_relaxed);
    for (const std::atomic<std::ptrdiff_t>* count : counts.Live) {
        sum += count->load(std::memory_order_relaxed);
    }
    return sum;
}

FreeWeakLink* MakeWeakLinks() {
    constexpr std::size_t BlockBytes = std::size_t{64} << 10;
    constexpr std::size_t Count = BlockBytes / sizeof(FreeWeakLink);
    void* const block = ::mmap(nullptr, BlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* const links = static_cast<FreeWeakLink*>(block);
    for (std::size_t index = 0; index + 1 < Count; ++index) {
        links[index].Next = &links[index + 1];
    }
    links[Count - 1].Next = nullptr;
    return links;
}

} // namespace

void* Detail::WeakLink::operator new(std::size_t size) {
    if (!PoolsWeakLinks) {
        return ::operator new(size);
    }
    CountWeakLinks(1);
    if (!freeWeakLinks) {
        freeWeakLinks = MakeWeakLinks();
    }
    FreeWeakLink* const link = freeWeakLinks;
    freeWeakLinks = link->Next;
    return link;
}

void Detail::WeakLink::operator delete(void* link) noexcept {
    if (!PoolsWeakLinks) {
        ::operator delete(link);
        return;
    }
    if (link) {
        CountWeakLinks(-1);
        auto* const free = static_cast<FreeWeakLink*>(link);
        free->Next = freeWeakLinks;
        freeWeakLinks = free;
    }
}

void Detail::ThrowNullReference() {
    throw NullReferenceException("An object that is needed here is absent.");
}

void Detail::ThrowInvalidCast(const Object* object, const std::type_info& wanted) {
    if (!object) {
        throw NullReferenceException("Expected " + DottedNameOf(wanted) + " but found nothing.");
    }
    throw InvalidCastException("Cannot cast " + DottedNameOf(typeid(*object)) + " to " + DottedNameOf(wanted) + ".");
}

Object::Object() : _serial(nextSerial++), _older(std::exchange(newest, this)) {
    if (_older) {
        _older->_newer = this;
    }
    ++liveCount;
}

Object::~Object() {
    Expire();
    (_newer ? _newer->_older : newest) = _older;
    if (_older) {
        _older->_newer = _newer;
    }
    --liveCount;
}

const Type& Object::StaticType() {
    static const Type type(TypeKind::Class, typeid(Object), nullptr, nullptr);
    return type;
}

std::string Object::ToString() const {
    return RuntimeType().GetFullName();
}

Detail::WeakLink* Object::AcquireWeakLink() const {
    if (_isExpired) {
        return nullptr;
    }
    if (!_weakLink) {
        _weakLink = new Detail::WeakLink{const_cast<Object*>(this), 1};
    }
    ++_weakLink->Count;
    return _weakLink;
}

void Object::Expire() {
    _isExpired = true;
    if (Detail::WeakLink* link = std::exchange(_weakLink, nullptr)) {
        link->Target = nullptr;
        if (--link->Count == 0) {
            delete link;
        }
    }
}

void Object::QueueForFreeing() const {
    if (_isOnHeap && !_isQueued) {
        _isQueued = true;
        Unreferenced().push_back(this);
    }
}

void FreeUnreferencedObjects() {
    // Calls in progress under a hold keep plain pointers to objects; what has no owner goes once the last hold is gone.
    if (IsFreeingHeld()) {
        return;
    }
    // Freeing queues the object's children in turn, so a deep tree needs no deep stack.
    std::vector<const Object*>& queue = Unreferenced();
    while (!queue.empty()) {
        auto* object = const_cast<Object*>(queue.back());
        queue.pop_back();
        if (object->_count > 0) {
            object->_isQueued = false;
        } else {
            object->Expire();
            delete object;
        }
    }
}

size_t GetLiveObjectCount() {
    return liveCount;
}

size_t GetWeakLinkBytes() {
    return PoolsWeakLinks ? static_cast<size_t>(std::max<std::ptrdiff_t>(LiveWeakLinks(), 0)) * sizeof(FreeWeakLink)
                          : 0;
}

uint64_t GetNextSerial() {
    return nextSerial;
}

std::vector<Ref<Object>> GetLiveObjects(uint64_t firstSerial) {
    std::vector<Ref<Object>> objects;
    for (Object* object = newest; object && object->_serial >= firstSerial; object = object->_older) {
        objects.emplace_back(object);
    }
    std::ranges::reverse(objects);
    return objects;
}

} // namespace Kit
