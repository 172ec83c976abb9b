/*
 * Connects an action to its state machine: its events, owner object and variables are all reached
 * through `_machine`.
 */
#include "platform/statemachine/FsmAction.h"

#include "platform/statemachine/StateMachine.h"

namespace Kelvo {

void FsmAction::Describe(TypeBuilder<FsmAction>& type) {
    type.Field("Enabled", &FsmAction::IsEnabled);
}

void FsmAction::Reset() {
    const Ref<Object> fresh = RuntimeType().Create();
    for (const Member* member : RuntimeType().GetMembers()) {
        // Only described fields are copied, so the link to the machine and the entry flags stay.
        if (member->Kind == MemberKind::Field) {
            member->Set(*this, member->Get(fresh));
        }
    }
}

void FsmAction::SendEvent(std::string_view name) {
    // Finishing does not close this gate, so an action can finish and then still send its event.
    if (_machine && _hasEntered) {
        _machine->SendEvent(name);
    }
}

GameObject& FsmAction::GetOwner() const {
    return _machine->GetGameObject();
}

Ptr<GameObject> FsmAction::GetTarget(const FsmOwnerDefault& target) const {
    return target.IsNone() ? &GetOwner() : Read(target).Get();
}

FsmVariables& FsmAction::GetVariables() const {
    return _machine->Variables;
}

} // namespace Kelvo
