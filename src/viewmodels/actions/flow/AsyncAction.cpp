#include "viewmodels/actions/flow/AsyncAction.h"

#include "engine/IEngine.h"
#include "model/actions/ActionModel.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/IAsyncManager.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> AsyncAction::ParameterProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void AsyncAction::Describe(TypeBuilder<AsyncAction>& type) {
    type.Property("Parameter", ParameterProperty);
}

void AsyncAction::Init(Model::Actions::AsyncActionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SetContainsAsyncAction(true);
}

void AsyncAction::Update(double deltaTime) {
    try {
        if (std::exchange(_isEndDueOnResume, false)) {
            Complete();
            return;
        }
        InternalUpdate(deltaTime);
    } catch (const std::exception&) {
        Fail(std::current_exception());
    }
}

void AsyncAction::Activate() {
    Super::Activate();
    if (const auto conditions = GetConditions()) {
        conditions->Activate();
    }
    if (!IsRunning()) {
        return;
    }
    // One whose end can no longer come ends at the resumed lab's first step, as it ended in the lab that went on: the
    // lab saved again as it opens still has it running, and whoever waits for its end hears it once.
    CountRestoredInvocation();
    GetAsyncManager().Add(*this);
    _isEndDueOnResume = !TryResume();
}

void AsyncAction::Deactivate() {
    // The end that a resume left due belongs to the run that the save broke into: a run after this one is a new one.
    _isEndDueOnResume = false;
    Super::Deactivate();
    if (const auto conditions = GetConditions(); conditions && conditions->IsActive()) {
        conditions->Deactivate();
    }
}

void AsyncAction::Complete() {
    _isEndDueOnResume = false;
    GetAsyncManager().Remove(*this);
    Super::Complete();
}

void AsyncAction::DoInvoke() {
    _isEndDueOnResume = false;
    Super::DoInvoke();
    GetAsyncManager().Add(*this);
    // A replay that has run out of patience forced the action: let it end now if it can.
    if (IsTimeout()) {
        Update(0);
    }
}

void AsyncAction::CheckIsRunning() const {
    if (!IsRunning()) {
        throw PlatformException("Updating AsyncAction that is not running.");
    }
}

Interfaces::IAsyncManager& AsyncAction::GetAsyncManager() const {
    return *GetEngineRoot()->GetAsyncManager();
}

const Property<Weak<Element>> ElementWaitAction::TargetElementProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal | Flag::Reference}};

void ElementWaitAction::Describe(TypeBuilder<ElementWaitAction>& type) {
    type.Property("TargetElement", TargetElementProperty);
}

void ElementWaitAction::Init(Model::Actions::ElementWaitActionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void ElementWaitAction::OnLoad() {
    Super::OnLoad();
    if (NeedTargetElement()) {
        BindUnlessAuthored(*this, TargetElementProperty);
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
