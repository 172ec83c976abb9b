/*
 * Turns a recorded history into a list of actions, has a runner play it, and judges the result.
 * Flatten builds the list, with the task of each entry beside it, and ReplayFromHistory creates
 * the runner, its controller and the asserts from that. The verdict is given once, either when the
 * runner raises Completed or when Conclude abandons the run early. It draws on the runner's
 * shortfalls together with the asserts, or with the state of the tasks when the history has no
 * asserts. Frame lengths and save points of the replay are handled here too.
 */
#include "playhistory/replay/PlayHistoryReplayer.h"

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "engine/services/IPauseManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/PathHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/MeasurementExtensions.h"
#include "foundation/random/RandomFactory.h"
#include "kit/text/Text.h"
#include "model/Models.h"
#include "playhistory/actions/Click.h"
#include "playhistory/recording/PlayHistoryRecorder.h"
#include "playhistory/replay/AssertCollection.h"
#include "playhistory/replay/ReplayVerdict.h"
#include "save/SaveControllers.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/progression/engine/SavingInfo.h"

namespace Zemra::Zarar::Core::PlayHistory {

using ViewModels::Actions::PlayHistoryActionRunner;

namespace {

constexpr double DefaultFrameDuration = 0.03;
constexpr int KivtabManipulationLimit = 3;
constexpr double WaitAfterKivtabManipulation = 2;

// Holds the one delegate that Serializer hands out for the whole process. It may be empty, so
// CreateSavePoint tests it before the call.
struct LiveSerializer {
    Delegate<std::string(IEngine&)> Serialize;
};

// A click becomes three entries in the list, two separators and itself; an action of a kind not
// named here becomes four.
int CountSeparatorsBefore(const Model::Actions::ActionModel& action) {
    using namespace Model::Actions;
    if (Is<IterateSimulationModel>(action) || Is<ExtendFrameModel>(action)) {
        return 0;
    }
    return Is<WaitForConditionModel>(action) || Is<ClickModel>(action) ? 2 : 3;
}

Ref<Model::Actions::WaitModel> MakeWait(const char* duration, std::optional<std::string> comment) {
    const auto wait = Make<Model::Actions::WaitModel>();
    wait->Duration = duration;
    wait->SetComments(std::move(comment));
    // Marks the wait as made for this run, as Flatten does with the recorded steps.
    wait->IsTransientInstance = true;
    return wait;
}

/// A verdict's text without its first line, which names the document.
std::string AfterFirstLine(const ReplayVerdict& verdict) {
    const std::size_t end = verdict.Message.find('\n');
    return end == std::string::npos ? "" : verdict.Message.substr(end + 1);
}

/// How many steps the history holds, and whether one of them bears the id.
std::pair<int, bool> FindAction(const Model::PlayHistoryModel& history, const std::string& id) {
    int count = 0;
    for (const auto replay : *history.Replays) {
        for (const auto action : *replay->Actions) {
            if (action->GetId() == id) {
                // When the id is found, the count covers just the steps before it. It is the total
                // only when the id is missing, which is the one case where Flatten uses it.
                return {count, true};
            }
            ++count;
        }
    }
    return {count, false};
}

} // namespace

void PlayHistoryController::Init(PlayHistoryActionRunner& runner, IEngine& engine) {
    _runner = runner;
    _engine = engine;
    SetSpeed(engine.GetSetup()->GetReplaySpeed());
}

void PlayHistoryController::PauseReplay() {
    SetPaused(true);
}

void PlayHistoryController::ResumeReplay() {
    SetPaused(false);
}

void PlayHistoryController::SpeedUpReplay() {
    if (_currentReplaySpeed < MaxReplaySpeed) {
        // The step is cut off at the limit, so the speed cannot pass it even when the remaining
        // distance is smaller than one increment.
        SetSpeed(std::min(_currentReplaySpeed + ReplaySpeedIncrement, MaxReplaySpeed));
    }
}

void PlayHistoryController::SlowDownReplay() {
    if (_currentReplaySpeed > MinReplaySpeed) {
        SetSpeed(std::max(_currentReplaySpeed - ReplaySpeedIncrement, MinReplaySpeed));
    }
}

void PlayHistoryController::UpdateTimeScaleForEditor(float timeScale) {
    Helpers::KelvoHelper::SetTimeScale(timeScale);
}

void PlayHistoryController::SetPaused(bool isPaused) {
    // Without a runner, or after the run has ended, neither the time scale nor the pause state of
    // the engine is touched.
    if (!_runner || _runner->IsCompleted()) {
        return;
    }
    // The runner needs its own flag: through the pause manager it is held by Freeze, not by the
    // Pause state set below.
    _runner->SetIsPaused(isPaused);
    Helpers::KelvoHelper::SetTimeScale(isPaused ? 1 : _engine->GetSetup()->GetReplaySpeed());
    _engine->GetPauseManager()->SetState(isPaused ? Helpers::PauseState::Pause : Helpers::PauseState::Play);
}

void PlayHistoryController::SetSpeed(float speed) {
    _currentReplaySpeed = speed;
    Helpers::KelvoHelper::SetTimeScale(speed);
}

Delegate<std::string(IEngine&)>& PlayHistoryReplayer::Serializer() {
    return Global<LiveSerializer>().Serialize;
}

Ref<Model::Actions::CompositeActionModel> PlayHistoryReplayer::Flatten(const Model::PlayHistoryModel& history,
                                                                       const std::string& lastActionId,
                                                                       std::vector<std::string>* tasks) {
    const auto list = Make<Model::Actions::CompositeActionModel>();
    // A checkpoint names the last step it saw done; a history that lacks that step is played from its start
    // rather than not at all, and says so.
    const auto [steps, isFound] = lastActionId.empty() ? std::pair{0, false} : FindAction(history, lastActionId);
    bool isSkipping = isFound;
    // A history without steps gives no warning, as there is no first step to start from.
    if (!lastActionId.empty() && !isFound && steps > 0) {
        DebugHelper::LogWarning(LogCategory::PlayHistory,
                                Format("The play history has no step \"{0}\", the last one done before the save; it "
                                       "is played from its first step.",
                                       lastActionId));
    }
    for (const auto replay : *history.Replays) {
        for (const auto action : *replay->Actions) {
            // The named step itself is skipped too, since it was done before the save. With steps
            // a, b, c and the last one b, the list starts with the separators of c. If an id
            // occurs twice, skipping ends at its first occurrence.
            if (isSkipping) {
                isSkipping = action->GetId() != lastActionId;
                continue;
            }
            const int separators = CountSeparatorsBefore(*action);
            for (int separator = 0; separator < separators; ++separator) {
                list->Actions->Add(MakeWait("0.0", PlayHistoryActionRunner::SeparatorComment));
            }
            if (tasks) {
                // Adds one name for each entry of the step, separators included, to keep both
                // lists at the same index. A click of t1 adds t1 three times, so the runner waits
                // for the task before the first separator.
                tasks->insert(tasks->end(), separators + 1, replay->Task.value_or(""));
            }
            // A step belongs to the history, not to the document, so it has no stamped path: like the separators,
            // it is known by its id to whatever follows the run's actions, such as a recording left on.
            action->IsTransientInstance = true;
            list->Actions->Add(action);
        }
    }
    // Closes the list even when no step is left to play. The runner relies on this entry being
    // last: it omits it when it reports steps that did not run. It bears no separator comment.
    list->Actions->Add(MakeWait("5.0", std::nullopt));
    if (tasks) {
        // The closing wait belongs to no task, so it cannot stop the run.
        tasks->emplace_back();
    }
    return list;
}

void PlayHistoryReplayer::Init(Ptr<ViewModels::PlayHistory> playHistory, IEngine& engine) {
    _engine = engine;
    // Without a history to replay, a new one is installed in the engine.
    if (!playHistory) {
        PlayHistoryRecorder::InstallNewHistory(engine);
    }
}

void PlayHistoryReplayer::Start(Ptr<Model::IPlayHistoryModel> playHistoryModel) {
    ReplayInEditor(Cast<Model::PlayHistoryModel>(playHistoryModel), true);
}

void PlayHistoryReplayer::ReplayInEditor(Ptr<Model::PlayHistoryModel> replayModel, bool testCompletion) {
    Require(replayModel, "replayModel");
    const Ptr<Interfaces::IEngineHost> host = Interfaces::IEngineHost::GetDefault();
    _setUpMemory = Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(
        host ? host->Measurements.MemoryTracker : nullptr, "PlayHistory Initialization");
    // Outside replay mode no runner is made, and _testCompletion keeps its value.
    if (_engine->GetReplayMode()) {
        _testCompletion = testCompletion;
        ReplayFromHistory(*replayModel);
    }
}

void PlayHistoryReplayer::ReplayFromHistory(const Model::PlayHistoryModel& history) {
    using namespace ViewModels;
    IEngine& engine = *_engine;
    engine.GetAsyncManager()->SetLimitWaiting(true);
    // Seeded before the runner and the asserts are created, so that random numbers drawn from then
    // on follow the recorded seed.
    Helpers::RandomFactory::SetGlobalSeed(history.RandomSeed);
    // The mapping has to be known before the assert collection is built below from the history's
    // conditions.
    engine.GetIoCContainer()
        ->RegisterFor<Model::Conditions::AssertConditionModel>()
        .TypeOf<Conditions::Condition>()
        .To<Conditions::AssertCondition>();

    const auto manipulator = Make<KivtabManipulator>(engine, *Make<Actions::ShowKivtabClick>(engine),
                                                     *Make<Actions::HideKivtabClick>(engine), KivtabManipulationLimit,
                                                     WaitAfterKivtabManipulation);
    std::vector<std::string> tasks;
    // The engine's last action id makes this a resumed run; the runner then also takes over the
    // shortfalls kept in the engine's model.
    const auto list = Flatten(history, engine.GetLastActionId(), &tasks);
    _runner = Make<PlayHistoryActionRunner>(*list, engine, manipulator, std::move(tasks));
    _control = Make<PlayHistoryController>(*_runner, engine);
    // Cleared so that asserts of an earlier replay cannot judge this one. Null makes GiveVerdict
    // go by the tasks.
    _asserts = nullptr;
    if (history.Asserts && !history.Asserts->IsEmpty()) {
        const auto model = Make<Model::AssertCollectionModel>();
        model->Conditions = history.Asserts;
        _asserts = Make<Tests::Stubs::AssertCollection>(*model, engine);
    }
    engine.GetAsyncManager()->SetPlayHistoryActionRunner(_runner);
    if (_testCompletion) {
        _runner->Completed += {this, &PlayHistoryReplayer::CheckOutcome};
    }
    Utils::Counters::MeasurementExtensions::StopAndDump(_setUpMemory);
}

void PlayHistoryReplayer::CreateSavePoint() {
    using Helpers::Serialization::LocalDiskSaveController;
    // Counted even when no files are written, so the numbers follow the save points passed and not
    // the files.
    const int index = _savePointIndex++;
    _engine->SetIsSaved(true);
    if (!_engine->IsCreatingSaveFiles()) {
        return;
    }
    DebugHelper::LogFormat(LogCategory::Platform, "Saving {0}", index);
    const auto pathOf = [&](const char* kind) {
        // In replay mode, lab L at index 3 gives SavePoints/L_03.xml and
        // SavePoints/L_Serialized_03.xml. Otherwise the index is left out, and every save point
        // has the same path.
        const char* format = _engine->GetReplayMode() ? "SavePoints/{0}{1}_{2:00}.xml" : "SavePoints/{0}{1}.xml";
        return _engine->GetPathHelper()->GetSimulationPath(Format(format, _engine->GetLabId(), kind, index));
    };
    LocalDiskSaveController::Save(
        ViewModels::SavingInfo::SerializeToString(CastOrThrow<ViewModels::Base>(_engine).GetModel()), pathOf(""));
    if (Serializer()) {
        LocalDiskSaveController::Save(Serializer()(*_engine), pathOf("_Serialized"));
    }
}

void PlayHistoryReplayer::Update() {
    // Copied because the ticks may call QueueUpdateDuration, which raises _frameDuration. If 0.5
    // is queued during a frame of 0.03, the field holds 0.53 and the next frame lasts 0.5. With
    // nothing queued the difference is zero and the default returns.
    const double duration = _frameDuration;
    _engine->FixedTick(duration);
    _engine->FrameTick(duration);
    const double queued = _frameDuration - duration;
    _frameDuration = queued > 0 ? queued : DefaultFrameDuration;
}

void PlayHistoryReplayer::QueueUpdateDuration(float duration) {
    // The time goes to both: the engine gets a longer frame, while the runner lets the same span
    // pass before it takes up its actions again.
    _runner->QueueUpdateDuration(duration);
    _frameDuration += duration;
}

void PlayHistoryReplayer::CheckOutcome() {
    _runner->Completed.RemoveAllOf(*this);
    GiveVerdict(true);
}

void PlayHistoryReplayer::Conclude(const std::string& reason) {
    // Does nothing when no verdict was asked for or the run has already ended, so a run does not
    // get a second one.
    if (!_testCompletion || IsCompleted()) {
        return;
    }
    _runner->Completed.RemoveAllOf(*this);
    // Comes before the verdict, because it adds the steps that did not run to the shortfalls.
    _runner->Abandon(reason);
    GiveVerdict(false);
}

// When an assert fails, isThrowing passes the exception on to whoever drives the run; Conclude
// asks for the verdict alone.
void PlayHistoryReplayer::GiveVerdict(bool isThrowing) {
    // What did not happen as the history says comes first: a check at the end may hold all the same.
    const std::string shortfalls = Text::Join("", _runner->GetShortfalls());
    // A stopped run skips the asserts, which would test a state that the history never led to.
    if (_runner->IsStopped()) {
        ReplayVerdict::Reached()(ReplayVerdict::Failed(
            *_engine, shortfalls + "The replay stopped there: the later steps and the asserts were not run."));
        return;
    }
    if (!_asserts) {
        ReplayVerdict verdict = ReplayVerdict::ByTasks(*_engine);
        // Any shortfall turns the result into a failure, even when all tasks are done. If the
        // tasks failed as well, their text follows without its heading, since the new verdict has
        // one of its own.
        if (!shortfalls.empty()) {
            verdict =
                ReplayVerdict::Failed(*_engine, shortfalls + (verdict.ExitCode == 0 ? "" : AfterFirstLine(verdict)));
        }
        // Receives the final verdict, after shortfalls have been counted in. This call belongs to
        // the path without asserts.
        _engine->FinishAutomatedTest(verdict.ExitCode, verdict.Message);
        ReplayVerdict::Reached()(verdict);
        return;
    }
    try {
        _asserts->Activate();
        _asserts->CheckIfPassed();
    } catch (const std::exception& failure) {
        // The failure's text begins with a line break: the verdict's first line is its heading, which names the run.
        const std::string& report = _asserts->GetFailureReport();
        // The collection's own report is preferred; the trimmed exception text stands in when that
        // is empty. Shortfalls go first here too.
        ReplayVerdict::Reached()(ReplayVerdict::Failed(
            *_engine, shortfalls + (!report.empty() ? report : Text::Trim(failure.what()) + "\n")));
        if (isThrowing) {
            throw;
        }
        return;
    }
    // Asserts that hold are not enough: a run with shortfalls still fails.
    ReplayVerdict::Reached()(shortfalls.empty() ? ReplayVerdict::Passed(*_engine)
                                                : ReplayVerdict::Failed(*_engine, shortfalls));
}

} // namespace Zemra::Zarar::Core::PlayHistory
