/*
 * Declares a recorder that is fed by two kinds of calls: reports of changed state, which are
 * collected in _facts, and reports of interactions, which become actions. Both can come at any
 * time after Init. The private part joins them, as Add files each new action under the open task
 * and BeginTask prepares the places to file it in.
 */
#pragma once

#include "playhistory/recording/ExpectedFacts.h"
#include "playhistory/recording/ManualInteractionFactory.h"

namespace Zemra::Zarar::Model {
class MissionModel;
class TaskModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {
class Replay;
}

namespace Zemra::Zarar::Core::PlayHistory {

/// Writes a history of the older form: each interaction as an ordinary action, filed under the task that was
/// open, with the facts that held before it as its conditions and the steps since the last one as its timeout.
class PlayHistoryRecorder : public Object, public Interfaces::IPlayHistoryRecorder {
public:
    static std::string GetPlayHistoryFileName(const IEngine& engine);
    /// Gives the engine a new, empty history.
    static void InstallNewHistory(IEngine& engine);

    // Must run before any other member function that needs the engine, the clicker or the streaks.
    // Null for the history means that a new one is installed.
    void Init(Ptr<ViewModels::PlayHistory> playHistory, IEngine& engine);

    Ptr<Model::QuestModel> GetQuestModelWithSkipActions() const override { return _questWithSkipActions; }
    Ptr<Interfaces::IPlayHistoryClicker> GetPlayHistoryClicker() const override { return _clicker; }

    void RecordAssignmentCompletion(ViewModels::Assignment& assignment) override;
    void RecordPropertyValueChange(ViewModels::Base& viewModel, const DependencyProperty& property) override;
    void RecordSceneChange(const std::string& sceneId) override;
    void RecordStateChange(ViewModels::Element& element, const DependencyProperty& activeStates) override;
    void RecordMediaStart(ViewModels::Actions::ShowMedia& showMedia) override;
    void RemoveDestroyedElement(const std::string& elementId) override { _facts.Remove(elementId); }

    void RecordClick(ViewModels::Base& target) override;
    void RecordNotification(Model::Enums::Notification notification, const std::string& parameter) override;
    void RecordMediaEnd(const std::string& mediaSource) override;
    void RecordSliderValueChange(ViewModels::GUI::GUISlider& slider) override;
    void RecordSimulationIteration(ViewModels::Simulators::Simulation& simulation, int iterationCount) override;
    void RecordSetterForDependencyPropertyValue(ViewModels::Base& viewModel,
                                                const DependencyProperty& property) override;
    void RecordTimeLapsed(double minutes) override;
    void RecordRightClickZoomOut() override;
    void RecordRightClickShrinkKivtab() override;
    void RecordWaitCompletion(float duration) override;
    // Virtual because Init subscribes this member to the mouse event; a derived recorder then
    // receives the clicks through its override.
    virtual void RecordFsmMouseDown(Kelvo::GameObject& object);
    StreakSink BeginStreakingRecord(ViewModels::FlatContainer& flatContainer, float heldSurfaceRadius) override;
    void EndStreakingRecord(ViewModels::FlatContainer& flatContainer) override;

    void Destroy() override;
    // Counts whether or not a history is being recorded. Add uses the count as the timeout.
    void Update(double deltaTime) override { ++_stepsSinceLastRecord; }

private:
    using ActionModel = Model::Actions::ActionModel;

    bool IsRecording() const;
    std::string GetMediaTarget(const std::string& path) const;
    void RegisterWaitBeforeClicking(ViewModels::Base& target);
    void ExpectHandAndFocus();
    void Add(ActionModel& model);
    // Lets Add drop a slider setter that the previous action already covers.
    bool RepeatsLastSlider(ActionModel& model) const;
    Ptr<ViewModels::Task> FindOpenTask() const;
    void BeginTask(ViewModels::Task& task);

    // Weak, so the recorder does not keep the engine alive; the engine must outlast its use here.
    Weak<IEngine> _engine;
    Ref<Interfaces::IPlayHistoryClicker> _clicker;
    Ref<ActionBased::StreakingRecorder> _streaks;
    ExpectedFacts _facts;
    // The last action that Add accepted. Slider moves and simulation iterations change it in
    // place, so it must be the same object that was filed.
    Ref<ActionModel> _previousAction;
    // Starts at 0, but is set to 1 after each record.
    int _stepsSinceLastRecord = 0;

    // These three point to live view models and do not own them, while the duplicates below are
    // kept by the recorder.
    Weak<ViewModels::Task> _currentTask;
    Weak<ViewModels::Mission> _currentMission;
    Weak<ViewModels::Replay> _currentReplay;
    // Receives a mission duplicate from BeginTask whenever the mission changes, and so grows
    // during recording.
    Ref<Model::QuestModel> _questWithSkipActions;
    Ref<Model::MissionModel> _missionDuplicate;
    // The duplicate that Add files into. Null until the first task begins, which is how Add
    // recognises the first record.
    Ref<Model::TaskModel> _taskDuplicate;
};

} // namespace Zemra::Zarar::Core::PlayHistory
