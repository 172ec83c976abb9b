#pragma once

#include "kit/object/Object.h"

#include <utility>

namespace Kit {

namespace Detail {

/// Set by an OnDemandPeek on its thread.
struct OnDemandPeekState {
    bool IsPeeking = false;
    bool FoundUnmade = false;
};

inline thread_local OnDemandPeekState OnDemandPeeking;

} // namespace Detail

/// While one lives, an OnDemand handle that is followed on this thread reads as null rather than make its object,
/// and the scope notes that one did: for a writer that reads every part of a data object and writes an empty form
/// for one that is not made, which would otherwise make them all.
class OnDemandPeek {
public:
    OnDemandPeek() : _outer(std::exchange(Detail::OnDemandPeeking, {.IsPeeking = true})) {}
    ~OnDemandPeek() { Detail::OnDemandPeeking = _outer; }
    OnDemandPeek(const OnDemandPeek&) = delete;
    OnDemandPeek& operator=(const OnDemandPeek&) = delete;

    /// Whether a handle read as null for that reason since the scope began.
    bool FoundUnmade() const { return Detail::OnDemandPeeking.FoundUnmade; }

private:
    Detail::OnDemandPeekState _outer;
};

/// An owning handle whose object is made the first time anything follows it: for the lists and parts of a data
/// object that most instances leave empty, so that those keep a pointer in place of an object.
/// Following it, converting it to another handle or reading it into a Value makes the object, so every reader and
/// writer sees one as before; `IfMade` and `IsNullOrEmpty` look without making one. A copy of the handle shares the
/// object that its source has made, as a copy of a Ref does; where none is made yet, each makes its own when it
/// needs one, so `Type::Copy` makes the original's before it copies an object that holds one.
template <class T>
class OnDemand : public Detail::HandleBase<OnDemand<T>, T> {
public:
    OnDemand() = default;
    OnDemand(std::nullptr_t) {}
    OnDemand(T* object) : _object(ObjectOf(object)) { Retain(); }
    OnDemand(const Ref<T>& object) : OnDemand(object.Get()) {}
    OnDemand(const OnDemand& other) : _object(other._object) { Retain(); }
    OnDemand(OnDemand&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    OnDemand& operator=(OnDemand other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    ~OnDemand() {
        if (_object) {
            _object->RemoveReference();
        }
    }

    /// Null only inside an OnDemandPeek.
    T* Get() const {
        if (!_object && Detail::OnDemandPeeking.IsPeeking) {
            Detail::OnDemandPeeking.FoundUnmade = true;
            return nullptr;
        }
        return Made();
    }
    T& operator*() const { return *Made(); }
    T* operator->() const { return Made(); }

    /// Null while nothing has followed the handle.
    Ptr<T> IfMade() const { return static_cast<T*>(_object); }

private:
    void Retain() const {
        if (_object) {
            _object->AddReference();
        }
    }

    T* Made() const {
        if (!_object) {
            const Ref<T> made = Make<T>();
            _object = made.Get();
            Retain();
        }
        return static_cast<T*>(_object);
    }

    /// One word in place of a Ref's two: the object is reached from its class, which is known wherever it is made.
    mutable Object* _object = nullptr;
};

/// True while the list is not made or holds nothing; makes none.
template <class T>
bool IsNullOrEmpty(const OnDemand<T>& list) {
    const Ptr<T> made = list.IfMade();
    return !made || made->GetCount() == 0;
}

} // namespace Kit
