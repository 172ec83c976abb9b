/*
 * Checks how a recorded action-based history is turned into interactions and when the second of
 * them may be replayed. Both tests start a scene, wrap some recorded actions between two clicks,
 * load the text and hand the resulting model to GetManualInteractions. They then feed events to
 * the second interaction and watch which requirements are used up. The scene has to be started
 * before the history is built, because the interactions are worked out against the running
 * engine's model.
 */
#include "playhistory/replay/ManualInteraction.h"

#include "model/EngineModel.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "playhistory/PlayHistoryLoader.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental {
namespace {

using Type = ActionEventType;

/// The learner clicked "a" at one second and "b" at four; what the simulation did in between differs by case. The
/// simulation's own clock runs the action "Tick".
class ReplayRulesTest : public Testing::EngineFixture {
protected:
    // Wraps `between` in a full history. The doubled braces come out of Format as single ones, so
    // the target reads {Binding ElementId=Cup}. The text goes through the loader, and CastOrThrow
    // stops the test if the loader takes it for another kind of history.
    std::vector<ManualInteraction> InteractionsOf(const std::string& between) {
        const Ref<Model::IPlayHistoryModel> history =
            PlayHistoryLoader::Read(Format(R"(<{0} RandomSeed="1"><Actions>
                <UserActionStart Time="1"><Click Id="a" Target="{{Binding ElementId=Cup}}"/></UserActionStart>
                {1}
                <UserActionStart Time="4"><Click Id="b" Target="{{Binding ElementId=Cup}}"/></UserActionStart>
                </Actions></{0}>)",
                                           TypeOf<Model::ActionBasedPlayHistoryModel>().GetXmlRootName(), between));
        // The engine's model is passed along with the actions; with it the actions of a simulation
        // can be told apart from those of the lab, as the row with the path S expects.
        return GetManualInteractions(*CastOrThrow<Model::ActionBasedPlayHistoryModel>(history).Actions,
                                     CastOrThrow<ViewModels::Base>(GetEngine()).GetModel<Model::EngineModel>());
    }
};

// TimeToWait runs from the last counted action to the click at 4: an end at 2 leaves 2, ends at 2
// and 2.5 leave 1.5. The end of a WaitAction at 3 is not waited for but still counts, leaving 1.
// The simulation's own end, path S, is neither waited for nor counted, so the wait reaches back to
// the first click: 4 - 1 = 3.
TEST_F(ReplayRulesTest, AnInteractionIsReadyOnceTheActionsThatEndedBeforeItHaveEndedAgain) {
    StartScene(R"(<Container Id="Cup"/>)", R"(<Simulations><Simulation Id="Growth"><Actions>
        <Wait Id="Tick" HashedPath="S" Duration="1"/></Actions></Simulation></Simulations>)");
    // Events holds what happens during the replay, in order. Two recorded ends of the same path
    // need two events, so one Completed for A leaves the interaction unready.
    const struct {
        const char* Between;
        std::vector<std::pair<Type, std::string>> Events;
        bool IsReady;
        double TimeToWait;
    } cases[] = {
        {R"(<AutoActionEnd HashedPath="A" Time="2"/>)", {{Type::Completed, "A"}}, true, 2},
        {R"(<AutoActionEnd HashedPath="A" Time="2"/>)", {{Type::Cancelled, "A"}}, true, 2},
        {R"(<AutoActionEnd HashedPath="A" Time="2"/>)", {{Type::InvocationIgnored, "A"}}, true, 2},
        {R"(<AutoActionEnd HashedPath="A" Time="2"/>)", {{Type::Invoked, "A"}}, false, 2},
        {R"(<AutoActionEnd HashedPath="A" Time="2"/>)", {{Type::Completed, "B"}}, false, 2},
        {R"(<AutoActionEnd HashedPath="A" Time="2"/><AutoActionEnd HashedPath="A" Time="2.5"/>)",
         {{Type::Completed, "A"}},
         false,
         1.5},
        {R"(<AutoActionEnd HashedPath="A" Time="2"/><AutoActionEnd HashedPath="A" Time="2.5"/>)",
         {{Type::Completed, "A"}, {Type::Cancelled, "A"}},
         true,
         1.5},
        // Recorded cancellations, starts and refusals use up their own events but never hold the learner back.
        {R"(<AutoActionStart HashedPath="A" Time="2"/><AutoActionStart HashedPath="R" Ignored="true" Time="2"/>
            <AutoActionEnd HashedPath="C" Cancelled="true" Time="2"/>)",
         {},
         true,
         2},
        {R"(<AutoActionEnd HashedPath="W" ElementName="WaitAction" Time="3"/>)", {}, true, 1},
        {R"(<AutoActionEnd HashedPath="S" Time="3"/>)", {}, true, 3},
    };
    for (const auto& row : cases) {
        // Built afresh for every row, since satisfying a requirement uses it up.
        std::vector<ManualInteraction> interactions = InteractionsOf(row.Between);
        ASSERT_EQ(interactions.size(), 2u) << row.Between;
        EXPECT_TRUE(interactions[0].IsReadyToInvoke()) << "the first waits for nothing";
        ManualInteraction& next = interactions[1];
        // The click before this one has to complete; its being invoked is not enough and must not
        // use the requirement up, or the next line would fail.
        EXPECT_FALSE(next.SatisfyUserActionRequirement(Type::Invoked, "a"));
        EXPECT_TRUE(next.SatisfyUserActionRequirement(Type::Completed, "a")) << row.Between;
        EXPECT_FALSE(next.SatisfyUserActionRequirement(Type::Completed, "a")) << "met once";
        for (const auto& [type, identity] : row.Events) {
            next.SatisfyRequirement(type, identity);
        }
        EXPECT_EQ(next.IsReadyToInvoke(), row.IsReady) << row.Between;
        EXPECT_DOUBLE_EQ(next.TimeToWait, row.TimeToWait) << row.Between;
        // The whole gap between the clicks, 4 - 1, whatever was recorded in between.
        EXPECT_DOUBLE_EQ(next.EntireDuration, 3) << row.Between;
    }
}

TEST_F(ReplayRulesTest, RecordedCancellationsAndIgnoredStartsAreWaitedForAndUseUpTheirOwnEventsOnce) {
    StartScene(R"(<Container Id="Cup"/>)");
    std::vector<ManualInteraction> interactions =
        InteractionsOf(R"(<AutoActionStart HashedPath="A" Time="2"/><AutoActionStart HashedPath="R" Ignored="true"
            Time="2"/><AutoActionEnd HashedPath="C" Cancelled="true" Time="2"/><AutoActionEnd HashedPath="E"
            Time="2"/>)");
    ASSERT_EQ(interactions.size(), 2u);
    EXPECT_THAT(interactions[0].GetIdentities(), testing::ElementsAre("")) << "the first waits for nothing";
    ManualInteraction& next = interactions[1];
    EXPECT_THAT(next.GetIdentities(), testing::UnorderedElementsAre("a", "A", "R", "C", "E"));
    // The order matters: the first two rows offer an event of the wrong kind, which must leave the
    // requirement in place for the right kind further down. Every match is then repeated to show
    // that it counts once.
    const struct {
        Type Event;
        const char* Identity;
        bool IsUsed;
    } events[] = {
        {Type::Cancelled, "R", false},        {Type::InvocationIgnored, "C", false},
        {Type::InvocationIgnored, "R", true}, {Type::InvocationIgnored, "R", false},
        {Type::Cancelled, "C", true},         {Type::Cancelled, "C", false},
        {Type::Invoked, "A", true},           {Type::Invoked, "A", false},
    };
    for (const auto& [event, identity, isUsed] : events) {
        EXPECT_EQ(next.SatisfyRequirement(event, identity), isUsed) << static_cast<int>(event) << " " << identity;
    }
    // The three used identities are gone. "a" is left because it is met through
    // SatisfyUserActionRequirement, and "E" because no event has named it yet.
    EXPECT_THAT(next.GetIdentities(), testing::UnorderedElementsAre("a", "E"));
    EXPECT_TRUE(next.SatisfyRequirement(Type::Cancelled, "E")) << "a cancellation also ends what was to complete";
    EXPECT_TRUE(next.SatisfyUserActionRequirement(Type::Completed, "a"));
    EXPECT_TRUE(next.IsReadyToInvoke());
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental
