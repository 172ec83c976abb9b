/*
 * Finds objects through two tables, first by class type and then by family, ending at a leaf that
 * holds a ready instance or a class to construct. A missing entry gives null, while a failed
 * construction throws with its cause attached.
 */
#include "core/IoCContainer.h"

namespace Zemra::Zarar::Core {
namespace {

struct GlobalRegistry {
    Ref<IoCContainer> Instance;
};

std::string ListTypesOf(std::span<const Value> arguments) {
    std::string text;
    for (const Value& argument : arguments) {
        text += (text.empty() ? "" : ", ") + (argument.IsNull() ? "null" : argument.GetType()->GetName());
    }
    return text;
}

} // namespace

Ref<Object> InstanceContainer::Construct(std::span<const Value> arguments) const {
    // The constructing function reads its arguments by position from a bare pointer, so the count
    // has to match before the call.
    if (arguments.size() != _parameterCount) {
        throw ArgumentException("{0} cannot be constructed from ({1}).", GetType()->GetName(), ListTypesOf(arguments));
    }
    return _construct(arguments.data());
}

Ptr<const InstanceContainer> InterfaceContainer::GetInstance(const Type& key) const {
    const auto found = _maps.find(&key);
    return found == _maps.end() ? nullptr : &found->second;
}

Ptr<const Type> InterfaceContainer::GetInstanceType(const Type& key) const {
    const Ptr<const InstanceContainer> leaf = GetInstance(key);
    return leaf ? leaf->GetType() : nullptr;
}

// Tells a family without a leaf from one that maps to another class than expected.
void InterfaceContainer::CheckMapping(const Type& family, const Type& expected) const {
    if (!GetInstance(family)) {
        throw InterfaceInjectionException("There is no mapping for type {0}", family.GetFullName());
    }
    if (GetInstanceType(family) != &expected) {
        throw InterfaceInjectionException("Container {0} have no mapping to {1}", family.GetFullName(),
                                          expected.GetFullName());
    }
}

Ptr<IoCContainer> IoCContainer::GetGlobalInstance() {
    return Global<GlobalRegistry>().Instance;
}

// A later call is ignored without an error, so the first registry stays.
void IoCContainer::SetGlobalInstance(IoCContainer& container) {
    if (!GetGlobalInstance()) {
        Global<GlobalRegistry>().Instance = container;
    }
}

Ptr<InterfaceContainer> IoCContainer::GetContainerFor(const Type& classType) {
    const auto found = _maps.find(&classType);
    return found == _maps.end() ? nullptr : &found->second;
}

void IoCContainer::CheckUnregistered(const Type& type) const {
    // An entry under another family counts as well.
    if (_maps.contains(&type)) {
        throw InterfaceInjectionException("Attempt to register type [{0}] instance twice.", type.GetName());
    }
}

Ref<Object> IoCContainer::Resolve(const Type& classType, const Type& family, bool (*isOfFamily)(const Object&),
                                  std::span<const Value> arguments) {
    const Ptr<InterfaceContainer> container = GetContainerFor(classType);
    const Ptr<const InstanceContainer> leaf = container ? container->GetInstance(family) : nullptr;
    // A ready instance is returned as it is and the arguments go unused; a leaf with neither
    // instance nor class gives null.
    if (!leaf || leaf->GetInstance() || !leaf->GetType()) {
        return leaf ? leaf->GetInstance() : nullptr;
    }
    try {
        Ref<Object> object = leaf->Construct(arguments);
        // To accepts a class of another family, so the mismatch shows only here. This exception is
        // caught below as well, and becomes the cause of the outer one.
        if (!isOfFamily(*object)) {
            throw InterfaceInjectionException("Failed to create an Instance for {0} with parameters: {1}",
                                              family.GetFullName(), ListTypesOf(arguments));
        }
        return object;
    } catch (const std::exception&) {
        throw InterfaceInjectionException("Cannot get instance of [" + family.GetName() + "].",
                                          std::current_exception());
    }
}

} // namespace Zemra::Zarar::Core
