/*
 * Registers which members of the scene models are read and written, under which names, and at
 * which values they are left out, and reports the models nested in them. The child methods append
 * to what the base class returns. Two steps depend on the content: a save skips explored elements
 * when there are none, and the scene list is written through a filter that drops loading screens.
 * The collection holds the way back out of nested explorations, while the older attributes for it
 * on each exploration are still described.
 */
#include "model/scene/SceneModels.h"

#include "model/Annotations.h"

#include <algorithm>

namespace Zemra::Zarar::Model {

// Assigned in the body because the member is inherited, and an initializer list can name only
// members of its own class.
SceneModel::SceneModel() {
    IsFocusable = DefaultIsFocusable;
}

// Repeats the constructor's assignment, so any text put there in between is overwritten: after
// "false" was read, the member is "true" again. It therefore has to run after the attributes are
// read.
void SceneModel::PostConstructor() {
    IsFocusable = DefaultIsFocusable;
}

void SceneModel::Describe(TypeBuilder<SceneModel>& type) {
    DescribeElement(type, "A room of the lab, loaded from its bundle.");
    type.Attribute("AssetPath", &SceneModel::AssetPath)
        .With(DescriptionAttribute{"The bundle of the scene, as the manifest names it."});
    type.Attribute("BuilderFocusedElement", &SceneModel::BuilderFocusedElement)
        .With(DescriptionAttribute{"Kept by the authoring tool: the element focused in this scene.", "Bench"});
    type.Attribute("IsStartupScene", &SceneModel::IsStartupScene)
        .OmittedAt("false")
        .With(DescriptionAttribute{"Kept by the authoring tool, which keeps it on one scene and writes that scene's "
                                   "`Id` into the `CurrentSceneId` of `Scenes`; the player starts where "
                                   "`CurrentSceneId` says and does not read this."});
    // A scene starts focusable, so leaving out "false" would make it focusable again on resume.
    type.Attribute("IsFocusable", &SceneModel::IsFocusable)
        .With(DescriptionAttribute{"A scene is always focusable, whatever is written; `false` only hides the position "
                                   "marker that the scene shows while the learner looks closely at one of its "
                                   "elements."});
}

ExplorationSceneModel::ExplorationSceneModel() = default;

void ExplorationSceneModel::Describe(TypeBuilder<ExplorationSceneModel>& type) {
    DescribeElement(
        type, "A scene over the lab in which the learner moves, turns and scales an object before a plain backdrop.");
    type.XmlRoot("ExplorationScene");
    // Infinity marks a position that was not set, which leaves 0, 0, 0 free as a real place: a
    // RootPosition at the origin differs from the default and is written, while an untouched one
    // is left out.
    type.Attribute("RootPosition", &ExplorationSceneModel::RootPosition)
        .OmittedAt(DefaultPosition)
        .With(DescriptionAttribute{"Where the explored object stands, as x, y and z; `Infinity` keeps its place."});
    type.Attribute("RootRotation", &ExplorationSceneModel::RootRotation)
        .OmittedAt(DefaultRotation)
        .With(DescriptionAttribute{"The turn of the explored object, as x, y and z in degrees."});
    type.Attribute("RootScale", &ExplorationSceneModel::RootScale)
        .OmittedAt(DefaultScale)
        .With(DescriptionAttribute{"How many times its size the explored object is shown."});
    type.Attribute("Background", &ExplorationSceneModel::Background)
        .With(DescriptionAttribute{"`Light` or `Dark` backdrop behind the explored object."});
    type.Attribute("MovePreset", &ExplorationSceneModel::MovePreset)
        .OmittedAt(DefaultMovePreset)
        .With(DescriptionAttribute{"The plane in which the learner moves the explored object."});
    type.Attribute("RotatePreset", &ExplorationSceneModel::RotatePreset)
        .OmittedAt(DefaultRotatePreset)
        .With(DescriptionAttribute{"The axes about which the learner may turn the explored object."});
    type.Element("ExploredElements", &ExplorationSceneModel::ExploredElements)
        .WrittenIf(&ExplorationSceneModel::ShouldSerializeExploredElements)
        .With(DescriptionAttribute{"The elements that the learner explores in the scene."});
    type.Attribute("OrientationCubeId", &ExplorationSceneModel::OrientationCubeId)
        .OmittedAt(DefaultOrientationCubeId)
        .With(DescriptionAttribute{"The `Id` of the element that shows the cube of the object's orientation.",
                                   "OrientationCube"});
    type.Attribute("GUIElementId", &ExplorationSceneModel::GUIElementId)
        .OmittedAt(DefaultGUIElementId)
        .With(DescriptionAttribute{"The `Id` of the GUI shown with the scene.", "ExplorationPanel"});
    // This attribute and the next stay described so that older saves can still be read; without
    // them the way back stored in such a save would be lost.
    type.Attribute("BackgroundSceneId", &ExplorationSceneModel::BackgroundSceneId)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Read from saves of earlier versions, which kept here the scene that leaving this exploration leads "
            "back to while another exploration opened from it covers it; a save now keeps the whole way back in the "
            "`WayBack` of `Scenes`.",
            "Lab"});
    type.Attribute("BackgroundFocusedElementId", &ExplorationSceneModel::BackgroundFocusedElementId)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Read from saves of earlier versions: the element of that scene that the learner finds focused again on "
            "the way back.",
            "Bench"});
}

// Starts from the inherited children, so that a walk over the models reaches those as well as the
// explored elements.
ChildModels ExplorationSceneModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), ExploredElements);
}

// False only when a save is running and the list is null or empty. Outside a save the first test
// already gives true and the list is not looked at; in a save, zero elements give false and one
// gives true. ExploredElements itself must be set by then, as its initializer in the header does.
bool ExplorationSceneModel::ShouldSerializeExploredElements() const {
    return !IsSaving() || !IsNullOrEmpty(ExploredElements->List);
}

void WayBackStepModel::Describe(TypeBuilder<WayBackStepModel>& type) {
    DescribeElement(type, "Kept by a save: a scene that leaving the explorations leads back to.");
    type.Attribute("SceneId", &WayBackStepModel::SceneId).With(DescriptionAttribute{"The `Id` of the scene.", "Lab"});
    type.Attribute("FocusedElementId", &WayBackStepModel::FocusedElementId)
        .OmittedAt("")
        .With(DescriptionAttribute{"The element that was focused there when the learner left it, and is focused again "
                                   "on the way back.",
                                   "Bench"});
}

SceneCollectionModel::SceneCollectionModel() = default;

void SceneCollectionModel::Describe(TypeBuilder<SceneCollectionModel>& type) {
    DescribeElement(type, "The lab's scenes, of which one is shown at a time.");
    // One list takes both element names, as ExplorationSceneModel derives from SceneModel. What is
    // written comes from GetListSerialized, so it can differ from List.
    type.Repeated("List", &SceneCollectionModel::List)
        .Item<SceneModel>("Scene")
        .Item<ExplorationSceneModel>("ExplorationScene")
        .WrittenAs(&SceneCollectionModel::GetListSerialized);
    type.Attribute("CurrentSceneId", &SceneCollectionModel::CurrentSceneId)
        .With(DescriptionAttribute{"The `Id` of the scene that the learner is in, and so starts in; without it the "
                                   "lab starts in the first scene. A save keeps it.",
                                   "Lab"});
    type.Attribute("BackgroundSceneId", &SceneCollectionModel::BackgroundSceneId)
        .With(DescriptionAttribute{
            "Kept by a save: the scene behind the exploration scene that the learner is in, which leaving it "
            "leads back to.",
            "Lab"});
    type.Attribute("BackgroundFocusedElementId", &SceneCollectionModel::BackgroundFocusedElementId)
        .With(
            DescriptionAttribute{"Kept by a save: the element focused in that scene, which is focused again on the way "
                                 "back.",
                                 "Bench"});
    // Example: from the room Lab the learner opens the exploration Lens, and from Lens the
    // exploration Slide. While in Slide the steps are Lab, then Lens, and BackgroundSceneId names
    // Lens; leaving Slide leads to Lens, and leaving that leads to Lab.
    type.List("WayBack", &SceneCollectionModel::WayBack)
        .Item<WayBackStepModel>("Step")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "Kept by a save while the learner explores: the scenes that leaving the explorations one after another "
            "leads back to, the room that the first was opened from first and the `BackgroundSceneId` last; one "
            "exploration may be on it more than once."});
}

ModelLists SceneCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

// Gives the list to write in place of List and leaves List as it is, so the loading screen stays
// in memory.
Ref<ListBase> SceneCollectionModel::GetListSerialized() const {
    const Ptr<Kit::List<SceneModel>> scenes = List.IfMade();
    // A null entry does not count as a loading screen: the test stops before dereferencing it, and
    // the entry stays in the written list.
    const auto isLoadingScreen = [](const auto& scene) { return scene && scene->IsLoadingScreen; };
    // Null is passed on when no list was made. Without a loading screen the model's own list is
    // returned and not a copy, so changing the result would change the model.
    if (!scenes || std::ranges::none_of(*scenes, isLoadingScreen)) {
        return scenes;
    }
    // The other scenes keep their order: Loading, Lab, Store becomes Lab, Store. A list with just
    // a loading screen gives an empty list, not null.
    auto rooms = Make<Kit::List<SceneModel>>();
    for (const auto& scene : *scenes) {
        if (!isLoadingScreen(scene)) {
            rooms->Add(scene);
        }
    }
    return rooms;
}

void AlwaysOnTopSceneModel::Describe(TypeBuilder<AlwaysOnTopSceneModel>& type) {
    DescribeElement(type, "The attributes of a scene that is laid over the current one.");
}

} // namespace Zemra::Zarar::Model
