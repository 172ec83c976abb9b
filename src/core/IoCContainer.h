#pragma once

#include <span>
#include <unordered_map>

#include "foundation/Exceptions.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core {

class InterfaceInjectionException : public PlatformException {
public:
    using PlatformException::PlatformException;
};

/// A leaf of the registry: a ready instance, or a class to construct. The instance wins.
class InstanceContainer {
public:
    /// Constructs a T for each request. The request's arguments go to `T::Init`; where that is overloaded,
    /// name its parameter types after T.
    template <class T, class... Parameters>
    void To() {
        _type = &Kit::TypeOf<T>();
        if constexpr (sizeof...(Parameters) > 0) {
            Bind<T>(Kit::Detail::TypeList<Parameters...>());
        } else {
            Bind<T>(typename Kit::Detail::Signature<decltype(&T::Init)>::Parameters());
        }
    }

    /// Hands out this object for each request.
    void To(const Value& target) { _object = target.GetObject(); }
    void ToNull() { _type = nullptr; }

    Ptr<Object> GetInstance() const { return _object; }
    Ptr<const Type> GetType() const { return _type; }
    Ref<Object> Construct(std::span<const Value> arguments) const;

private:
    template <class T, class... Parameters>
    void Bind(Kit::Detail::TypeList<Parameters...>) {
        _parameterCount = sizeof...(Parameters);
        _construct = [](const Value* arguments) {
            return [&]<size_t... I>(std::index_sequence<I...>) -> Ref<Object> {
                return Make<T>(Kit::Detail::ArgumentFrom<Parameters>(arguments[I])...);
            }(std::index_sequence_for<Parameters...>());
        };
    }

    Ref<Object> _object;
    const Type* _type = nullptr;
    size_t _parameterCount = 0;
    Ref<Object> (*_construct)(const Value* arguments) = nullptr;
};

/// What one class type yields, by the family that the caller asks for.
class InterfaceContainer {
public:
    template <class Family>
    InstanceContainer& TypeOf() {
        return _maps[&Kit::TypeOf<Family>()];
    }

    /// Maps the family to New, provided that it maps to Old.
    template <class Family, class Old, class New>
    void Override() {
        CheckMapping(Kit::TypeOf<Family>(), Kit::TypeOf<Old>());
        TypeOf<Family>().template To<New>();
    }

    Ptr<const InstanceContainer> GetInstance(const Type& key) const;
    Ptr<const Type> GetInstanceType(const Type& key) const;

private:
    void CheckMapping(const Type& family, const Type& expected) const;

    std::unordered_map<const Type*, InstanceContainer> _maps;
};

/// The one factory that turns a model into its view model, a view model into its view, and a service
/// interface into the shared instance. Keys are exact types: no lookup walks base classes.
///
///     registry.RegisterFor<PlaceholderModel>().TypeOf<Element>().To<Placeholder>();
///     Ref<Element> element = registry.GetInstance<Element>(model.RuntimeType(), model, parent);
class IoCContainer : public Object {
    PLAIN_OBJECT(IoCContainer, Object)

public:
    /// The process-wide registry; null until one is set.
    static Ptr<IoCContainer> GetGlobalInstance();
    /// Only the first call counts.
    static void SetGlobalInstance(IoCContainer& container);

    template <class T>
    InterfaceContainer& RegisterFor() {
        return _maps[&Kit::TypeOf<T>()];
    }

    /// The leaf of a service; refuses a type that has any entry.
    template <class T>
    InstanceContainer& RegisterInstanceFor() {
        CheckUnregistered(Kit::TypeOf<T>());
        return RegisterFor<T>().template TypeOf<T>();
    }

    template <class T>
    bool UnregisterFor() {
        return _maps.erase(&Kit::TypeOf<T>()) > 0;
    }

    template <class T>
    Ptr<InterfaceContainer> GetContainerFor() {
        return GetContainerFor(Kit::TypeOf<T>());
    }
    Ptr<InterfaceContainer> GetContainerFor(const Type& classType);

    /// The service registered as T, or null.
    template <class T>
    Ref<T> GetInstance() {
        return GetInstance<T>(Kit::TypeOf<T>());
    }

    /// The T that belongs to `classType`, or null when nothing is registered for the pair.
    template <class T, class... Args>
    Ref<T> GetInstance(const Type& classType, Args&&... arguments) {
        const Value values[] = {Value(arguments)..., Value()};
        const auto isOfFamily = [](const Object& object) { return Is<T>(object); };
        return Cast<T>(Resolve(classType, Kit::TypeOf<T>(), isOfFamily, std::span(values, sizeof...(Args))));
    }

    void ReleaseReferences() override { _maps.clear(); }

private:
    void CheckUnregistered(const Type& type) const;
    Ref<Object> Resolve(const Type& classType, const Type& family, bool (*isOfFamily)(const Object&),
                        std::span<const Value> arguments);

    std::unordered_map<const Type*, InterfaceContainer> _maps;
};

/// There is one kind of registry, and its operations are templates.
using IIoCContainer = IoCContainer;

} // namespace Zemra::Zarar::Core
