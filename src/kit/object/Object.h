#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kit {

class Object;
class Type;
template <class T>
class Ptr;
template <class T>
class Ref;
template <class T>
class Weak;
template <class T>
class TypeBuilder;

namespace Detail {

/// What the weak handles of one object share. It outlives the object. Links lie side by side in blocks of their
/// own, since nearly every object of a large lab has one.
struct WeakLink {
    Object* Target;
    uint32_t Count;

    static void* operator new(std::size_t size);
    static void operator delete(void* link) noexcept;
};

[[noreturn]] void ThrowNullReference();
[[noreturn]] void ThrowInvalidCast(const Object* object, const std::type_info& wanted);

} // namespace Detail

/// The base of everything that content can create, name or destroy; it comes first among a class's bases.
/// An object is counted by its Ref handles. When the last one goes it stays valid until the end of the
/// frame, so `this` and local pointers survive whatever a call does to their owners.
class Object {
public:
    using Self = Object;

    Object();
    /// A copy is a new object: it shares neither identity nor handles with the original.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// The second phase of construction, called by Make. A subclass declares its own with the
    /// parameters it needs, and calls its base's first.
    void Init() {}

    static const Type& StaticType();
    virtual const Type& RuntimeType() const { return StaticType(); }

    /// The full name of the class, unless overridden.
    virtual std::string ToString() const;

    /// Lets go of whatever could close a cycle of owners. Called at tear-down on all that is still alive.
    virtual void ReleaseReferences() {}

    /// Counts up in order of creation and is never reused: the identity to use as a key.
    uint64_t GetSerial() const { return _serial; }

    /// Whether weak handles already read this object as null.
    bool IsExpired() const { return _isExpired; }

    void AddReference() const { ++_count; }
    void RemoveReference() const {
        if (--_count == 0) {
            QueueForFreeing();
        }
    }

    /// A new share of the link, or null for an expired object.
    Detail::WeakLink* AcquireWeakLink() const;

protected:
    /// Makes every weak handle, present and future, read as null, and silences the object's delegates.
    void Expire();

private:
    template <class T>
    friend Ref<T> Adopt(T* object);
    friend void FreeUnreferencedObjects();
    friend std::vector<Ref<Object>> GetLiveObjects(uint64_t firstSerial);

    void QueueForFreeing() const;

    mutable uint32_t _count = 0;
    mutable bool _isQueued = false;
    bool _isOnHeap = false;
    bool _isExpired = false;
    uint64_t _serial;
    mutable Detail::WeakLink* _weakLink = nullptr;
    Object* _older;
    Object* _newer = nullptr;
};

/// Frees every object that has no owner left. The loop calls it at the end of a frame; never call it from a callback.
void FreeUnreferencedObjects();

size_t GetLiveObjectCount();

/// The serial that the next object will get.
uint64_t GetNextSerial();

/// The objects made since `firstSerial` that are not freed yet, oldest first.
std::vector<Ref<Object>> GetLiveObjects(uint64_t firstSerial = 0);

/// The object behind a pointer to a class or to an interface. Whatever implements an interface must be an Object.
template <class T>
Object* ObjectOf(T* pointer) {
    auto* plain = const_cast<std::remove_const_t<T>*>(pointer);
    if constexpr (std::is_base_of_v<Object, T>) {
        return plain;
    } else {
        return static_cast<Object*>(dynamic_cast<void*>(plain));
    }
}

namespace Detail {

struct HandleTag {};

template <class H>
concept Handle = std::is_base_of_v<HandleTag, H>;

template <class U, class T>
concept PointsTo = std::is_same_v<U, T> || std::is_convertible_v<U*, T*>;

/// What the three handles have in common: checked access and comparison.
template <class H, class T>
class HandleBase : public HandleTag {
public:
    using Target = T;

    T& operator*() const {
        T* pointer = Raw();
        if (!pointer) {
            ThrowNullReference();
        }
        return *pointer;
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return Raw() != nullptr; }

private:
    T* Raw() const { return static_cast<const H*>(this)->Get(); }
};

template <class A, class B>
bool AreSame(A* first, B* second) {
    if constexpr (std::is_same_v<A, B>) {
        return first == second;
    } else {
        return ObjectOf(first) == ObjectOf(second);
    }
}

template <Handle A, Handle B>
bool operator==(const A& first, const B& second) {
    return AreSame(first.Get(), second.Get());
}

template <Handle A, class B>
bool operator==(const A& first, B* second) {
    return AreSame(first.Get(), second);
}

template <Handle A>
bool operator==(const A& handle, std::nullptr_t) {
    return !handle;
}

} // namespace Detail

/// A plain pointer that throws when a null is followed. For parameters, results and locals that may be absent.
template <class T>
class Ptr : public Detail::HandleBase<Ptr<T>, T> {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* pointer) : _pointer(pointer) {}
    Ptr(T& object) : _pointer(&object) {}
    template <Detail::Handle H>
        requires Detail::PointsTo<typename H::Target, T>
    Ptr(const H& other) : _pointer(other.Get()) {}

    T* Get() const { return _pointer; }

private:
    T* _pointer = nullptr;
};

/// An owning handle. For fields that own; T may be an interface or merely declared.
template <class T>
class Ref : public Detail::HandleBase<Ref<T>, T> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) : _pointer(pointer), _object(ObjectOf(pointer)) { Retain(); }
    Ref(T& object) : Ref(&object) {}
    template <Detail::Handle H>
        requires Detail::PointsTo<typename H::Target, T>
    Ref(const H& other) : Ref(static_cast<T*>(other.Get())) {}

    Ref(const Ref& other) : _pointer(other._pointer), _object(other._object) { Retain(); }
    Ref(Ref&& other) noexcept
        : _pointer(std::exchange(other._pointer, nullptr)), _object(std::exchange(other._object, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(_pointer, other._pointer);
        std::swap(_object, other._object);
        return *this;
    }
    ~Ref() {
        if (_object) {
            _object->RemoveReference();
        }
    }

    T* Get() const { return _pointer; }

private:
    void Retain() const {
        if (_object) {
            _object->AddReference();
        }
    }

    T* _pointer = nullptr;
    Object* _object = nullptr;
};

namespace Detail {

/// One share of an object's weak link.
class WeakShare {
public:
    WeakShare() = default;
    explicit WeakShare(const Object* object) : _link(object ? object->AcquireWeakLink() : nullptr) {}
    WeakShare(const WeakShare& other) : _link(other._link) {
        if (_link) {
            ++_link->Count;
        }
    }
    WeakShare(WeakShare&& other) noexcept : _link(std::exchange(other._link, nullptr)) {}
    WeakShare& operator=(WeakShare other) noexcept {
        std::swap(_link, other._link);
        return *this;
    }
    ~WeakShare() {
        if (_link && --_link->Count == 0) {
            delete _link;
        }
    }

    Object* Get() const { return _link ? _link->Target : nullptr; }
    const void* GetIdentity() const { return _link; }

private:
    WeakLink* _link = nullptr;
};

} // namespace Detail

/// A handle that does not own, and reads as null once its object is freed or expired. For fields that
/// point up or sideways.
template <class T>
class Weak : public Detail::HandleBase<Weak<T>, T> {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* pointer) : _pointer(pointer), _share(ObjectOf(pointer)) {}
    Weak(T& object) : Weak(&object) {}
    template <Detail::Handle H>
        requires Detail::PointsTo<typename H::Target, T>
    Weak(const H& other) : Weak(static_cast<T*>(other.Get())) {}

    T* Get() const { return _share.Get() ? _pointer : nullptr; }

private:
    T* _pointer = nullptr;
    Detail::WeakShare _share;
};

/// Hands a freshly allocated object over to counting.
template <class T>
Ref<T> Adopt(T* object) {
    static_cast<Object*>(object)->_isOnHeap = true;
    return Ref<T>(object);
}

/// Allocates a T and calls its Init, inside which virtual calls work and `this` may be handed out.
template <class T, class... Args>
Ref<T> Make(Args&&... args) {
    Ref<T> object = Adopt(new T());
    try {
        object->Init(std::forward<Args>(args)...);
    } catch (...) {
        static_cast<Object&>(*object).ReleaseReferences();
        throw;
    }
    return object;
}

namespace Detail {

template <class S>
auto* RawOf(S&& source) {
    using Plain = std::remove_cvref_t<S>;
    if constexpr (Handle<Plain>) {
        return source.Get();
    } else if constexpr (std::is_pointer_v<Plain>) {
        return source;
    } else if constexpr (requires { Plain::HoldsObjects; }) {
        return source.GetObject().Get();
    } else {
        return &source;
    }
}

bool IsInstanceOf(const Object& object, const Type& type);

template <class T>
concept DescribedClass = std::is_base_of_v<Object, T> && std::is_same_v<typename T::Self, T>;

/// `dynamic_cast<T*>(object)`, remembering the answer for each class that it met. The vtable that an object
/// points to names its class (or the part of it under construction), and where the T lies within such an
/// object never varies, so the answer found once holds for every object of that vtable. A cross cast to an
/// interface inherited virtually is costly, and view models make such casts by the million.
template <class T>
T* CachedDynamicCast(Object* object) {
    if (!object) {
        return nullptr;
    }
    struct Entry {
        const void* VTable = nullptr;
        std::ptrdiff_t Offset = 0;
        bool IsA = false;
    };
    constexpr std::size_t Size = 16;
    thread_local std::array<Entry, Size> entries;
    const void* vtable = *reinterpret_cast<const void* const*>(object);
    Entry& entry = entries[(reinterpret_cast<std::uintptr_t>(vtable) >> 4) % Size];
    if (entry.VTable != vtable) {
        T* result = dynamic_cast<T*>(object);
        entry.VTable = vtable;
        entry.IsA = result != nullptr;
        entry.Offset = entry.IsA ? reinterpret_cast<const char*>(result) - reinterpret_cast<const char*>(object) : 0;
        return result;
    }
    return entry.IsA ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + entry.Offset) : nullptr;
}

} // namespace Detail

/// `source` (a handle, pointer, reference or Value) as a T, or null when it is absent or no T.
template <class T, class S>
Ptr<T> Cast(S&& source) {
    Object* object = ObjectOf(Detail::RawOf(source));
    using Plain = std::remove_const_t<T>;
    if constexpr (Detail::DescribedClass<Plain>) {
        return object && Detail::IsInstanceOf(*object, Plain::StaticType()) ? static_cast<T*>(object) : nullptr;
    } else if constexpr (std::is_polymorphic_v<Plain>) {
        return Detail::CachedDynamicCast<Plain>(object);
    } else {
        return dynamic_cast<T*>(object);
    }
}

template <class T, class S>
bool Is(S&& source) {
    return static_cast<bool>(Cast<T>(source));
}

/// Like Cast, but throws when `source` is absent or no T.
template <class T, class S>
T& CastOrThrow(S&& source) {
    Ptr<T> result = Cast<T>(source);
    if (!result) {
        Detail::ThrowInvalidCast(ObjectOf(Detail::RawOf(source)), typeid(T));
    }
    return *result;
}

/// Whether `source` is present and not expired: the test for a scene object held by a Ref or a Ptr.
template <class S>
bool IsAlive(S&& source) {
    const Object* object = ObjectOf(Detail::RawOf(source));
    return object && !object->IsExpired();
}

} // namespace Kit

template <class T>
struct std::hash<Kit::Ref<T>> {
    size_t operator()(const Kit::Ref<T>& handle) const { return std::hash<T*>()(handle.Get()); }
};

template <class T>
struct std::hash<Kit::Ptr<T>> {
    size_t operator()(const Kit::Ptr<T>& handle) const { return std::hash<T*>()(handle.Get()); }
};
