#pragma once

#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Text.h"

/// Finding, copying and switching components. Searches among children pass over inactive objects.
namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using TransformList = std::vector<Ptr<Kelvo::Transform>>;

/// Whether the transform is one of those listed or lies below one.
bool IsWithinAny(const Kelvo::Transform& transform, const TransformList& subtrees);
/// Adds a component of the same class to `destination`, with the authored fields of `source`.
Kelvo::Component& CopyComponent(const Kelvo::Component& source, Kelvo::GameObject& destination);

template <class T>
T& AddComponentIfMissing(Kelvo::GameObject& object) {
    return object.GetOrAddComponent<T>();
}

/// `Node` is a game object or a transform.
template <class T, class Node>
bool HasComponent(const Node& node) {
    return static_cast<bool>(node.template GetComponent<T>());
}

template <class T>
void RemoveComponent(Kelvo::GameObject& object, bool destroyImmediately = false) {
    if (const Ptr<T> component = object.GetComponent<T>()) {
        destroyImmediately ? component->DestroyImmediate() : component->Destroy();
    }
}

/// From the object itself upwards, active or not.
template <class T, class Node>
Ptr<T> GetComponentInParents(const Node& node) {
    return node.template GetComponentInParent<T>(true);
}

/// One for each level that has any, nearest first.
template <class T>
std::vector<Ptr<T>> GetComponentsInParents(const Kelvo::GameObject& object) {
    std::vector<Ptr<T>> components;
    for (Ptr<Kelvo::Transform> level = &object.GetTransform(); level; level = level->GetParent()) {
        if (const Ptr<T> component = level->GetComponent<T>()) {
            components.push_back(component);
        }
    }
    return components;
}

/// The first one in the whole tree that the object belongs to.
template <class T>
Ptr<T> GetComponentWithSameParent(const Kelvo::GameObject& object) {
    return object.GetTransform().GetRoot().GetComponentInChildren<T>();
}

template <class T>
Ptr<T> GetComponentRecursively(const Kelvo::GameObject& object, std::string_view name) {
    const Ptr<Kelvo::GameObject> child = FindChildRecursively(object, name, true, false, true);
    return child ? child->GetComponent<T>() : nullptr;
}

template <class T>
std::vector<Ptr<T>> GetComponentsInChildren(const Kelvo::GameObject& object, std::string_view excludedName) {
    auto components = object.GetComponentsInChildren<T>();
    std::erase_if(components, [&](Ptr<T> found) { return Text::EqualsIgnoreCase(found->GetName(), excludedName); });
    return components;
}

/// Leaves out the excepted transforms and all below them.
template <class T>
std::vector<Ptr<T>> GetComponentsInChildren(const Kelvo::GameObject& object, const TransformList& excepted) {
    auto components = object.GetComponentsInChildren<T>();
    std::erase_if(components, [&](Ptr<T> found) { return IsWithinAny(found->GetTransform(), excepted); });
    return components;
}

/// Inactive children count too.
template <class T>
std::vector<Ptr<T>> GetComponentsInDirectChildren(const Kelvo::Transform& transform) {
    std::vector<Ptr<T>> components;
    for (const Ptr<Kelvo::Transform> child : transform.GetChildren()) {
        if (const Ptr<T> component = child->GetComponent<T>()) {
            components.push_back(component);
        }
    }
    return components;
}

template <class T>
T& CopyTo(const T& component, Kelvo::GameObject& destination) {
    return *Cast<T>(CopyComponent(component, destination));
}

/// Replaces the `T` of each destination by copies of those of the source.
template <class T>
void CopyComponents(const Kelvo::GameObject& source, bool autoCreateIfMissing,
                    const std::vector<Ptr<Kelvo::GameObject>>& destinations) {
    for (const Ptr<Kelvo::GameObject> destination : destinations) {
        for (const Ptr<T> replaced : destination->GetComponents<T>()) {
            replaced->Destroy();
        }
    }
    const auto originals = source.GetComponents<T>();
    for (const Ptr<T> original : originals) {
        for (const Ptr<Kelvo::GameObject> destination : destinations) {
            CopyTo(*original, *destination);
        }
    }
    if (originals.empty() && autoCreateIfMissing) {
        for (const Ptr<Kelvo::GameObject> destination : destinations) {
            destination->AddComponent(TypeOf<T>());
        }
    }
}

template <class T>
void SetEnabledAllComponents(const Kelvo::GameObject& object, bool isEnabled) {
    for (const Ptr<T> component : object.GetComponents<T>()) {
        component->SetEnabled(isEnabled);
    }
}

template <class T>
void SetBehavioursRecursively(const Kelvo::GameObject& object, const TransformList& excepted, bool isEnabled) {
    for (const Ptr<T> component : GetComponentsInChildren<T>(object, excepted)) {
        component->SetEnabled(isEnabled);
    }
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
