#include "kit/object/Object.h"

#include <algorithm>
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
