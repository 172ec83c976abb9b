#include "model/scene/SceneModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model {

SceneModel::SceneModel() {
    IsFocusable = DefaultIsFocusable;
}

void SceneModel::PostConstructor() {
    IsFocusable = DefaultIsFocusable;
}

void SceneModel::Describe(TypeBuilder<SceneModel>& type) {
    type.Attribute("AssetPath", &SceneModel::AssetPath)
        .With(DescriptionAttribute{"The bundle of the scene, as the manifest names it."});
    type.Attribute("BuilderFocusedElement", &SceneModel::BuilderFocusedElement);
    type.Attribute("IsStartupScene", &SceneModel::IsStartupScene).OmittedAt("false");
    // A scene starts focusable, so leaving out "false" would make it focusable again on resume.
    type.Attribute("IsFocusable", &SceneModel::IsFocusable);
}

ExplorationSceneModel::ExplorationSceneModel() = default;

void ExplorationSceneModel::Describe(TypeBuilder<ExplorationSceneModel>& type) {
    type.XmlRoot("ExplorationScene");
    type.Attribute("RootPosition", &ExplorationSceneModel::RootPosition).OmittedAt(DefaultPosition);
    type.Attribute("RootRotation", &ExplorationSceneModel::RootRotation).OmittedAt(DefaultRotation);
    type.Attribute("RootScale", &ExplorationSceneModel::RootScale).OmittedAt(DefaultScale);
    type.Attribute("Background", &ExplorationSceneModel::Background);
    type.Attribute("MovePreset", &ExplorationSceneModel::MovePreset).OmittedAt(DefaultMovePreset);
    type.Attribute("RotatePreset", &ExplorationSceneModel::RotatePreset).OmittedAt(DefaultRotatePreset);
    type.Element("ExploredElements", &ExplorationSceneModel::ExploredElements)
        .WrittenIf(&ExplorationSceneModel::ShouldSerializeExploredElements);
    type.Attribute("OrientationCubeId", &ExplorationSceneModel::OrientationCubeId).OmittedAt(DefaultOrientationCubeId);
    type.Attribute("GUIElementId", &ExplorationSceneModel::GUIElementId).OmittedAt(DefaultGUIElementId);
    type.Attribute("BackgroundSceneId", &ExplorationSceneModel::BackgroundSceneId).OmittedAt("");
    type.Attribute("BackgroundFocusedElementId", &ExplorationSceneModel::BackgroundFocusedElementId).OmittedAt("");
}

ChildModels ExplorationSceneModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {ExploredElements});
}

bool ExplorationSceneModel::ShouldSerializeExploredElements() const {
    return !IsSaving() || !IsNullOrEmpty(ExploredElements->List);
}

SceneCollectionModel::SceneCollectionModel() = default;

void SceneCollectionModel::Describe(TypeBuilder<SceneCollectionModel>& type) {
    type.Repeated("List", &SceneCollectionModel::List)
        .Item<SceneModel>("Scene")
        .Item<ExplorationSceneModel>("ExplorationScene");
    type.Attribute("CurrentSceneId", &SceneCollectionModel::CurrentSceneId);
    type.Attribute("BackgroundSceneId", &SceneCollectionModel::BackgroundSceneId);
    type.Attribute("BackgroundFocusedElementId", &SceneCollectionModel::BackgroundFocusedElementId);
}

ModelLists SceneCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {List});
}

} // namespace Zemra::Zarar::Model
