#pragma once

#include "kit/object/Object.h"

namespace Kit {

/// A weak handle in one word, for a class that derives from Object, whose objects the link itself gives: for the
/// many links that a large lab keeps, such as the entries of its id scopes. It reads as a `Weak` does.
template <class T>
class ThinWeak : public Detail::HandleBase<ThinWeak<T>, T> {
public:
    ThinWeak() = default;
    ThinWeak(std::nullptr_t) {}
    ThinWeak(T* pointer) : _share(pointer) {}
    ThinWeak(T& object) : ThinWeak(&object) {}
    template <Detail::Handle H>
        requires Detail::PointsTo<typename H::Target, T>
    ThinWeak(const H& other) : ThinWeak(static_cast<T*>(other.Get())) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "the link gives the object itself, not an interface of it");
        return static_cast<T*>(_share.Get());
    }

private:
    Detail::WeakShare _share;
};

} // namespace Kit
