#pragma once

#include "engine/Forward.h"
#include "foundation/collections/RefCountingHashSet.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {
class ActionReplayModel;
}

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

ENUM(ActionEventType, None, Cancelled, Invoked, Completed, InvocationIgnored);

namespace Experimental {

/// One recorded interaction, with what the content did between the one before it and this one. It is ready
/// when that interaction and those actions have ended again; the starts only use up their own events.
struct ManualInteraction {
    using Identities = Helpers::RefCountingHashSet<std::string>;

    bool IsReadyToInvoke() const { return RequiredCompletions.GetCount() == 0 && RequiredUserActionId.empty(); }
    /// These tell whether the event was one that the interaction waited for.
    bool SatisfyRequirement(ActionEventType type, const std::string& identity);
    bool SatisfyUserActionRequirement(ActionEventType type, const std::string& id);
    /// Everything that it waits for.
    std::vector<std::string> GetIdentities() const;

    /// What few interactions wait for: actions that end by being cancelled and starts that are ignored.
    struct RareRequirements {
        Identities Cancellations;
        Identities IgnoredInvocations;
    };

    /// The rare requirements, made when the first is added.
    RareRequirements& GetRare();

    Ref<Model::Actions::ActionModel> Action;
    Identities RequiredStarts;
    Identities RequiredCompletions;
    /// Null while there are none: a long history keeps every interaction for the whole replay.
    std::unique_ptr<RareRequirements> Rare;
    /// Empty once met.
    std::string RequiredUserActionId;
    /// The learner's pause after the last thing that ended, in seconds.
    double TimeToWait = 0;
    /// The seconds since the interaction before.
    double EntireDuration = 0;
};

/// The actions of lab-time simulations run on a clock of their own, so they are left out of what is waited for.
std::vector<ManualInteraction> GetManualInteractions(const List<Model::ActionReplayModel>& records,
                                                     const Model::EngineModel& engineModel);

} // namespace Experimental
} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased
