#pragma once

#include "engine/services/IPlayHistoryReplayer.h"
#include "foundation/collections/RefCountingHashSet.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "playhistory/recording/OldRecorderAdapter.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

/// Notes, in order, each start and end of the content's actions and each interaction of the learner. A replay
/// repeats only the interactions, and uses the rest to know when.
class Recording : public Object, public IRecording {
public:
    /// Starts at once.
    void Init(IManualInteractionsObservable& interactions, IEngine& engine);

    Ptr<Model::ActionBasedPlayHistoryModel> GetPlayHistoryModel() const override { return _history; }
    void Stop() override { Expire(); }

private:
    void Subscribe(IManualInteractionsObservable& interactions);
    void RegisterInvokedAction(ViewModels::Action& action, bool isIgnored);
    void RegisterCompletedAction(ViewModels::Action& action, bool isCancelled);
    void RegisterClick(ViewModels::Base& target);
    void RegisterManualInteraction(Ptr<Model::Actions::ActionModel> interaction);
    void CheckActionToIgnore(const ViewModels::Action& action);
    bool IsRecorded(const ViewModels::Action& action) const;
    template <class Record>
    Record& AppendRecordOf(const ViewModels::Action& action);
    void Append(Model::ActionReplayModel& record);

    Weak<IEngine> _engine;
    Ref<Model::ActionBasedPlayHistoryModel> _history;
    OrderedMap<std::string, Ref<Model::AutoActionStartModel>> _openStarts;
    OrderedSet<std::string> _ignored;
    /// What an open drop-down list sets off depends on where the pointer goes, so it is no gate for a replay.
    Helpers::RefCountingHashSet<std::string> _startedUnderDropDown;
    bool _isDropDownOpen = false;
    int _iteration = 0;
};

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased
