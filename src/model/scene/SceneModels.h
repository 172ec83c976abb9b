#pragma once

#include "model/BaseModel.h"
#include "model/Enums.h"
#include "model/scene/ElementModel.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Model {

/// A room of the simulation, loaded from a scene asset.
class SceneModel : public ElementModel {
    OBJECT(SceneModel, ElementModel)

public:
    static constexpr char DefaultIsFocusable[] = "true";

    SceneModel();

    OptionalText AssetPath;
    OptionalText BuilderFocusedElement;
    OptionalText IsStartupScene = "false";
    /// The scene that shows while the lab loads, which is no room of the lab: no document that is written keeps it.
    bool IsLoadingScreen = false;

    /// Makes the scene focusable again, as it starts.
    void PostConstructor();
};

/// A scene that is drawn over the current one.
class AlwaysOnTopSceneModel : public SceneModel {
    OBJECT(AlwaysOnTopSceneModel, SceneModel)
};

/// A scene in which the learner turns and inspects one object in front of a plain background.
class ExplorationSceneModel : public AlwaysOnTopSceneModel {
    OBJECT(ExplorationSceneModel, AlwaysOnTopSceneModel)

public:
    static constexpr Vector3 DefaultPosition = Vector3::Infinity();
    static constexpr Vector3 DefaultRotation = Vector3::Zero();
    static constexpr float DefaultScale = 1;
    static constexpr auto DefaultMovePreset = Enums::ExplorationMovePreset::XY;
    static constexpr auto DefaultRotatePreset = Enums::ExplorationRotatePreset::Unconstrained;
    static constexpr char DefaultOrientationCubeId[] = "";
    static constexpr char DefaultGUIElementId[] = "";

    ExplorationSceneModel();

    /// Infinite while it is not set.
    Vector3 RootPosition = DefaultPosition;
    Vector3 RootRotation = DefaultRotation;
    float RootScale = DefaultScale;
    Enums::ExplorationBackground Background = Enums::ExplorationBackground::Light;
    Enums::ExplorationMovePreset MovePreset = DefaultMovePreset;
    Enums::ExplorationRotatePreset RotatePreset = DefaultRotatePreset;
    Ref<ElementsModel> ExploredElements = Make<ElementsModel>();
    OptionalText OrientationCubeId = DefaultOrientationCubeId;
    OptionalText GUIElementId = DefaultGUIElementId;
    /// Read from saves of earlier versions, which kept the way back with each covered exploration: the scene behind
    /// this one while another exploration is opened over it, and the element that was focused in that scene.
    OptionalText BackgroundSceneId;
    OptionalText BackgroundFocusedElementId;

    ChildModels GetChildModels() const override;

private:
    bool ShouldSerializeExploredElements() const;
};

/// One scene on the way back out of explorations opened one from another, with the element focused there.
class WayBackStepModel : public BaseModel {
    OBJECT(WayBackStepModel, BaseModel)

public:
    OptionalText SceneId;
    OptionalText FocusedElementId;
};

/// The scenes of a simulation, and which of them the learner is in.
class SceneCollectionModel : public BaseModel {
    OBJECT(SceneCollectionModel, BaseModel)

public:
    SceneCollectionModel();

    OnDemand<Kit::List<SceneModel>> List;
    OptionalText CurrentSceneId;
    /// The scene behind an exploration scene.
    OptionalText BackgroundSceneId;
    OptionalText BackgroundFocusedElementId;
    /// Kept by a save while the learner explores: each scene that leaving leads back to, the room first and the
    /// background scene last. Null until read or written.
    Ref<Kit::List<WayBackStepModel>> WayBack;

    ModelLists GetChildModelCollections() const override;

private:
    Ref<ListBase> GetListSerialized() const;
};

} // namespace Zemra::Zarar::Model
