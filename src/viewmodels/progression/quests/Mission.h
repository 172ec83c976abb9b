#pragma once

#include "viewmodels/progression/quests/Assignment.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class MissionModel;
}

namespace Zemra::Zarar::ViewModels {

namespace Collections {
template <class T>
class TaskCollection;
}

/// A list of tasks, which it unlocks in order or all at once. It is completed when each is completed or skipped,
/// and its start is a checkpoint from which the host can restart the game.
class Mission : public Assignment {
    OBJECT(Mission, Assignment)

public:
    static const Property<bool> IsAutoSaveProperty;
    static const Property<bool> HasCheckpointProperty;
    static const Property<bool> MustStartInOrderProperty;
    static const Property<Ref<Collections::TaskCollection<Task>>> TasksProperty;

    void Init(Model::MissionModel& model, Ptr<IViewModel> parent);

    bool IsAutoSave() const { return Get(IsAutoSaveProperty); }
    void SetIsAutoSave(bool value) { Set(IsAutoSaveProperty, value); }
    bool HasCheckpoint() const { return Get(HasCheckpointProperty); }
    bool GetMustStartInOrder() const { return Get(MustStartInOrderProperty); }
    void SetMustStartInOrder(bool value) { Set(MustStartInOrderProperty, value); }
    Ptr<Collections::TaskCollection<Task>> GetTasks() const { return Get(TasksProperty); }

    /// The sum of the tasks' weights when the mission loaded.
    int GetTotalWeight() const override { return _totalWeight; }
    /// The saved game that is this mission's checkpoint.
    const std::optional<std::string>& GetSaveId() const { return _saveId; }
    void SetSaveId(std::optional<std::string> saveId);
    bool IsLastMission() const;
    Ref<Model::MissionModel> GetDuplicateOfModel() const;

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void Unlock() override;
    /// Locks the tasks again; the mission's own state stays.
    void Reset() override;

    /// True when this call completed the mission.
    bool Update();
    void UpdateTasks();
    void UnlockTasks();
    void Complete() { CompleteAssignment(); }
    /// Plays the tasks out with their auto-play actions.
    void Skip();
    /// Asks the host to load the checkpoint.
    void Restart();
    void UpdateCheckpointState();

protected:
    void OnLoad() override;

private:
    void IsCompletedChangedHandler();

    Ref<Core::Command> _restartCommand;
    std::optional<std::string> _saveId;
    int _totalWeight = 0;
};

} // namespace Zemra::Zarar::ViewModels
