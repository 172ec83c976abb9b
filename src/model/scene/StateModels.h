#pragma once

#include "model/Enums.h"
#include "model/scene/ViewableModel.h"

namespace Zemra::Zarar::Model {
class ElementsModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// One look of an element: an animation, a material, a sound, and elements that exist only meanwhile.
class StateModel : public ViewableModel {
    OBJECT(StateModel, ViewableModel)

public:
    /// As `AnimationId`, shows the first frame of the element's animation in place of playing one.
    static constexpr std::string_view AnimationResetId = "{Reset}";

    StateModel();

    bool IsDefault = false;
    OptionalText AnimationId;
    float AnimationSpeed = 1;
    /// From 0 to 1, or -1 for the animation's end.
    OptionalText AnimationEndPoint = "-1";
    bool IsReverse = false;
    OptionalText AnimatorParameterName;
    OptionalText AnimatorParameterValue;
    float AnimatorParameterSpeed = 0.4f;
    OptionalText MaterialId;
    OptionalText SoundEffect;
    Enums::WrapMode WrapMode = Enums::WrapMode::Default;
    bool IsElementActivated = false;
    Ref<ElementsModel> Elements;
    /// An expression that drives the animation's frame.
    OptionalText FrameBinding;
    OptionalText AnimatorState;

    ChildModels GetChildModels() const override;
};

/// States of which one is current.
class StateGroupModel : public ViewableModel {
    OBJECT(StateGroupModel, ViewableModel)

public:
    StateGroupModel();

    OnDemand<List<StateModel>> States;
    /// In seconds.
    float TransitionDuration = 0.1f;
    bool AutoPlay = true;
    OptionalText CurrentStateId;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
