/*
 * Moves the lab between ordinary scenes and exploration scenes through the engine's
 * SceneCollection. Each action checks the kind of scene first and throws on a mismatch, then hands
 * the collection callbacks, one of which completes the action. HideExplorationScene relies on the
 * background scene and focused element id that the collection remembers; it goes back by an inner
 * ShowScene, or by ReturnTo when another exploration lies behind. Elements to focus are carried as
 * ids and looked up when they are needed.
 */
#include "viewmodels/actions/lab/SceneActions.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/analytics/TOLVStatistics.h"
#include "engine/managers/FocusManager.h"
#include "foundation/Exceptions.h"
#include "model/actions/SceneActionModels.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> ShowScene::SceneIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ShowScene::FocusedElementIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ShowScene::Describe(TypeBuilder<ShowScene>& type) {
    type.Property("SceneId", SceneIdProperty).Property("FocusedElementId", FocusedElementIdProperty);
}

void ShowScene::DoInvoke() {
    Action::DoInvoke();
    Collections::SceneCollection& scenes = *GetEngineRoot()->GetScenes();
    Scene& scene = scenes.FindScene(GetSceneId());
    // Compares exact runtime types, so a class derived from Scene is refused as well: an
    // ExplorationScene given here throws, and has to be shown by ShowExplorationScene.
    if (&scene.RuntimeType() != &TypeOf<Scene>()) {
        throw Exception("Scene \"{0}\" is \"{1}\". ShowScene can only be used to show a Scene.", scene.GetId(),
                        scene.RuntimeType().GetName());
    }
    // Complete is handed over twice, so the action ends by either of these callbacks; focusing has
    // a callback of its own.
    scenes.ShowScene(scene, {this, &ShowScene::Complete}, nullptr, {this, &ShowScene::CheckAndSetFocusedElement},
                     {this, &ShowScene::Complete});
    FocusOnArrival(*this, GetFocusedElementId());
}

// Looks the element up by its id at the time of the callback instead of keeping a pointer from
// DoInvoke. The scene change is logged whether or not there is an element to focus, and an id that
// yields no Element leaves the focus as it is.
void ShowScene::CheckAndSetFocusedElement() {
    Helpers::TOLVStatistics::LogSceneChange(*GetEngineRoot(), GetSceneId());
    if (const Ptr<Element> element = Cast<Element>(GetLookup()->Find(GetFocusedElementId()))) {
        element->Focus(true);
    }
}

// Named once the scene is asked for, so that a save taken on the way opens the resumed lab there with the element
// focused, as the lab that went on arrives; an element focused already, as in a scene shown already, is none to name.
void ShowScene::FocusOnArrival(Action& action, const std::string& elementId) {
    if (const Ptr<Element> element = Cast<Element>(action.GetLookup()->Find(elementId))) {
        action.GetEngineRoot()->GetFocusManager()->FocusOnArrival(element);
    }
}

const Property<std::string> ShowExplorationScene::SceneIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ShowExplorationScene::Describe(TypeBuilder<ShowExplorationScene>& type) {
    type.Property("SceneId", SceneIdProperty);
}

void ShowExplorationScene::DoInvoke() {
    Action::DoInvoke();
    Collections::SceneCollection& scenes = *GetEngineRoot()->GetScenes();
    Scene& scene = scenes.FindScene(GetSceneId());
    if (&scene.RuntimeType() != &TypeOf<ExplorationScene>()) {
        throw Exception("Scene \"{0}\" is not ExplorationScene.", scene.GetId());
    }
    // The place where ShowScene passes its focus step is null here: this action has no element to
    // focus, and does not log the scene change itself.
    scenes.ShowScene(scene, {this, &ShowExplorationScene::Complete}, nullptr, nullptr,
                     {this, &ShowExplorationScene::Complete});
}

void HideExplorationScene::DoInvoke() {
    Action::DoInvoke();
    const Collections::SceneCollection& scenes = *GetEngineRoot()->GetScenes();
    if (!Is<ExplorationScene>(scenes.GetCurrentScene())) {
        throw Exception("Current Scene is not Exploration Scene!");
    }
    // Both ways back need a background scene, and the second dereferences it for its id, so its
    // absence has to be caught before either is taken.
    if (!scenes.GetBackgroundScene()) {
        throw Exception("Cannot hide ExplorationScene because background Scene is null. This shouldn't happen, please "
                        "contact platform!");
    }
    if (const Ptr<Scene> background = scenes.GetBackgroundScene(); Is<ExplorationScene>(background)) {
        // One exploration opened from another: back to that one, with what lay behind it again behind it.
        // The element focused there when the learner left it is focused again, as behind a room.
        _focusedElementId = scenes.GetBackgroundFocusedElementId();
        // Take a room R, exploration A opened from R, and B opened from A. Hiding B finds A as the
        // background and comes through here, after which R lies behind A again. Hiding A then
        // finds R, which is no exploration, and goes on to the inner ShowScene below.
        GetEngineRoot()->GetScenes()->ReturnTo(*background, {this, &HideExplorationScene::OnExplorationShown},
                                               {this, &HideExplorationScene::FocusElementLeft},
                                               {this, &HideExplorationScene::Complete});
        ShowScene::FocusOnArrival(*this, _focusedElementId);
        return;
    }
    // Held in a member so that the inner action outlives this call and can still report its end.
    _showBackground = Make<ShowScene>(*Make<Model::Actions::ShowSceneModel>(), this);
    _showBackground->SetSceneId(scenes.GetBackgroundScene()->GetId());
    _showBackground->SetFocusedElementId(scenes.GetBackgroundFocusedElementId());
    // Set before Invoke, or an inner action that completed within that call would leave this one
    // running.
    _showBackground->Completed = {this, &HideExplorationScene::Complete};
    _showBackground->Invoke();
}

void HideExplorationScene::FocusElementLeft() {
    if (const Ptr<Element> element = Cast<Element>(GetLookup()->Find(_focusedElementId))) {
        element->Focus(true);
    }
}

void HideExplorationScene::OnExplorationShown(Ptr<Scene> scene) {
    // The background is restored before Complete, so that whatever the completion sets off, such
    // as another HideExplorationScene, already finds the right scene behind this one.
    GetEngineRoot()->GetScenes()->RestoreBackgroundOf(*scene);
    Complete();
}

} // namespace Zemra::Zarar::ViewModels::Actions
