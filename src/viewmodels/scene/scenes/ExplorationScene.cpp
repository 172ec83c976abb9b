/*
 * Holds the state of an exploration and carries the scene's life cycle over to its explored
 * elements, which are kept in a collection of their own. The synchronizer made in `Init` creates
 * these elements from the model. Activation and showing run the base scene first and the elements
 * second; hiding and deactivation go the other way round, so the elements are active or shown only
 * within a scene that is so too.
 */
#include "viewmodels/scene/scenes/ExplorationScene.h"

#include "model/scene/SceneModels.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels {

const Property<Model::Vector3> ExplorationScene::RootPositionProperty{
    {.Default = Model::Vector3::Infinity(), .Flags = Flag::EditorChangeable}};
const Property<Model::Vector3> ExplorationScene::RootRotationProperty{{.Flags = Flag::EditorChangeable}};
const Property<float> ExplorationScene::RootScaleProperty{{.Default = 1, .Flags = Flag::EditorChangeable}};
const Property<Model::Enums::ExplorationBackground> ExplorationScene::BackgroundProperty{
    {.Flags = Flag::EditorChangeable}};
const Property<Model::Enums::ExplorationMovePreset> ExplorationScene::MovePresetProperty{
    {.Flags = Flag::EditorChangeable}};
const Property<Model::Enums::ExplorationRotatePreset> ExplorationScene::RotatePresetProperty{
    {.Default = Model::Enums::ExplorationRotatePreset::Unconstrained, .Flags = Flag::EditorChangeable}};
// Write-protected because the synchronizer fills it from the model's list.
const Property<Ref<BaseCollection<Element>>> ExplorationScene::ExploredElementsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<std::string> ExplorationScene::OrientationCubeIdProperty{
    {.Default = "", .Flags = Flag::EditorChangeable}};
const Property<std::string> ExplorationScene::GUIElementIdProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
// Fixed at `MinObjectScale`: the class offers no public setter for it, unlike for the maximum.
const Property<float> ExplorationScene::MinRootScaleProperty{
    {.Default = MinObjectScale, .Flags = Flag::NonPersistent | Flag::WriteProtected}};
// The largest float, so there is in effect no upper bound until someone sets one.
const Property<float> ExplorationScene::MaxRootScaleProperty{
    {.Default = std::numeric_limits<float>::max(), .Flags = Flag::NonPersistent}};

void ExplorationScene::Describe(TypeBuilder<ExplorationScene>& type) {
    type.Property("RootPosition", RootPositionProperty)
        .Property("RootRotation", RootRotationProperty)
        .Property("RootScale", RootScaleProperty)
        .Property("Background", BackgroundProperty)
        .Property("MovePreset", MovePresetProperty)
        .Property("RotatePreset", RotatePresetProperty)
        .Property("ExploredElements", ExploredElementsProperty)
        .Property("OrientationCubeId", OrientationCubeIdProperty)
        .Property("GUIElementId", GUIElementIdProperty)
        .Property("MinRootScale", MinRootScaleProperty)
        .Property("MaxRootScale", MaxRootScaleProperty)
        .Method("ToggleBackground", &ExplorationScene::ToggleBackground);
}

void ExplorationScene::Init(Model::ExplorationSceneModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Comes after the base `Init`. `Nullable` lets the model go without a list, which is why the
    // other methods check the collection for null.
    AddSynchronizers({Synchronizer::Create(*this, ExploredElementsProperty)
                          .Nullable()
                          .SetParentForChildren(true)
                          .SubItemCreator<Model::ElementModel>(&Element::Instantiate)
                          .Initialize()});
    // Also set after the base `Init`, so it holds over any value set there.
    SetIsFreeLook(false);
}

void ExplorationScene::ToggleBackground() {
    using enum Model::Enums::ExplorationBackground;
    // `Light` becomes `Dark`; whatever else is set becomes `Light`.
    SetBackground(GetBackground() == Light ? Dark : Light);
}

// Runs when the scene's content has arrived, not when `Activate` is called, so the elements stay
// inactive during the download.
void ExplorationScene::RunDelayedActivate() {
    Super::RunDelayedActivate();
    if (const auto elements = GetExploredElements()) {
        elements->Activate();
    }
}

void ExplorationScene::Deactivate() {
    // A scene can be deactivated before its content came, and then the elements were never
    // activated.
    if (const auto elements = GetExploredElements(); elements && elements->IsActive()) {
        elements->Deactivate();
    }
    Super::Deactivate();
}

void ExplorationScene::OnShow() {
    Super::OnShow();
    for (const Ptr<Element> element : ListExploredElements()) {
        // Leaves out elements that are inactive or that something else has already shown, so that
        // none is shown twice.
        if (element->IsActive() && !element->IsShown()) {
            element->Show();
        }
    }
}

void ExplorationScene::OnHide() {
    // The elements go before the scene that holds them, and those not shown are skipped.
    for (const Ptr<Element> element : ListExploredElements()) {
        if (element->IsShown()) {
            element->Hide();
        }
    }
    Super::OnHide();
}

// Returns a copy, so a handler that changes the collection while an element is shown or hidden
// does not disturb the caller's loop. A missing collection gives an empty list.
std::vector<Ptr<Element>> ExplorationScene::ListExploredElements() const {
    return GetExploredElements() ? GetExploredElements()->ToVector() : std::vector<Ptr<Element>>();
}

} // namespace Zemra::Zarar::ViewModels
