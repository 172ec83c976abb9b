#pragma once

#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::Model {
class QuestModel;
}

namespace Zemra::Zarar::ViewModels {

/// The missions of a simulation. Each update settles everything that follows from the learner's last action,
/// saves when a new mission begins and when the last one ends, and tells the host of the progress.
class Quest : public Base {
    OBJECT(Quest, Base)

public:
    static const Property<bool> MustStartInOrderProperty;
    static const Property<Ref<Collections::TaskCollection<Mission>>> MissionsProperty;

    static Ref<Quest> Create(Ptr<IViewModel> parent);
    void Init(Model::QuestModel& model, Ptr<IViewModel> parent);

    bool GetMustStartInOrder() const { return Get(MustStartInOrderProperty); }
    void SetMustStartInOrder(bool value) { Set(MustStartInOrderProperty, value); }
    Ptr<Collections::TaskCollection<Mission>> GetMissions() const { return Get(MissionsProperty); }

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    void Update() { UpdateMissions(); }
    void UpdateMissions();
    void UnlockMissions();
    void UpdateMissionCheckpoints();
    /// Raises MissionChanging.
    void OnMissionChanging(Ptr<Mission> previous, Ptr<Mission> next);
    void ProgressUpdatedHandler();
    /// Ends the memory measurements that start-up began for a quarter and for half of the game.
    static void UpdateMemoryStats(double progress);

    /// Just before a mission is unlocked in order, with the previous one (null for the first) and itself.
    Event<Ptr<Mission>, Ptr<Mission>> MissionChanging;

protected:
    void OnLoad() override;

private:
    void BeginMission(Ptr<Mission> previous, Mission& next);
    void EndQuest();
    void StartSave(const std::string& missionId);

    /// Whether a mission was still to be done when the quest last activated or updated.
    bool _isUnfinished = false;
};

} // namespace Zemra::Zarar::ViewModels
