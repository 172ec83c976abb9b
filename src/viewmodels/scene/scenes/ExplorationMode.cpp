/*
 * Follows the engine's current scene to tell whether the learner is exploring, and records the
 * exploration scenes they leave. `Init` fills the history from the model and then subscribes to
 * it, so that each later change is written back. The two commands lead to `Hide`, which starts an
 * action that closes the exploration, and to `ToggleBackground`, which acts on the exploration
 * scene seen last.
 */
#include "viewmodels/scene/scenes/ExplorationMode.h"

#include "engine/IEngine.h"
#include "foundation/scheduling/Command.h"
#include "model/EngineModel.h"
#include "model/actions/SceneActionModels.h"
#include "viewmodels/actions/lab/SceneActions.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels {

// Follows from the current scene, hence write-protected: `OnCurrentSceneChanged` sets it through
// `SetProtected`.
const Property<bool> ExplorationMode::IsExploringProperty{{.Flags = Flag::WriteProtected}};
const Property<Ref<Collections::ExplorationHistory>> ExplorationMode::ExplorationHistoryProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};

void ExplorationMode::Describe(TypeBuilder<ExplorationMode>& type) {
    type.Property("IsExploring", IsExploringProperty)
        .Property("ExplorationHistory", ExplorationHistoryProperty)
        .Member("HideCommand", &ExplorationMode::GetHideCommand)
        .Member("ToggleBackgroundCommand", &ExplorationMode::GetToggleBackgroundCommand)
        .Method("Hide", &ExplorationMode::Hide)
        .Method("ToggleBackground", &ExplorationMode::ToggleBackground);
}

Ref<ExplorationMode> ExplorationMode::Create(IViewModel& parent) {
    return Make<ExplorationMode>(*Make<Model::ExplorationModeModel>(), parent);
}

void ExplorationMode::Init(Model::ExplorationModeModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    const auto history = Make<Collections::ExplorationHistory>();
    if (model.ExplorationHistory) {
        // Filled before the handler is attached, so loading does not write the same ids straight
        // back into the model.
        history->ReplaceValues(model.ExplorationHistory->GetValues());
    }
    // Set before the subscription below, because `WriteHistoryIntoModel` reads the history through
    // this property.
    Set(ExplorationHistoryProperty, history);
    history->Changed += {this, &ExplorationMode::WriteHistoryIntoModel};

    _hideCommand = Core::Command::Create({this, &ExplorationMode::Hide});
    _toggleBackgroundCommand = Core::Command::Create({this, &ExplorationMode::ToggleBackground});
    GetEngineRoot()->GetScenes()->AddHandler(Collections::SceneCollection::CurrentSceneProperty,
                                             {this, &ExplorationMode::OnCurrentSceneChanged});
}

// With two earlier actions, one finished and one running, the finished one is destroyed, the
// running one is kept and the new one joins it, which leaves two in the list.
void ExplorationMode::Hide() {
    // Each action is kept for as long as it may be running, which is until a later call finds it finished.
    for (const Ref<Actions::HideExplorationScene>& earlier : std::exchange(_hideActions, {})) {
        if (earlier->IsRunning()) {
            _hideActions.push_back(earlier);
        } else {
            earlier->Destroy();
        }
    }
    const auto action = Make<Actions::HideExplorationScene>(*Make<Model::Actions::HideExplorationSceneModel>(), this);
    // Stored before it is invoked, so that a reference is held from the start of its run.
    _hideActions.push_back(action);
    action->Invoke();
}

void ExplorationMode::ToggleBackground() {
    // The reference is weak and is not reset on leaving the scene, so it can be null before the
    // first exploration or once the scene is gone.
    if (_currentExplorationScene) {
        _currentExplorationScene->ToggleBackground();
    }
}

// Going from exploration scene A to ordinary scene B records A. Going from A straight to another
// exploration scene records nothing, since only the first branch runs.
void ExplorationMode::OnCurrentSceneChanged(Ptr<Scene> oldScene, Ptr<Scene> newScene) {
    const Ptr<ExplorationScene> explored = Cast<ExplorationScene>(newScene);
    SetProtected(IsExploringProperty, static_cast<bool>(explored));
    if (explored) {
        _currentExplorationScene = explored;
    } else if (Is<ExplorationScene>(oldScene)) {
        GetExplorationHistory()->Add(oldScene->GetId());
    }
}

// Builds a new list each time instead of patching the old one, so the model matches the collection
// in content and order after any kind of change.
void ExplorationMode::WriteHistoryIntoModel() {
    const auto ids = Make<List<std::string>>();
    for (const std::string& id : *GetExplorationHistory()) {
        ids->Add(id);
    }
    GetModel<Model::ExplorationModeModel>().ExplorationHistory = ids;
}

} // namespace Zemra::Zarar::ViewModels
