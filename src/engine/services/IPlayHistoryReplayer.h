#pragma once

#include "kit/Kit.h"
#include "kit/async/Task.h"
#include "save/SaveEntry.h"

namespace Zemra::Zarar::Model {
class ActionBasedPlayHistoryModel;
class IPlayHistoryModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Interfaces {

/// Plays a recorded run in the learner's place.
class IPlayHistoryReplayer {
public:
    virtual ~IPlayHistoryReplayer() = default;

    virtual bool IsCompleted() const = 0;
    virtual void Start(Ptr<Model::IPlayHistoryModel> playHistoryModel) = 0;
    virtual void Update(double deltaTime) = 0;
    /// The run ends before the replay does, as when the lab is left: a replay that runs as an automated test gives its
    /// verdict on what has happened so far, naming what never came. Does nothing once the replay has ended.
    virtual void Conclude(const std::string& reason) = 0;
};

/// Stores the play history of the run.
class IPlayHistorySaver {
public:
    virtual ~IPlayHistorySaver() = default;

    virtual bool IsDownloadEnabled() const = 0;
    virtual void TogglePlayHistoryDownload() = 0;
    virtual Task<std::optional<Helpers::Serialization::SaveEntry>> SavePlayHistoryFile() = 0;
    virtual bool TryDownload() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

/// A running recording of the actions of a run.
class IRecording {
public:
    virtual ~IRecording() = default;

    /// Stays readable after `Stop`.
    virtual Ptr<Model::ActionBasedPlayHistoryModel> GetPlayHistoryModel() const = 0;
    virtual void Stop() = 0;
};

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased
