#pragma once

#include "viewmodels/gui/widgets/GUIWidget.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {
class Binding;
}

namespace Zemra::Zarar::ViewModels::GUI {

/// A thumb on a track. While it is shown, its position from 0 to 1 stands for a bound number: one out of a
/// range, or one of a list of stops.
class GUISlider : public GUIWidget {
    OBJECT(GUISlider, GUIWidget)

public:
    static const Property<Model::Enums::Direction> DirectionProperty;
    static const Property<float> MinValueProperty;
    /// A binding to the number, or a literal position.
    static const Property<std::string> ValueProperty;
    static const Property<float> MaxValueProperty;
    /// Zero for a continuous slider.
    static const Property<int> StepsProperty;
    /// The numbers of the stops, separated by commas.
    static const Property<std::string> ActualValueArrayProperty;
    /// The lock as authored: a truth value or a binding.
    static const Property<std::string> InternalIsLockedProperty;
    /// The track.
    static const Property<Ref<GUIImage>> ForegroundProperty;
    static const Property<Ref<GUIImage>> ThumbProperty;
    static const Property<float> IntervalProperty;
    /// The position.
    static const Property<float> SliderValueProperty;
    static const Property<bool> IsLockedProperty;

    void Init(Model::GUI::GUISliderModel& model, Ptr<IViewModel> parent);

    Model::Enums::Direction GetDirection() const { return Get(DirectionProperty); }
    float GetMinValue() const { return Get(MinValueProperty); }
    std::string GetValue() const { return Get(ValueProperty); }
    float GetMaxValue() const { return Get(MaxValueProperty); }
    int GetSteps() const { return Get(StepsProperty); }
    std::string GetActualValueArray() const { return Get(ActualValueArrayProperty); }
    std::string GetInternalIsLocked() const { return Get(InternalIsLockedProperty); }
    void SetInternalIsLocked(const std::string& value) { SetProtected(InternalIsLockedProperty, value); }
    Ptr<GUIImage> GetForeground() const { return Get(ForegroundProperty); }
    Ptr<GUIImage> GetThumb() const { return Get(ThumbProperty); }
    float GetInterval() const { return Get(IntervalProperty); }
    float GetSliderValue() const { return Get(SliderValueProperty); }
    void SetSliderValue(float value) { Set(SliderValueProperty, value); }
    bool IsLocked() const { return Get(IsLockedProperty); }
    void SetIsLocked(bool value) { Set(IsLockedProperty, value); }

    /// The view clears it while it follows `SliderValue`, so that only the learner's moves are recorded.
    bool GetShouldRecordHistory() const { return _shouldRecordHistory; }
    void SetShouldRecordHistory(bool value) { _shouldRecordHistory = value; }

    /// The view's widget has moved.
    void UpdateSliderValue(float value);
    void OnSliderSetup() { SetupSlider(); }

    void Activate() override;
    void Deactivate() override;

    /// After both images are shown.
    Event<> SetupSlider;

protected:
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override;

private:
    void LoadStops();
    void OnValueChange(const std::string& value);
    void ShowBoundNumber();
    void WriteBoundNumber();
    float ToPosition(double number) const;
    float ToNumber(float position) const;
    void KeepThumbAboveTrack();
    void DropLockBinding();
    void ApplyLock();
    void AnnounceLock(bool isLocked);
    void WriteLockIntoModel(const std::string& lock);

    std::vector<float> _stops;
    Ref<Core::MarkupExtensions::Bindings::Binding> _valueBinding;
    bool _isShowingBoundNumber = false;
    bool _shouldRecordHistory = true;
};

} // namespace Zemra::Zarar::ViewModels::GUI
