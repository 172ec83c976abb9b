/*
 * Tests a transform against a list of subtrees, and rebuilds a component on another object by
 * walking its type's members.
 */
#include "foundation/scene/ComponentExtensions.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using namespace Kelvo;

bool IsWithinAny(const Transform& transform, const TransformList& subtrees) {
    return std::ranges::any_of(subtrees, [&](Ptr<Transform> root) { return root && transform.IsChildOf(*root); });
}

Component& CopyComponent(const Component& source, GameObject& destination) {
    const Type& type = source.RuntimeType();
    Component& copy = destination.AddComponent(type);
    for (const Member* member : type.GetMembers()) {
        // Whatever is not a writable field is passed over and stays as `AddComponent` left it.
        if (member->Kind == MemberKind::Field && member->CanWrite()) {
            member->Set(copy, member->Get(source));
        }
    }
    return copy;
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
