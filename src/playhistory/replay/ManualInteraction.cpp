/*
 * Splits a recorded history into interactions, each with the action events that have to occur
 * before it. GetManualInteractions gathers starts and ends into the next interaction until a user
 * record closes it. During a replay the Satisfy methods strike off requirements as events come in,
 * and GetIdentities tells what is still open. Actions that belong to the engine's simulations are
 * left out of the requirements.
 */
#include "playhistory/replay/ManualInteraction.h"

#include "model/Models.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental {
namespace {

// Ends of actions with this element name are not required, though their starts are and their end
// times still count.
constexpr std::string_view WaitActionName = "WaitAction";

OrderedSet<std::string> CollectSimulationActions(const Model::EngineModel& engineModel) {
    OrderedSet<std::string> identities;
    for (const auto simulation : *engineModel.Simulations) {
        if (!simulation->Actions) {
            continue;
        }
        simulation->Actions->UpdateModels([&](Model::BaseModel& model) {
            // Only actions with a hashed path are collected, since the records are compared by
            // that path.
            if (const auto action = Cast<Model::Actions::ActionModel>(model);
                action && !action->HashedPath.value_or("").empty()) {
                identities.Add(*action->HashedPath);
            }
        });
    }
    return identities;
}

} // namespace

// True only when the event struck off a requirement.
bool ManualInteraction::SatisfyRequirement(ActionEventType type, const std::string& identity) {
    switch (type) {
    case ActionEventType::Invoked:
        return RequiredStarts.Remove(identity);
    case ActionEventType::Completed:
        return RequiredCompletions.Remove(identity);
    case ActionEventType::Cancelled:
        // A recorded cancellation is used up first; failing that, a cancelled action also
        // satisfies a recorded completion, so the replay need not wait for an end that will not
        // come. The reverse does not hold: a completion does not satisfy a recorded cancellation.
        // Ignored invocations below follow the same pattern.
        return (Rare && Rare->Cancellations.Remove(identity)) || RequiredCompletions.Remove(identity);
    case ActionEventType::InvocationIgnored:
        return (Rare && Rare->IgnoredInvocations.Remove(identity)) || RequiredCompletions.Remove(identity);
    case ActionEventType::None:
        break;
    }
    return false;
}

bool ManualInteraction::SatisfyUserActionRequirement(ActionEventType type, const std::string& id) {
    // The test for an empty id keeps an event without one from matching when no user action is
    // required.
    if (type != ActionEventType::Completed || id.empty() || id != RequiredUserActionId) {
        return false;
    }
    // Cleared so that the same id cannot satisfy the requirement twice.
    RequiredUserActionId.clear();
    return true;
}

ManualInteraction::RareRequirements& ManualInteraction::GetRare() {
    // Created on first use, so an interaction without cancelled or ignored actions carries only a
    // null pointer.
    if (!Rare) {
        Rare = std::make_unique<RareRequirements>();
    }
    return *Rare;
}

std::vector<std::string> ManualInteraction::GetIdentities() const {
    // A set, so an action required both as a start and as a completion is listed once.
    OrderedSet<std::string> identities{RequiredUserActionId};
    const RareRequirements* rare = Rare.get();
    for (const Identities* required : {&RequiredStarts, &RequiredCompletions, rare ? &rare->Cancellations : nullptr,
                                       rare ? &rare->IgnoredInvocations : nullptr}) {
        if (!required) {
            continue;
        }
        for (const std::string& identity : required->GetItems()) {
            identities.Add(identity);
        }
    }
    return identities.ToVector();
}

std::vector<ManualInteraction> GetManualInteractions(const List<Model::ActionReplayModel>& records,
                                                     const Model::EngineModel& engineModel) {
    const OrderedSet<std::string> simulationActions = CollectSimulationActions(engineModel);
    std::vector<ManualInteraction> interactions;
    // Collects requirements for the interaction still to come; what is gathered after the last
    // user record is dropped on return.
    ManualInteraction next;
    double lastEndTime = 0;
    double previousTime = 0;
    for (const auto record : records) {
        if (const auto start = Cast<Model::AutoActionStartModel>(record)) {
            if (const std::string path = start->HashedPath.value_or("");
                !path.empty() && !simulationActions.Contains(path)) {
                (start->Ignored ? next.GetRare().IgnoredInvocations : next.RequiredStarts).Add(path);
            }
        } else if (const auto end = Cast<Model::AutoActionEndModel>(record)) {
            const std::string path = end->HashedPath.value_or("");
            // Skipped before the time is noted, so the end of a simulation action does not shorten
            // the wait either.
            if (simulationActions.Contains(path)) {
                continue;
            }
            if (!path.empty() && end->ElementName != WaitActionName) {
                (end->Cancelled ? next.GetRare().Cancellations : next.RequiredCompletions).Add(path);
            }
            lastEndTime = std::max<double>(lastEndTime, end->Time);
        } else if (const auto user = Cast<Model::UserActionStartModel>(record)) {
            next.Action = Require(user->Action, "interactionModel");
            // Waiting counts from the latest action end or the previous interaction, whichever is
            // later; the whole duration counts from the previous interaction alone. With
            // interactions at 8 and 12 and an action end at 10, the second one gets a wait of 2
            // and a duration of 4.
            next.TimeToWait = user->Time - std::exchange(lastEndTime, user->Time);
            next.EntireDuration = user->Time - std::exchange(previousTime, user->Time);
            // The next interaction starts out requiring this one's id, which keeps the
            // interactions in their recorded order.
            interactions.push_back(std::exchange(next, {.RequiredUserActionId = user->Action->GetId()}));
        }
    }
    // They are kept for the whole replay, and a long history's room to grow was up to half as much again.
    interactions.shrink_to_fit();
    return interactions;
}

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental
