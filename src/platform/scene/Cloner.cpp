/*
 * Copies a tree in two passes. `CopyTree` first builds the objects and components of the copy and
 * notes in `_copies` which original each stands for; only then does `CopyFields` fill the
 * components, with `Remap` turning each value. The order matters because a field may refer to an
 * object further down the tree, whose twin must exist by then.
 */
#include "platform/scene/Cloner.h"

#include "platform/scene/AuthoredData.h"
#include "platform/scene/Transform.h"

namespace Kelvo {

Ref<GameObject> Cloner::Clone(const GameObject& original) {
    const Ref<GameObject> copy = GameObject::CreateTemplate(original.GetName());
    CopyTree(original, *copy);
    for (auto& [originalComponent, copiedComponent] : _components) {
        CopyFields(originalComponent, copiedComponent);
    }
    return copy;
}

void Cloner::CopyTree(const GameObject& original, GameObject& copy) {
    _copies[&original] = copy;
    copy.SetTag(original.GetTag());
    copy.SetLayer(original.GetLayer());
    copy.SetStatic(original.IsStatic());
    copy.SetActive(original.IsActiveSelf());
    for (const Ref<Component>& component : original.GetAllComponents()) {
        if (component->IsCopied()) {
            // A new object already has its transform, so that one is filled instead of adding
            // another.
            Component& twin =
                Is<Transform>(component) ? copy.GetTransform() : copy.AddComponent(component->RuntimeType());
            _copies[component.Get()] = twin;
            _components.emplace_back(component, twin);
        }
    }
    for (Ptr<Transform> child : original.GetTransform().GetChildren()) {
        CopyTree(child->GetGameObject(), GameObject::Create(child->GetName(), copy.GetTransform()));
    }
}

void Cloner::CopyFields(const Value& original, Value& copy) {
    for (const Member* member : original.GetType()->GetMembers()) {
        if (member->Kind == MemberKind::Field && member->CanWrite()) {
            member->SetIn(copy, Remap(member->Get(original)));
        }
    }
}

Value Cloner::Remap(const Value& value) {
    Value copy = value;
    if (value.GetKind() == ValueKind::Struct) {
        CopyFields(value, copy);
    } else if (const auto known = _copies.find(value.GetObject().Get()); known != _copies.end()) {
        copy = known->second;
    } else if (const Ptr<ListBase> list = Cast<ListBase>(value)) {
        copy = list->RuntimeType().Create();
        for (const Value& item : list->GetValues()) {
            copy.As<ListBase&>().AddValue(Remap(item));
        }
    } else if (const Ptr<AuthoredData> data = Cast<AuthoredData>(value)) {
        // The copy is noted before its fields are copied, so data that refers back to itself does
        // not recurse forever, and two fields that share one piece of data share one copy.
        copy = _copies[data.Get()] = data->RuntimeType().Create();
        CopyFields(value, copy);
    }
    return copy;
}

} // namespace Kelvo
