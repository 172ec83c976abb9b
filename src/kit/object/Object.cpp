#include "kit/object/Object.h"

#include <algorithm>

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

} // namespace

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
