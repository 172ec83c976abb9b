/*
 * Declares the exploration scene as a set of observable properties with thin accessors, plus
 * overrides that take the explored elements along when the scene is activated, shown, hidden or
 * deactivated. The view and the scene meet in the properties: each reads what the other wrote.
 * Loading is inherited from `Scene`, which calls `RunDelayedActivate` once the content is there.
 */
#pragma once

#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::Model {
class ExplorationSceneModel;
}

namespace Zemra::Zarar::ViewModels {

/// A scene over the lab in which the learner moves, turns and scales a few objects in front of a plain
/// background. The view does the manipulating; this holds the state that it reads and writes.
class ExplorationScene : public AlwaysOnTopScene {
    OBJECT(ExplorationScene, AlwaysOnTopScene)

public:
    // Default of `MinRootScale`. From the default scale of 1 it lets an object shrink to a tenth
    // of its size.
    static constexpr float MinObjectScale = 0.1f;

    /// Infinity leaves it to the view.
    static const Property<Model::Vector3> RootPositionProperty;
    static const Property<Model::Vector3> RootRotationProperty;
    static const Property<float> RootScaleProperty;
    static const Property<Model::Enums::ExplorationBackground> BackgroundProperty;
    static const Property<Model::Enums::ExplorationMovePreset> MovePresetProperty;
    static const Property<Model::Enums::ExplorationRotatePreset> RotatePresetProperty;
    /// Null when the model has no such list.
    static const Property<Ref<BaseCollection<Element>>> ExploredElementsProperty;
    // An id and not a reference, so whoever uses it has to look the element up.
    static const Property<std::string> OrientationCubeIdProperty;
    /// What is placed beside the explored objects.
    static const Property<std::string> GUIElementIdProperty;
    // The two bounds are flagged `NonPersistent`, unlike `RootScale` itself, so a maximum set at
    // run time has to be set again after loading.
    static const Property<float> MinRootScaleProperty;
    static const Property<float> MaxRootScaleProperty;

    void Init(Model::ExplorationSceneModel& model, Ptr<IViewModel> parent);

    Model::Vector3 GetRootPosition() const { return Get(RootPositionProperty); }
    void SetRootPosition(Model::Vector3 value) { Set(RootPositionProperty, value); }
    Model::Vector3 GetRootRotation() const { return Get(RootRotationProperty); }
    void SetRootRotation(Model::Vector3 value) { Set(RootRotationProperty, value); }
    float GetRootScale() const { return Get(RootScaleProperty); }
    // Passes the value on without comparing it with `MinRootScale` or `MaxRootScale`; a caller
    // that wants the bounds kept applies them first.
    void SetRootScale(float value) { Set(RootScaleProperty, value); }
    Model::Enums::ExplorationBackground GetBackground() const { return Get(BackgroundProperty); }
    void SetBackground(Model::Enums::ExplorationBackground value) { Set(BackgroundProperty, value); }
    Model::Enums::ExplorationMovePreset GetMovePreset() const { return Get(MovePresetProperty); }
    void SetMovePreset(Model::Enums::ExplorationMovePreset value) { Set(MovePresetProperty, value); }
    Model::Enums::ExplorationRotatePreset GetRotatePreset() const { return Get(RotatePresetProperty); }
    void SetRotatePreset(Model::Enums::ExplorationRotatePreset value) { Set(RotatePresetProperty, value); }
    // Has no setter beside it: the synchronizer from `Init` owns the content. Check for null
    // before use.
    Ptr<BaseCollection<Element>> GetExploredElements() const { return Get(ExploredElementsProperty); }
    std::string GetOrientationCubeId() const { return Get(OrientationCubeIdProperty); }
    void SetOrientationCubeId(const std::string& value) { Set(OrientationCubeIdProperty, value); }
    std::string GetGUIElementId() const { return Get(GUIElementIdProperty); }
    void SetGUIElementId(const std::string& value) { Set(GUIElementIdProperty, value); }
    float GetMinRootScale() const { return Get(MinRootScaleProperty); }
    float GetMaxRootScale() const { return Get(MaxRootScaleProperty); }
    void SetMaxRootScale(float value) { Set(MaxRootScaleProperty, value); }

    void ToggleBackground();
    // Public, as a scene may be deactivated at any stage, even before its elements were activated.
    void Deactivate() override;

protected:
    // Skipped when a scene that is still active is activated again, because `Scene` then only
    // shows it.
    void RunDelayedActivate() override;
    void OnShow() override;
    void OnHide() override;

private:
    // Spares `OnShow` and `OnHide` the null check.
    std::vector<Ptr<Element>> ListExploredElements() const;
};

} // namespace Zemra::Zarar::ViewModels
