#pragma once

#include "playhistory/recording/PlayHistoryRecorder.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

/// What the learner does, as events.
class IManualInteractionsObservable {
public:
    virtual ~IManualInteractionsObservable() = default;

    Event<ViewModels::Base&> Clicked;
    Event<ViewModels::Base&, const DependencyProperty&> PropertySet;
    /// Once for each fixed step.
    Event<> Updated;
    Event<> ZoomedOut;
    Event<ViewModels::GUI::GUISlider&> SliderChanged;
    /// With the path of the scene object that a state machine saw clicked.
    Event<std::string> FsmDown;
    Event<StreakingEventArgs> StreakingEnded;
};

/// The recorder of every engine. It announces the learner's own interactions for the action-based recording, and
/// leaves all else to the older recorder.
class OldRecorderAdapter : public PlayHistoryRecorder, public IManualInteractionsObservable {
public:
    void Init(IEngine& engine);

    void RecordClick(ViewModels::Base& target) override { Clicked(target); }
    void RecordSliderValueChange(ViewModels::GUI::GUISlider& slider) override { SliderChanged(slider); }
    void RecordSetterForDependencyPropertyValue(ViewModels::Base& viewModel,
                                                const DependencyProperty& property) override {
        PropertySet(viewModel, property);
    }
    void RecordRightClickZoomOut() override;
    void RecordFsmMouseDown(Kelvo::GameObject& object) override;
    StreakSink BeginStreakingRecord(ViewModels::FlatContainer& flatContainer, float heldSurfaceRadius) override {
        return _streakingRecorder->BeginRecord(flatContainer, heldSurfaceRadius);
    }
    void EndStreakingRecord(ViewModels::FlatContainer& flatContainer) override {
        _streakingRecorder->EndRecord(flatContainer);
    }
    void Update(double deltaTime) override { Updated(); }

private:
    Ref<StreakingRecorder> _streakingRecorder;
};

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased
