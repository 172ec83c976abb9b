/*
 * Registers the document form of the actions that steer a script: waits, setters, messages,
 * notifications, tasks, missions, and the saving and ending of a game. Most fields hold what an
 * author writes, but two belong to waits under way and exist so that a saved game can resume them.
 * Many texts are bindings or formulas that are kept here unresolved, as written. Where a field may
 * be left out, the value given to `OmittedAt` and the initialiser in the header have to change
 * together.
 */
#include "model/actions/FlowActionModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Actions {

void WaitModel::Describe(TypeBuilder<WaitModel>& type) {
    DescribeElement(type, "Waits for some seconds of play, which a time lapse does not shorten.");
    type.Attribute("Duration", &WaitModel::Duration).OmittedAt("0").With(DescriptionAttribute{"Seconds to wait."});
    // This is progress and not a setting: a wait with a `Duration` of 10 saved at 4 has 6 seconds
    // left after loading. At 0 nothing is written, so a wait that has not begun looks as its
    // author wrote it.
    type.Attribute("Elapsed", &WaitModel::Elapsed)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{"Kept by a save: the seconds that a wait under way has waited, so that a resumed "
                                   "game waits only the rest."});
}

void WaitForNotificationModel::Describe(TypeBuilder<WaitForNotificationModel>& type) {
    DescribeElement(type, "Waits for a notification.");
    // `Parameter` is not registered here because it is a field of `AsyncActionModel`.
    type.Attribute("Notification", &WaitForNotificationModel::Notification)
        .With(DescriptionAttribute{
            "The notification that ends the wait; `Parameter` narrows it to one that carries it. A `ShowMessage` "
            "whose message has been shown before in the run ends it at once."});
    // A notification passes once. Without this flag, a game saved between hearing it and the next
    // step would resume into a wait for something that has already happened.
    type.Attribute("IsNotified", &WaitForNotificationModel::IsNotified)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the wait has heard its notification and ends at its next step, "
                                   "which a resumed game takes."});
}

void SetterModel::Describe(TypeBuilder<SetterModel>& type) {
    DescribeElement(type, "Writes a value into whatever a binding reaches, or adds an amount to it.");
    // Code that knows just the interface can read and change `Target` through it; an unset target
    // reads as an empty text there.
    type.Implements<Interfaces::ITargetModel>();
    // The kind of target decides the result: `2+3` gives 5 to a number, but a text receives the
    // three characters `2+3`.
    type.Attribute("Value", &SetterModel::Value)
        .With(DescriptionAttribute{
            "The value to give it. For a target that is not a text, a formula, which may hold bindings, is worked "
            "out first, and `{Toggle}` turns a truth value over; a text takes it as written, a binding too, so "
            "`ExpressionValue` writes a bound text. A list of texts takes `a;b`. Not with `Adjustment`.",
            "true"});
    // The sign in front picks the direction. On a number that is 2, `0.5` gives 2.5 and `-0.5`
    // gives 1.5; on a list of texts, `a;b` adds two entries and `-a;b` takes both out.
    type.Attribute("Adjustment", &SetterModel::Adjustment)
        .With(
            DescriptionAttribute{"An amount added to a number or vector that `Target` reaches, `-` in front taking it "
                                 "away; for a text or a list of texts, entries apart by `;` added, or with `-` in "
                                 "front taken out. Not with `Value`.",
                                 "0.5"});
    // Of the three sources this one comes first, so a `Value` or `Adjustment` beside it has no
    // effect.
    type.Attribute("ExpressionValue", &SetterModel::ExpressionValue)
        .With(DescriptionAttribute{"A binding whose value is written; it wins over `Value` and `Adjustment`.",
                                   "{Binding Volume, ElementId=Beaker}"});
    type.Attribute("Target", &SetterModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"The property to set, as a binding: `{Binding IsShown, ElementId=Lid}`."});
}

void SetFieldModel::Describe(TypeBuilder<SetFieldModel>& type) {
    DescribeElement(type, "Sets a field of a scope.");
    type.Attribute("FieldId", &SetFieldModel::FieldId).With(DescriptionAttribute{"The `Id` of the `Field` to set."});
    type.Attribute("Value", &SetFieldModel::Value)
        .OmittedAt("")
        .With(DescriptionAttribute{"The value to give it, or a binding or formula."});
    // An unset scope is a valid choice, and its meaning depends on where the action stands: moving
    // the action into another scope changes which field it sets.
    type.Attribute("Scope", &SetFieldModel::Scope)
        .With(DescriptionAttribute{
            "The scope whose field is set; the nearest scope around the action when it names none.", "Lab"});
}

// A message goes to the one scope that `Target` names, whereas a notification reaches everything
// that listens for it.
void SendMessageModel::Describe(TypeBuilder<SendMessageModel>& type) {
    DescribeElement(type, "Runs the handler that a scope has for a message.");
    type.Attribute("Message", &SendMessageModel::Message)
        .With(DescriptionAttribute{"The message whose handler runs.", "Refill"});
    type.Attribute("Target", &SendMessageModel::Target)
        .With(DescriptionAttribute{"The scope whose handler runs, by `Id` or binding.", "Burette"});
}

void BroadcastNotificationModel::Describe(TypeBuilder<BroadcastNotificationModel>& type) {
    DescribeElement(
        type, "Written by a recorded play history: the replay waits until the lab has sent the same notification.");
    type.Attribute("Notification", &BroadcastNotificationModel::Notification)
        .OmittedAt(Enums::Notification::None)
        .With(DescriptionAttribute{"The notification sent to every trigger, condition and wait that listens for it."});
    // The class derives from `ActionModel` and not from the asynchronous base, so it has a
    // `Parameter` of its own.
    type.Attribute("Parameter", &BroadcastNotificationModel::Parameter)
        .OmittedAt("")
        .With(DescriptionAttribute{"The parameter that the notification carries.", "Briefing"});
}

// Conditions cannot make the cancelling depend on anything. If a list holds a `CancelEvent` as its
// third action and its conditions do not match, the event is cancelled all the same; they can hold
// back only the sound.
void CancelEventModel::Describe(TypeBuilder<CancelEventModel>& type) {
    DescribeElement(type, "Cancels the learner's action that fired its trigger, such as a drop: a `CancelEvent` "
                          "anywhere in the list that the trigger runs cancels it as the list starts, whatever its own "
                          "conditions; the action itself only plays the sound of refusal.");
    type.Attribute("NotifyUser", &CancelEventModel::NotifyUser)
        .OmittedAt(true)
        .With(DescriptionAttribute{"A sound tells the learner that what they did was refused."});
}

void DebugModel::Describe(TypeBuilder<DebugModel>& type) {
    DescribeElement(type, "Writes a line to the log, for the author.");
    type.Implements<Interfaces::ITargetModel>();
    // With a target whose value is 0.25, `Volume is now {0}` logs `Volume is now 0.25`.
    type.Attribute("Message", &DebugModel::Message)
        .OmittedAt("")
        .With(DescriptionAttribute{"The line written to the log; `{0}` in it stands for the value of `Target`.",
                                   "Volume is now {0}"});
    type.Attribute("Target", &DebugModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"A binding whose value the message shows.", "{Binding Volume, ElementId=Beaker}"});
}

// The task's condition is passed over but its lock is not, so earlier steps must have unlocked it.
void CompleteTaskModel::Describe(TypeBuilder<CompleteTaskModel>& type) {
    DescribeElement(type, "Completes an unlocked task, whatever its condition says.");
    type.Attribute("TargetTask", &CompleteTaskModel::TargetTask)
        .With(DescriptionAttribute{"The task to complete, which must be unlocked.", "TakeJug"});
}

void MissionActionModel::Describe(TypeBuilder<MissionActionModel>& type) {
    DescribeElement(type, "The attributes of an action on a mission.");
    // An action that names no mission works on the one around it, so the same action copied into
    // another mission acts on that one.
    type.Attribute("TargetMission", &MissionActionModel::TargetMission)
        .With(DescriptionAttribute{"The mission acted on; the mission that holds the action when it names none.",
                                   "Titration"});
}

void OpenURLModel::Describe(TypeBuilder<OpenURLModel>& type) {
    DescribeElement(type, "Opens a web address in the browser.");
    type.Attribute("URL", &OpenURLModel::URL)
        .With(DescriptionAttribute{"The web address to open.", "https://example.org/titration"});
    type.Attribute("BrowserTarget", &OpenURLModel::BrowserTarget)
        .With(DescriptionAttribute{"In a browser, the window or frame that the address opens in, such as `_blank`.",
                                   "_blank"});
}

// It adds no attribute, because the conditions and their timeout are inherited. For other actions
// the conditions decide whether to run; here their matching is what ends the action.
void WaitForConditionModel::Describe(TypeBuilder<WaitForConditionModel>& type) {
    DescribeElement(type, "Waits until its conditions match.");
}

// Ending does not leave the lab: a script that should also return to the launcher needs an
// `ExitGame` action after this one.
void EndGameModel::Describe(TypeBuilder<EndGameModel>& type) {
    DescribeElement(type, "Tells the page that hosts the lab and the server that the lab has been played to its end, "
                          "and saves the play history; the lab stays open.");
}

void ExitGameModel::Describe(TypeBuilder<ExitGameModel>& type) {
    DescribeElement(type, "Leaves the lab for the launcher.");
}

void SaveActionModel::Describe(TypeBuilder<SaveActionModel>& type) {
    DescribeElement(type, "Saves the game.");
}

// The mission comes from the shared base, as it does for skipping.
void ResetMissionModel::Describe(TypeBuilder<ResetMissionModel>& type) {
    DescribeElement(type, "Starts the tasks of a mission over.");
}

void SkipMissionModel::Describe(TypeBuilder<SkipMissionModel>& type) {
    DescribeElement(type, "Skips a mission.");
}

} // namespace Zemra::Zarar::Model::Actions
