#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "kit/time/DateTime.h"

namespace Zemra::Zarar::Core {

/// The engine's operations over its quests, missions and tasks. It keeps no state of its own.
class TaskManager : public Object {
    PLAIN_OBJECT(TaskManager, Object)

public:
    void Init(IEngine& engine);

    /// While no mission is available: the first task of the first mission, locked or not.
    Ptr<ViewModels::Task> GetFirstAvailableTask() const;
    std::vector<Ptr<ViewModels::Task>> GetTasksStartingFromFirstAvailable() const;
    /// In document order, across missions.
    Ptr<ViewModels::Task> NextTask(Ptr<ViewModels::Task> task) const;

    /// Stamps the open tasks with the time spent on them.
    void SaveTaskTime(DateTime currentTime);
    void ActivateQuests();
    /// Opens the quests, with the lists of their tasks and missions that a resumed save still has running, without
    /// the rest of the learner's start: a resumed lab whose lists go on before the learner starts takes these up with
    /// the triggers' lists, so that they step in the same frames.
    void TakeUpQuests();
    void LoadMissionCheckpoints();
    /// A save of a mission that is still locked is ignored.
    void AssignCheckpoint(const Helpers::Serialization::SaveEntry& save);

private:
    void AssignCheckpoints(const std::vector<Helpers::Serialization::SaveEntry>& saves);

    Weak<IEngine> _engine;
};

} // namespace Zemra::Zarar::Core
