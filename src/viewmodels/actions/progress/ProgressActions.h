#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Actions {
class ResetMissionModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Completes an unlocked task whatever its condition says.
class CompleteTask : public Action {
    OBJECT(CompleteTask, Action)

public:
    static const Property<Weak<Task>> TargetTaskProperty;

    Ptr<Task> GetTargetTask() const { return Get(TargetTaskProperty); }
    void SetTargetTask(Ptr<Task> value) { Set(TargetTaskProperty, value); }

    void ValidateTarget() const;

protected:
    void OnLoad() override;
    void DoInvoke() override;
};

/// An action on a mission, which is its data context unless the document names another.
class MissionAction : public Action {
    OBJECT(MissionAction, Action)

public:
    static const Property<Weak<Mission>> TargetMissionProperty;

    Ptr<Mission> GetTargetMission() const { return Get(TargetMissionProperty); }
    void SetTargetMission(Ptr<Mission> value) { Set(TargetMissionProperty, value); }

protected:
    void OnLoad() override;
};

/// Starts a mission's tasks over. Within a mission it always means that one.
class ResetMission : public MissionAction {
    PLAIN_OBJECT(ResetMission, MissionAction)

public:
    void Init(Model::Actions::ResetMissionModel& model, Ptr<IViewModel> parent);

protected:
    void DoInvoke() override;

private:
    Weak<Mission> _mission;
};

class SkipMission : public MissionAction {
    PLAIN_OBJECT(SkipMission, MissionAction)

protected:
    void DoInvoke() override;
};

/// Starts a save that is no checkpoint.
class SaveAction : public Action {
    PLAIN_OBJECT(SaveAction, Action)

protected:
    void DoInvoke() override;
};

/// Tells the host and the server that the simulation has been played to its end.
class EndGame : public Action {
    PLAIN_OBJECT(EndGame, Action)

public:
    void CompleteSimulation();

protected:
    void DoInvoke() override;
};

/// Leaves the simulation for the main menu.
class ExitGame : public Action {
    PLAIN_OBJECT(ExitGame, Action)

public:
    static void ExitSimulation();

protected:
    void DoInvoke() override;
};

/// Does nothing. In a play history it tells the replay not to hold back for short waits.
class ExtendFrame : public Action {
    OBJECT(ExtendFrame, Action)

public:
    static const Property<float> DurationProperty;

    float GetDuration() const { return Get(DurationProperty); }
    void SetDuration(float value) { Set(DurationProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels::Actions
