/*
 * Script steps that put an element into keyboard navigation or take it out. DoInvoke runs the path
 * both steps share: EditList turns the id into a Viewable through the engine's lookup and passes
 * it, with the list registered through SetInstance, to the subclass's Apply. The subclasses supply
 * just that edit and the texts of the log entries.
 */
#include "viewmodels/actions/lab/NavigatableActions.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/InteractionActionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

struct ManualNavigatables {
    Weak<IManualNavigatables> Instance;
};

} // namespace

void IManualNavigatables::SetInstance(Ptr<IManualNavigatables> instance) {
    Global<ManualNavigatables>().Instance = instance;
}

const Property<std::string> NavigatableAction::NavigatableIdProperty{{.Default = "", .Flags = Flag::EditorChangeable}};

void NavigatableAction::Describe(TypeBuilder<NavigatableAction>& type) {
    type.Property("NavigatableId", NavigatableIdProperty);
}

void NavigatableAction::DoInvoke() {
    Action::DoInvoke();
    if (GetEngineRoot()->GetSetup()->IsAccessibilityMode()) {
        EditList();
    }
    // Stands outside the check, so that the step also ends when accessibility mode is off or the
    // id was wrong.
    Complete();
}

void NavigatableAction::EditList() const {
    const std::string id = GetNavigatableId();
    if (id.empty()) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt, std::string(GetMissingIdWarning()));
        return;
    }
    // An object that is found but is no Viewable counts as unknown too, and is logged as such.
    const Ptr<Viewable> navigatable = Cast<Viewable>(GetEngineRoot()->GetLookup()->Find(id));
    if (!navigatable) {
        DebugHelper::LogError(LogCategory::ContentOrArt, GetUnknownIdError(id));
    } else if (const Ptr<IManualNavigatables> list = Global<ManualNavigatables>().Instance) {
        Apply(*list, *navigatable);
    }
}

Ref<AddNavigatable> AddNavigatable::Create(Ptr<IViewModel> parent) {
    return Make<AddNavigatable>(*Make<Model::Actions::AddNavigatableModel>(), parent);
}

Ref<RemoveNavigatable> RemoveNavigatable::Create(Ptr<IViewModel> parent) {
    return Make<RemoveNavigatable>(*Make<Model::Actions::RemoveNavigatableModel>(), parent);
}

} // namespace Zemra::Zarar::ViewModels::Actions
