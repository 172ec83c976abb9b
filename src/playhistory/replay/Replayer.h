#pragma once

#include <unordered_map>

#include "engine/services/IPlayHistoryReplayer.h"
#include "playhistory/replay/ManualInteraction.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental {

/// Plays back an action-based history. The simulation runs its own actions; this repeats the learner's, each
/// after the same pause once it is ready, or after a time limit when what it waits for never comes.
class Replayer : public Object, public Interfaces::IPlayHistoryReplayer {
public:
    static constexpr double InteractionInvocationTimeout = 10;
    static constexpr double MaxInteractionInvocationTimeout = 90;

    void Init(IEngine& engine) { _engine = engine; }

    bool IsCompleted() const override { return _isCompleted; }
    void Start(Ptr<Model::IPlayHistoryModel> playHistoryModel) override;
    void Update(double deltaTime) override;
    void Conclude(const std::string& reason) override;

private:
    void GoOnAfterTheSavedInteraction();
    void Subscribe();
    void Stop();
    void OnActionEvent(ActionEventType type, ViewModels::Action& action);
    void CheckInteraction(double deltaTime);
    void ProcessInteraction();
    void AwaitVerdict(double deltaTime);

    Weak<IEngine> _engine;
    std::vector<ManualInteraction> _interactions;
    /// The interactions that wait for one identity, in order. Most of a history's identities are waited for by
    /// one interaction alone, which takes no block of its own.
    struct Waiting {
        size_t GetCount() const { return 1 + Later.size(); }
        size_t operator[](size_t position) const { return position == 0 ? First : Later[position - 1]; }

        size_t First = 0;
        std::vector<size_t> Later;
        /// How many have been passed.
        size_t Passed = 0;
    };

    /// The interactions that wait for each identity, so that an event need not ask them all.
    std::unordered_map<std::string, Waiting> _waitingFor;
    std::vector<Ref<ViewModels::Action>> _invoked;
    size_t _currentIndex = 0;
    std::exception_ptr _failure;
    double _timeReady = 0;
    double _timeWaiting = 0;
    bool _isStarted = false;
    bool _isCompleted = false;
    bool _hasVerdict = false;
};

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental
