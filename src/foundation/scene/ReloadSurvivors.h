#pragma once

namespace Kelvo {
class GameObject;
}

/// The scene objects that an engine reload leaves alone. An entry does not cover the object's children.
namespace Zemra::Zarar::ReloadSurvivors {

/// Both tell whether they changed the set.
bool Add(Kelvo::GameObject& object);
bool Remove(const Kelvo::GameObject& object);
bool Contains(const Kelvo::GameObject& object);

} // namespace Zemra::Zarar::ReloadSurvivors
