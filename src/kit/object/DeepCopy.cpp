/*
 * Clones an object graph depth first: each object is copied shallowly, then the children its copy
 * still shares with the original are replaced by copies made the same way. One map serves the
 * whole recursion.
 */
#include "kit/object/DeepCopy.h"

#include "kit/collections/List.h"
#include "kit/object/OnDemand.h"

#include <unordered_map>

namespace Kit {
namespace {

/// Makes a shallow copy, then points it at the copies of its children.
class GraphCopier {
public:
    Object& CopyOf(const Object& original) {
        // The recursion below adds entries while this reference is in use; a rehash of an
        // unordered_map leaves its elements in place.
        Ref<Object>& copy = _copiesBySerial[original.GetSerial()];
        if (!copy) {
            {
                // A part that the original has not made yet stays unmade in the copy, which makes its own.
                const OnDemandPeek peek;
                copy = original.RuntimeType().Copy(original);
            }
            // The map holds the copy by now, so a cycle back to the original ends here.
            CopyItems(*copy);
            CopyFields(*copy);
        }
        return *copy;
    }

private:
    void CopyItems(Object& owner) {
        const Ptr<ListBase> list = Cast<ListBase>(owner);
        for (int i = 0; list && i < list->GetCount(); ++i) {
            if (const Ptr<Object> item = list->GetValues()[i].GetObject()) {
                list->SetValueAt(i, CopyOf(*item));
            }
        }
    }

    void CopyFields(Object& owner) {
        for (const Member* member : owner.RuntimeType().GetMembers()) {
            // Weak or unwritable members keep what the shallow copy gave them.
            const bool ownsObject = member->Kind == MemberKind::Field && member->ValueType->IsObjectType() &&
                                    !member->IsWeak && member->CanWrite();
            if (!ownsObject || owner.RuntimeType().FindMember(member->Name) != member) {
                continue;
            }
            Value value;
            {
                const OnDemandPeek peek;
                value = member->GetUnchecked(owner);
            }
            if (const Ptr<Object> child = value.GetObject()) {
                member->Set(owner, CopyOf(*child));
            }
        }
    }

    std::unordered_map<uint64_t, Ref<Object>> _copiesBySerial;
};

} // namespace

Ref<Object> DeepCopy(const Object& original) {
    // The returned Ref takes its share before the temporary copier and its map are destroyed.
    return GraphCopier().CopyOf(original);
}

} // namespace Kit
