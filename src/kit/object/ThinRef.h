#pragma once

#include "kit/object/Object.h"

namespace Kit {

/// An owning handle in one word, for a class that derives from Object, whose object is the pointer itself: for the
/// owners that every object of a large lab has, such as a view model's model. It reads as a `Ref` does.
template <class T>
class ThinRef : public Detail::HandleBase<ThinRef<T>, T> {
public:
    ThinRef() = default;
    ThinRef(std::nullptr_t) {}
    ThinRef(T* pointer) : _pointer(pointer) { Retain(); }
    ThinRef(T& object) : ThinRef(&object) {}
    template <Detail::Handle H>
        requires Detail::PointsTo<typename H::Target, T>
    ThinRef(const H& other) : ThinRef(static_cast<T*>(other.Get())) {}

    ThinRef(const ThinRef& other) : ThinRef(other._pointer) {}
    ThinRef(ThinRef&& other) noexcept : _pointer(std::exchange(other._pointer, nullptr)) {}
    ThinRef& operator=(ThinRef other) noexcept {
        std::swap(_pointer, other._pointer);
        return *this;
    }
    ~ThinRef() {
        if (_pointer) {
            static_cast<const Object*>(_pointer)->RemoveReference();
        }
    }

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "the handle holds the object itself, not an interface of it");
        return _pointer;
    }

private:
    void Retain() const {
        if (_pointer) {
            static_cast<const Object*>(_pointer)->AddReference();
        }
    }

    T* _pointer = nullptr;
};

} // namespace Kit
