#pragma once

#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Model {
class StateModel;
}

namespace Zemra::Zarar::ViewModels {

/// One look of an element, such as a lid that is open: what its view plays when the state shows, and the child
/// elements that are active only while it is current. It animates by a clip or by an animator, never both.
class State : public Viewable {
    OBJECT(State, Viewable)

public:
    static const Property<bool> IsDefaultProperty;
    /// The clip to play.
    static const Property<std::string> AnimationIdProperty;
    static const Property<float> AnimationSpeedProperty;
    /// From 0 to 1, or -1 for the clip's end.
    static const Property<float> AnimationEndPointProperty;
    static const Property<bool> IsReverseProperty;
    static const Property<std::string> AnimatorParameterNameProperty;
    static const Property<std::string> AnimatorParameterValueProperty;
    /// The seconds that a float parameter takes to reach its value.
    static const Property<float> AnimatorParameterSpeedProperty;
    static const Property<std::string> MaterialIdProperty;
    static const Property<std::string> SoundEffectProperty;
    static const Property<Model::Enums::WrapMode> WrapModeProperty;
    /// Its elements have been active since its group was activated. Saved with the game.
    static const Property<bool> IsElementActivatedProperty;
    static const Property<Ref<BaseCollection<Element>>> ElementsProperty;
    /// The path of a value that drives the clip's frame.
    static const Property<std::string> FrameBindingProperty;
    static const Property<std::string> AnimatorStateProperty;

    void Init(Model::StateModel& model, Ptr<IViewModel> parent);

    bool IsDefault() const { return Get(IsDefaultProperty); }
    void SetIsDefault(bool value) { Set(IsDefaultProperty, value); }
    std::string GetAnimationId() const { return Get(AnimationIdProperty); }
    void SetAnimationId(const std::string& value) { Set(AnimationIdProperty, value); }
    float GetAnimationSpeed() const { return Get(AnimationSpeedProperty); }
    void SetAnimationSpeed(float value) { Set(AnimationSpeedProperty, value); }
    float GetAnimationEndPoint() const { return Get(AnimationEndPointProperty); }
    void SetAnimationEndPoint(float value) { Set(AnimationEndPointProperty, value); }
    bool IsReverse() const { return Get(IsReverseProperty); }
    void SetIsReverse(bool value) { Set(IsReverseProperty, value); }
    std::string GetAnimatorParameterName() const { return Get(AnimatorParameterNameProperty); }
    void SetAnimatorParameterName(const std::string& value) { Set(AnimatorParameterNameProperty, value); }
    std::string GetAnimatorParameterValue() const { return Get(AnimatorParameterValueProperty); }
    void SetAnimatorParameterValue(const std::string& value) { Set(AnimatorParameterValueProperty, value); }
    float GetAnimatorParameterSpeed() const { return Get(AnimatorParameterSpeedProperty); }
    void SetAnimatorParameterSpeed(float value) { Set(AnimatorParameterSpeedProperty, value); }
    std::string GetMaterialId() const { return Get(MaterialIdProperty); }
    void SetMaterialId(const std::string& value) { Set(MaterialIdProperty, value); }
    std::string GetSoundEffect() const { return Get(SoundEffectProperty); }
    void SetSoundEffect(const std::string& value) { Set(SoundEffectProperty, value); }
    Model::Enums::WrapMode GetWrapMode() const { return Get(WrapModeProperty); }
    void SetWrapMode(Model::Enums::WrapMode value) { Set(WrapModeProperty, value); }
    bool IsElementActivated() const { return Get(IsElementActivatedProperty); }
    void SetIsElementActivated(bool value) { Set(IsElementActivatedProperty, value); }
    Ptr<BaseCollection<Element>> GetElements() const { return Get(ElementsProperty); }
    std::string GetFrameBinding() const { return Get(FrameBindingProperty); }
    std::string GetAnimatorState() const { return Get(AnimatorStateProperty); }
    void SetAnimatorState(const std::string& value) { Set(AnimatorStateProperty, value); }

    /// The id as a value that shares the text that the state holds it in, for the many that write down which state
    /// is current: a copy of a text would be a block of its own for each.
    Value GetIdValue() const;

    /// The view jumps to the end pose and plays no sound.
    bool IsSkipAnimation() const { return _isSkipAnimation; }
    void SetIsSkipAnimation(bool value) { _isSkipAnimation = value; }

    void Activate() override;
    void Deactivate() override;
    /// In a resumed game, loads the elements that had been active before, so that their saved values take effect.
    void CheckElementsActivated();
    void CancelTriggers();

protected:
    void OnLoad() override;
    void MakeValue(const DependencyProperty& property) override;
    void OnShow() override;
    void OnHide() override;

private:
    void ActivateElements();
    void DeactivateElements();
    std::string DescribeAnimatorSettings() const;

    bool _isSkipAnimation = false;
};

} // namespace Zemra::Zarar::ViewModels
