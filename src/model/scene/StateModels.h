#pragma once

#include "kit/object/ThinRef.h"
#include "model/Enums.h"
#include "model/RareMembers.h"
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
    ~StateModel() override;

    bool IsDefault = false;
    /// The current state of each group sets this, so it lies in place.
    bool IsElementActivated = false;
    OptionalText AnimationId;
    ThinRef<ElementsModel> Elements;

    float GetAnimationSpeed() const { return _look.Get().AnimationSpeed; }
    void SetAnimationSpeed(float value) { _look.Set(&Look::AnimationSpeed, value); }
    /// From 0 to 1, or -1 for the animation's end.
    const OptionalText& GetAnimationEndPoint() const { return _look.Get().AnimationEndPoint; }
    void SetAnimationEndPoint(OptionalText value) { _look.Set(&Look::AnimationEndPoint, std::move(value)); }
    bool GetIsReverse() const { return _look.Get().IsReverse; }
    void SetIsReverse(bool value) { _look.Set(&Look::IsReverse, value); }
    const OptionalText& GetAnimatorParameterName() const { return _look.Get().AnimatorParameterName; }
    void SetAnimatorParameterName(OptionalText value) { _look.Set(&Look::AnimatorParameterName, std::move(value)); }
    const OptionalText& GetAnimatorParameterValue() const { return _look.Get().AnimatorParameterValue; }
    void SetAnimatorParameterValue(OptionalText value) { _look.Set(&Look::AnimatorParameterValue, std::move(value)); }
    float GetAnimatorParameterSpeed() const { return _look.Get().AnimatorParameterSpeed; }
    void SetAnimatorParameterSpeed(float value) { _look.Set(&Look::AnimatorParameterSpeed, value); }
    const OptionalText& GetMaterialId() const { return _look.Get().MaterialId; }
    void SetMaterialId(OptionalText value) { _look.Set(&Look::MaterialId, std::move(value)); }
    const OptionalText& GetSoundEffect() const { return _look.Get().SoundEffect; }
    void SetSoundEffect(OptionalText value) { _look.Set(&Look::SoundEffect, std::move(value)); }
    Enums::WrapMode GetWrapMode() const { return _look.Get().WrapMode; }
    void SetWrapMode(Enums::WrapMode value) { _look.Set(&Look::WrapMode, value); }
    /// An expression that drives the animation's frame.
    const OptionalText& GetFrameBinding() const { return _look.Get().FrameBinding; }
    void SetFrameBinding(OptionalText value) { _look.Set(&Look::FrameBinding, std::move(value)); }
    const OptionalText& GetAnimatorState() const { return _look.Get().AnimatorState; }
    void SetAnimatorState(OptionalText value) { _look.Set(&Look::AnimatorState, std::move(value)); }

    ChildModels GetChildModels() const override;
    /// Whether every member of how the clip plays and of what else the state changes is as a state starts.
    bool LeavesItsLookAsItStarts() const { return _look.AreAllStarting(); }

private:
    /// What most states leave as it starts: how the clip plays and what else the state changes.
    struct Look {
        bool IsReverse = false;
        Enums::WrapMode WrapMode = Enums::WrapMode::Default;
        float AnimationSpeed = 1;
        float AnimatorParameterSpeed = 0.4f;
        OptionalText AnimationEndPoint = "-1";
        OptionalText AnimatorParameterName;
        OptionalText AnimatorParameterValue;
        OptionalText MaterialId;
        OptionalText SoundEffect;
        OptionalText FrameBinding;
        OptionalText AnimatorState;
    };

    RareMembers<Look> _look;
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
