#pragma once

#include "model/Enums.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Actions {

/// Completes after some seconds of engine time.
class WaitModel : public AsyncActionModel {
    OBJECT(WaitModel, AsyncActionModel)

public:
    OptionalText Duration = "0";
    /// The seconds that a wait under way has waited, kept by a save.
    double Elapsed = 0;
};

/// Completes when its conditions match.
class WaitForConditionModel : public AsyncActionModel {
    OBJECT(WaitForConditionModel, AsyncActionModel)
};

/// Completes when the engine raises a notification.
class WaitForNotificationModel : public AsyncActionModel {
    OBJECT(WaitForNotificationModel, AsyncActionModel)

public:
    Enums::Notification Notification = Enums::Notification::None;
    /// A wait under way has heard its notification and ends at its next step, kept by a save.
    bool IsNotified = false;
};

/// Sets or adjusts the bound property that `Target` names.
class SetterModel : public ActionModel, public Interfaces::ITargetModel {
    OBJECT(SetterModel, ActionModel)

public:
    OptionalText Value;
    OptionalText Adjustment;
    OptionalText ExpressionValue;
    OptionalText Target = "";

    std::string GetTarget() const override { return Target.value_or(""); }
    void SetTarget(std::string target) override { Target = std::move(target); }
};

/// Sets a field of a scope.
class SetFieldModel : public ActionModel {
    OBJECT(SetFieldModel, ActionModel)

public:
    OptionalText FieldId;
    OptionalText Value;
    OptionalText Scope;
};

/// Runs a message handler of the scope that `Target` names.
class SendMessageModel : public ActionModel {
    OBJECT(SendMessageModel, ActionModel)

public:
    OptionalText Message;
    OptionalText Target;
};

/// Raises an engine notification.
class BroadcastNotificationModel : public ActionModel {
    OBJECT(BroadcastNotificationModel, ActionModel)

public:
    Enums::Notification Notification = Enums::Notification::None;
    OptionalText Parameter = "";
};

/// Cancels the event whose trigger runs it.
class CancelEventModel : public ActionModel {
    OBJECT(CancelEventModel, ActionModel)

public:
    bool NotifyUser = true;
};

/// Logs a message, with the value of `Target` in place of "{0}".
class DebugModel : public ActionModel, public Interfaces::ITargetModel {
    OBJECT(DebugModel, ActionModel)

public:
    OptionalText Message = "";
    OptionalText Target = "";

    std::string GetTarget() const override { return Target.value_or(""); }
    void SetTarget(std::string target) override { Target = std::move(target); }
};

/// Completes a task whatever its conditions say.
class CompleteTaskModel : public ActionModel {
    OBJECT(CompleteTaskModel, ActionModel)

public:
    OptionalText TargetTask;
};

/// An action on one mission.
class MissionActionModel : public ActionModel {
    OBJECT(MissionActionModel, ActionModel)

public:
    OptionalText TargetMission;
};

/// Skips a mission.
class SkipMissionModel : public MissionActionModel {
    OBJECT(SkipMissionModel, MissionActionModel)
};

/// Resets a mission.
class ResetMissionModel : public MissionActionModel {
    OBJECT(ResetMissionModel, MissionActionModel)
};

/// Saves the game.
class SaveActionModel : public ActionModel {
    OBJECT(SaveActionModel, ActionModel)
};

/// Completes the simulation.
class EndGameModel : public ActionModel {
    OBJECT(EndGameModel, ActionModel)
};

/// Leaves the simulation for the launcher.
class ExitGameModel : public ActionModel {
    OBJECT(ExitGameModel, ActionModel)
};

/// Opens a web address.
class OpenURLModel : public ActionModel {
    OBJECT(OpenURLModel, ActionModel)

public:
    OptionalText URL;
    OptionalText BrowserTarget;
};

} // namespace Zemra::Zarar::Model::Actions
