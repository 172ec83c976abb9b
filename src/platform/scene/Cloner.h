#pragma once

#include "platform/scene/GameObject.h"

namespace Kelvo {

/// Copies a tree of game objects through the fields that their components describe. References into the tree
/// are turned to the copy, lists and `AuthoredData` are copied, and all other objects are shared.
class Cloner {
public:
    /// The copy is a template.
    Ref<GameObject> Clone(const GameObject& original);

private:
    void CopyTree(const GameObject& original, GameObject& copy);
    void CopyFields(const Value& original, Value& copy);
    Value Remap(const Value& value);

    std::unordered_map<const Object*, Ref<Object>> _copies;
    std::vector<std::pair<Value, Value>> _components;
};

} // namespace Kelvo
