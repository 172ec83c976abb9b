/*
 * Checks the player of a lab scene: what its hands hold, what it tells the camera, how fades end,
 * which hand animation it listens to and when it is shown. The tests begin in the lab that SetUp
 * builds with three elements, and one replaces it with scenes of its own. They act on GetPlayer()
 * and collect what its events report, in a local vector or in the inherited Heard, so that the
 * order and number of reports are compared as well as their content.
 */
#include "foundation/environment/KelvoHelper.h"
#include "model/scene/SceneModels.h"
#include "viewmodels/scene/elements/LabTest.h"
#include "viewmodels/scene/placeholders/PlayerHandAnimations.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using Helpers::PlayerHandAnimations::DefaultPlayerHandAnimation;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;

class PlayerTest : public Testing::LabTest {
protected:
    void SetUp() override { StartLab(R"(<Element Id="Flask"/><Element Id="Beaker"/><Element Id="Bench"/>)"); }

    // Keeps the order in which the player lists its elements, so the ElementsAre checks depend on
    // that order too.
    std::vector<std::string> Holding() const {
        std::vector<std::string> ids;
        for (const Ptr<Element> element : *GetPlayer().GetHoldingElements()) {
            ids.push_back(element->GetId());
        }
        return ids;
    }
};

TEST_F(PlayerTest, KnowsWhatEachHandHoldsAndWhichIsFree) {
    auto& right = Find<Hand>("RightHand");
    auto& left = Find<Hand>("LeftHand");
    right.SetCurrentElement(Find<Element>("Flask"));
    left.SetCurrentElement(Find<Element>("Beaker"));
    EXPECT_THAT(Holding(), ElementsAre("Flask", "Beaker"));
    EXPECT_FALSE(GetPlayer().GetFreeHand());
    // Both hands are full here, and Unknown, which names no particular hand, is answered with what
    // the right hand holds.
    EXPECT_EQ(GetPlayer().GetHoldingElement(HandType::Unknown)->GetId(), "Flask");
    EXPECT_EQ(GetPlayer().HandHoldingElement(Find<Element>("Beaker")), HandType::Secondary);
    EXPECT_EQ(GetPlayer().HandHoldingElement(Find<Element>("Bench")), HandType::Unknown);

    // Giving the Flask to the left hand takes it out of the right one and displaces the Beaker. If
    // the right hand kept it, Holding() would list the Flask twice and no hand would be free.
    left.SetCurrentElement(Find<Element>("Flask"));
    EXPECT_THAT(Holding(), ElementsAre("Flask"));
    EXPECT_EQ(GetPlayer().GetFreeHand(), &right);
    left.SetCurrentElement(nullptr);
    EXPECT_THAT(Holding(), IsEmpty());
    // With both hands empty the right hand is the one offered.
    EXPECT_EQ(GetPlayer().GetFreeHand(), &right);
    EXPECT_FALSE(GetPlayer().IsHoldingElement(Find<Element>("Flask")));
}

TEST_F(PlayerTest, FindsAHandOnlyOfATypeThatItHas) {
    // Replaces the lab of SetUp with a player that has one hand. GetOppositeHand fails with the
    // same message as a direct request for the Secondary hand.
    StartScene("", R"(<Player><Hands><Hand Id="OnlyHand" HandType="Primary"/></Hands></Player>)");
    EXPECT_EQ(GetPlayer().GetHandByType(HandType::Primary)->GetId(), "OnlyHand");
    EXPECT_THAT(FailureOf([&] { GetPlayer().GetHandByType(HandType::Secondary); }),
                HasSubstr("Could not find hand of type 'Secondary'!"));
    EXPECT_THAT(FailureOf([&] { Find<Hand>("OnlyHand").GetOppositeHand(); }),
                HasSubstr("Could not find hand of type 'Secondary'!"));

    // Without any hands the same lookups give null instead of throwing.
    StartScene("", R"(<Player/>)");
    EXPECT_FALSE(GetPlayer().GetHandByType(HandType::Primary));
    EXPECT_FALSE(GetPlayer().GetHoldingElement(HandType::Unknown));
}

TEST_F(PlayerTest, TellsTheCameraWhereTheLearnerIsAndLooks) {
    std::vector<std::string> camera;
    GetPlayer().OnPlayerMove +=
        {Testing::Owner(), [&](Kelvo::Vector3 at) { camera.push_back(Format("move {0}", at.x)); }};
    GetPlayer().OnPlayerRotated +=
        {Testing::Owner(), [&](Kelvo::Vector2 angle) { camera.push_back(Format("turn {0}", angle.y)); }};
    GetPlayer().SetCurrentPosition({2, 0, 0});
    GetPlayer().SetCurrentLookAngle({0, 30});
    // A zero angle is not reported: the list still ends with "turn 30" and gains no "turn 0".
    GetPlayer().SetCurrentLookAngle({0, 0});
    EXPECT_THAT(camera, ElementsAre("move 2", "turn 30"));

    // A deactivated player no longer reports its look angle, so the 45 does not arrive.
    GetPlayer().Deactivate();
    GetPlayer().SetCurrentLookAngle({0, 45});
    EXPECT_THAT(camera, ElementsAre("move 2", "turn 30"));
}

TEST_F(PlayerTest, AFadeEndsWithTheCameraAsAsked) {
    // Nobody listens to OnFadeMainCamera yet, so the fade finishes within the call. The callback
    // still finds the camera enabled; it is switched off only after the callback has run.
    GetPlayer().FadeMainCamera(
        false, {Testing::Owner(), [this] { Heard.push_back(Format("{0}", GetPlayer().IsMainCameraEnabled())); }});
    EXPECT_THAT(Heard, ElementsAre("True"));
    EXPECT_FALSE(GetPlayer().IsMainCameraEnabled());

    Callback finish;
    // This listener keeps the finishing callback instead of calling it, which holds the fade open.
    // The camera stays enabled until finish() runs, and then ends disabled as the last argument
    // asked.
    GetPlayer().OnFadeMainCamera += {Testing::Owner(), [&](bool, Callback onFinish) { finish = onFinish; }};
    GetPlayer().FadeMainCamera(true, nullptr, false);
    EXPECT_TRUE(GetPlayer().IsMainCameraEnabled());
    finish();
    EXPECT_FALSE(GetPlayer().IsMainCameraEnabled());
}

TEST_F(PlayerTest, ListensOnlyToTheHandAnimationThatItHas) {
    const auto first = Make<DefaultPlayerHandAnimation>(GetPlayer());
    const auto second = Make<DefaultPlayerHandAnimation>(GetPlayer());
    Listen(GetPlayer().IsHandAnimatingChanged, "Changed");
    GetPlayer().ResetPlayerHandAnimation(*first);
    GetPlayer().ResetPlayerHandAnimation(*second);
    // Setting the same animation again must not subscribe to it twice, or one change of it would
    // be heard as two. Setting the second one also drops the first, whose change is no longer
    // heard.
    GetPlayer().ResetPlayerHandAnimation(*second);
    first->IsHandAnimatingChanged();
    EXPECT_THAT(Heard, IsEmpty());
    second->IsHandAnimatingChanged();
    EXPECT_THAT(Heard, ElementsAre("Changed"));
}

TEST_F(PlayerTest, StubsStandInForHandsOnlyWithoutThePlatform) {
    const auto caller = Make<Object>();
    GetPlayer().StartAnimateHandToStub(*caller);
    EXPECT_TRUE(GetPlayer().IsHandsAnimating());
    // Start and stop must alternate: a second start throws, and so does a stop when nothing is
    // animating.
    EXPECT_THAT(FailureOf([&] { GetPlayer().StartAnimateHandToStub(*caller); }),
                HasSubstr("Hand is already animating."));
    GetPlayer().StopAnimateHandToStub(*caller);
    EXPECT_FALSE(GetPlayer().IsHandsAnimating());
    EXPECT_THAT(FailureOf([&] { GetPlayer().StopAnimateHandToStub(*caller); }), HasSubstr("Hand is not animating."));

    // The flag is set on the helper class and not on the player, so it is put back at the end of
    // the test.
    Helpers::KelvoHelper::SetIsKelvoAvailable(true);
    EXPECT_THAT(FailureOf([&] { GetPlayer().StartAnimateHandToStub(*caller); }),
                HasSubstr("Cannot be used when Kelvo is available."));
    Helpers::KelvoHelper::SetIsKelvoAvailable(false);
}

TEST_F(PlayerTest, ComesAndGoesWithItsSceneButNotWithALoader) {
    Player& player = GetPlayer();
    Collections::SceneCollection& scenes = *GetEngine().GetScenes();
    // Hidden beforehand, so that a loader scene that showed the player would be noticed.
    player.Hide();
    const auto loader = Make<LoaderScene>(*Make<Model::SceneModel>(), GetEngine());
    scenes.OnSceneChangedAction(loader);
    loader->OnSceneLoadCompleted();
    EXPECT_FALSE(player.IsShown());

    Scene& lab = Find<Scene>("Lab");
    // The same two calls that left the player hidden for the loader show it, hands included, for
    // an ordinary scene.
    scenes.OnSceneChangedAction(lab);
    lab.OnSceneLoadCompleted();
    EXPECT_TRUE(player.IsShown());
    EXPECT_TRUE(Find<Hand>("RightHand").IsShown());
    lab.Hide();
    EXPECT_FALSE(player.IsShown());
    EXPECT_FALSE(Find<Hand>("LeftHand").IsShown());
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
