#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class GameObject;
class Transform;

/// The file that an object was read from, such as "Beaker.gltf of the bundle Beaker", so that a message about its
/// parts names what the author exported rather than the name the lab gave the object. A copy comes from where its
/// original came from.
namespace ObjectOrigin {

void Note(const GameObject& object, std::string origin);
/// From the object to its copy.
void Pass(const GameObject& original, const GameObject& copy);
/// The origin of the object, or of the nearest of its parents that has one; empty where none has.
std::string Find(const Transform& transform);

} // namespace ObjectOrigin
} // namespace Kelvo
