/*
 * Drives the right hand of a test rig through its requests (pick up, drop, pour, move, cancel,
 * stream of touches) and checks where the hand goes, which animator state it shows and when its
 * callbacks come. A test opens with `StartLab`, places objects, makes a request on `Right` and
 * then lets time pass with `Run` or `Step`. Callbacks made by `Note` leave their name and time in
 * `Heard`, which `TimeOf` and `Names` read back. Tests set `Elapsed` to 0 before a second request,
 * so that its times count from that request. The last suite goes through the pouring manager
 * instead, which steers the roll of the hand by a tilt.
 */
#include "views/player/HandRig.h"

#include "addons/highlights/HighlightableObject.h"
#include "engine/managers/PouringManager.h"
#include "support/ChemistryDocument.h"
#include "viewmodels/scene/containers/Container.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "views/player/hands/HandControllerHelper.h"
#include "views/scene/components/QuintorElement.h"

namespace Testing {
namespace {

using Kelvo::Vector3;
using HandSide = Zemra::Zarar::Views::HandSide;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Optional;

// The matcher below stands outside the fixture class, so it needs the frame length under a name of
// the namespace.
constexpr double Frame = HandRigTest::Frame;

// Takes an optional time: an event that never came is empty and fails here instead of being
// dereferenced. Events are seen at frame ends, hence a tolerance of two and a half frames either
// way.
MATCHER_P(IsAbout, seconds, "") {
    return arg && std::abs(*arg - seconds) <= 2.5 * Frame;
}

// Drops the times but keeps order and repeats, so that `ElementsAre` on the result also fails on a
// callback that came twice or too early.
std::vector<std::string> Names(const std::vector<std::pair<std::string, double>>& heard) {
    std::vector<std::string> names;
    for (const auto& [name, time] : heard) {
        names.push_back(name);
    }
    return names;
}

// Adds nothing to the rig. It gives these tests their suite name and is the base of the
// parameterised pouring suite at the end.
class SixenseHandControllerTest : public HandRigTest {};

// A pick-up from a table has two halves of half a second: the hand reaches the flask at 0.5 and is
// home with it at 1.0. The grip has to begin about 0.15 seconds before contact, so that the
// fingers close as the hand arrives.
TEST_F(SixenseHandControllerTest, PicksUpAFlaskFromATableGrippingAsTheHandArrives) {
    StartLab();
    GameObject& flask = AddFlaskOnTable({0.3f, -0.2f, 1.2f});
    std::optional<double> gripStarted;
    Right->PickupObject(&flask, Note("contact"), Note("done"));
    for (int frame = 0; frame < 60; ++frame) {
        Run(Frame);
        // The start of a state is polled frame by frame, and the first sighting is kept: later
        // frames in the same state leave the time alone.
        if (!gripStarted && NextState() == "Fist_PickUp") {
            gripStarted = Elapsed;
        }
    }
    EXPECT_THAT(gripStarted, IsAbout(0.35));
    EXPECT_THAT(TimeOf("contact"), IsAbout(0.5));
    EXPECT_THAT(TimeOf("done"), IsAbout(1.0));
    EXPECT_THAT(Names(Heard), ElementsAre("contact", "done"));

    EXPECT_EQ(Right->GetHoldingObject(), &flask);
    EXPECT_EQ(flask.GetTransform().GetParent(), &Right->GetHoldingContainer()->GetTransform());
    // The flask hangs by its grip: the `Grip` child, not the flask's own origin, has to coincide
    // with the holding container.
    EXPECT_THAT(flask.GetTransform().Find("Grip")->GetPosition(),
                IsNear(Right->GetHoldingContainer()->GetTransform().GetPosition()));
    EXPECT_THAT(HandPosition(), IsNear(RestPosition()));
    EXPECT_FALSE(Right->IsAnimatingMovement());
}

TEST_F(SixenseHandControllerTest, AFarPickUpJumpsAtOnceButTakesHoldOnlyAfterHalfASecond) {
    StartLab();
    GameObject& flask = AddFlaskOnTable({4, 0, 4});
    Right->PickupObject(&flask, Note("contact"), Note("done"));
    // No frame has run since the request, so a hand that is already more than 3 away must have
    // jumped inside the call.
    EXPECT_GT(Vector3::Distance(HandPosition(), RestPosition()), 3);
    Run(1.5);
    EXPECT_THAT(TimeOf("contact"), IsAbout(0.5));
    // The hand is far from home, so it comes back at once too.
    EXPECT_THAT(TimeOf("done"), IsAbout(0.5));
    EXPECT_EQ(Right->GetHoldingObject(), &flask);
}

// There is no `Run` in this test: both callbacks, the new parent and the state have to be in place
// when `PickupObject` returns.
TEST_F(SixenseHandControllerTest, ATargetWithoutAParentIsSeatedInsideTheCall) {
    StartLab();
    GameObject& loose = GameObject::Create("Loose");
    Testing::ExpectLogged("The target object 'Loose' has no 'Grip' defined.");
    Right->PickupObject(&loose, Note("contact"), Note("done"));
    EXPECT_THAT(Names(Heard), ElementsAre("contact", "done"));
    EXPECT_EQ(loose.GetTransform().GetParent(), &Right->GetHoldingContainer()->GetTransform());
    // A loose object has no grip: the artists hear of it once, and a dummy takes its place.
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("The target object 'Loose' has no 'Grip' defined.")));
    // The plain grip is expected, not the `Fist_PickUp` that taking a flask from a table goes
    // through.
    EXPECT_EQ(NextState(), "Fist");
}

// The bin's lid starts its throw before the hand arrives, when the eased path is 0.8 done. For the
// second half of a quadratic ease in and out, 1 - 2(1 - t)² = 0.8 gives t = 0.684, and 0.684 of
// half a second is 0.34.
TEST_F(SixenseHandControllerTest, DropsOntoABinThatThrowsWhenTheHandIsMostlyThere) {
    StartLab();
    GameObject& flask = AddFlaskOnTable({0.3f, -0.2f, 1.2f});
    Right->PickupObject(&flask, nullptr, nullptr);
    // The pick-up takes a full second, so after 1.2 the hand is at rest and the drop starts from
    // home.
    Run(1.2);

    GameObject& bin = GameObject::Create("Bin");
    bin.GetTransform().SetPosition({-0.2f, -0.3f, 1});
    GameObject::Create("Container", bin.GetTransform());
    Kelvo::Animation& lid = bin.AddComponent<Kelvo::Animation>();
    const Ref<Kelvo::AnimationClip> throwing = Make<Kelvo::AnimationClip>();
    // With a length of one second the clip is still playing at the check that follows its start,
    // so the poll below can't miss it.
    throwing->ExtendTo(1);
    lid.AddClip(*throwing, "Throw");

    std::optional<double> thrown;
    // Without this the 1.2 seconds of the pick-up would count in all the times below.
    Elapsed = 0;
    Right->DropObject(&bin, true, Note("contact"), Note("done"));
    for (int frame = 0; frame < 60; ++frame) {
        Run(Frame);
        if (!thrown && lid.IsPlaying("Throw")) {
            thrown = Elapsed;
        }
    }
    // Quadratic easing reaches 0.8 after about 0.34 of the half second.
    EXPECT_THAT(thrown, IsAbout(0.34));
    EXPECT_THAT(TimeOf("contact"), IsAbout(0.5));
    EXPECT_THAT(TimeOf("done"), IsAbout(1.0));
    EXPECT_FALSE(Right->IsHoldingObject());
    EXPECT_EQ(CurrentState(), "Idle");
    // Where the flask goes is the model's business.
    EXPECT_EQ(flask.GetTransform().GetParent(), &Right->GetHoldingContainer()->GetTransform());
}

TEST_F(SixenseHandControllerTest, ADropWithoutATargetLetsGoInsideTheCall) {
    StartLab();
    GameObject& loose = GameObject::Create("Loose");
    // The `Grip` child keeps the pick-up from logging an error, which is not what this test is
    // about.
    GameObject::Create("Grip", loose.GetTransform());
    Right->PickupObject(&loose, nullptr, nullptr);
    Right->DropObject(nullptr, false, Note("contact"), Note("done"));
    // Nothing has run since the drop: with nowhere to go, the hand makes both callbacks before the
    // call returns.
    EXPECT_THAT(Names(Heard), ElementsAre("contact", "done"));
    EXPECT_FALSE(Right->IsHoldingObject());
    EXPECT_EQ(NextState(), "Idle");
}

// Four requests are refused: a drop and a pour with an empty hand, a pick-up with a full one, and
// a pour without a target. Each must skip its first callback, since nothing was touched, yet make
// its second, or a caller that waits for the hand would wait for good.
TEST_F(SixenseHandControllerTest, RefusedRequestsStillTellTheModelThatTheHandIsFree) {
    StartLab();
    GameObject& target = AddFlaskOnTable({0, 0, 1}, "Target");
    Testing::ExpectLogged("Trying to drop object from Right hand, but it is not holding anything.");
    Right->DropObject(&target, false, Note("dropped"), Note("drop done"));
    Right->PourContent(&target, nullptr, Note("poured"), Note("pour done"));
    GameObject& loose = GameObject::Create("Loose");
    GameObject::Create("Grip", loose.GetTransform());
    Right->PickupObject(&loose, nullptr, nullptr);
    // Forgets the error of the refused drop, so that the check at the end sees what was logged
    // from here on.
    Log.Clear();
    Testing::ExpectLogged("Cannot hold any more objects. Already holding 'Loose'.");
    Right->PickupObject(&AddFlaskOnTable({0, 0, 1}), Note("picked"), Note("pick done"));
    Right->PourContent(nullptr, nullptr, Note("poured"), Note("pour done"));
    Run(0.1);
    EXPECT_THAT(Names(Heard), ElementsAre("drop done", "pour done", "pick done", "pour done"));
    EXPECT_THAT(Log.Errors(), Contains(HasSubstr("Cannot hold any more objects. Already holding 'Loose'.")));
}

TEST_F(SixenseHandControllerTest, AGripWithAPourStatePoursByPlayingIt) {
    HasPourState = true;
    StartLab();
    GameObject& held = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Held");
    Right->PickupObject(&held, nullptr, nullptr);
    Run(1.2);
    GameObject& beaker = AddFlaskOnTable({0, -0.3f, 1.3f}, "Beaker");
    // Kept to show later that the hand does not turn: with a pour state the animation does the
    // tilting, whereas without one the hand itself rolls.
    const Kelvo::Quaternion turn = Right->GetTransform().GetRotation();
    Elapsed = 0;
    Right->PourContent(&beaker, nullptr, Note("poured"), Note("done"));
    Run(0.3);
    EXPECT_EQ(Right->GetAnimator()->GetFloat("StateSpeed"), 0) << "the pour fades in standing still";
    // This makes 0.55 seconds since the request, just past the half second of the approach, when
    // the state may start to run.
    Run(0.25);
    // The hand has reached the opening without turning, and now plays the pour.
    EXPECT_THAT(HandPosition(), IsNear(beaker.GetTransform().Find("Closure")->GetPosition()));
    EXPECT_LT(Kelvo::Quaternion::Angle(Right->GetTransform().GetRotation(), turn), 0.1f);
    EXPECT_EQ(Right->GetAnimator()->GetFloat("StateSpeed"), 1);
    Run(1.5);
    // The approach takes 0.5, one frame passes before the state runs, and the pour lasts
    // `PourLength`. The way home adds another 0.5 for "done".
    EXPECT_THAT(TimeOf("poured"), IsAbout(0.5 + Frame + PourLength));
    EXPECT_THAT(TimeOf("done"), IsAbout(1.0 + Frame + PourLength));
    EXPECT_THAT(HandPosition(), IsNear(RestPosition()));
}

// An object with neither `Grip` nor `Closure` logs an error for each, but the pour must still run
// to its end and bring the hand home, rather than leave the caller waiting.
TEST_F(SixenseHandControllerTest, AnObjectThatTheArtistsDidNotDescribeIsPouredByTilting) {
    StartLab();
    Testing::ExpectLogged("The target object 'Loose' has no 'Grip' defined.");
    Testing::ExpectLogged("The target object 'Loose' has no Closure collider defined.");
    Right->PickupObject(&GameObject::Create("Loose"), nullptr, nullptr);
    // The pour can follow at once, as picking up an object without a parent is finished inside the
    // call.
    Right->PourContent(&AddFlaskOnTable({0, -0.3f, 1.3f}, "Beaker"), nullptr, Note("poured"), Note("done"));
    Run(2);
    EXPECT_THAT(Names(Heard), ElementsAre("poured", "done"));
    EXPECT_THAT(HandPosition(), IsNear(RestPosition()));
}

TEST_F(SixenseHandControllerTest, CancellingAPlainMoveBringsTheHandHomeFirst) {
    StartLab();
    GameObject& flask = AddFlaskOnTable({0.3f, -0.2f, 1.2f});
    // A hand that is doing nothing has nothing to undo, so the callback comes within the call.
    Right->CancelHandAnimation(Note("idle"));
    EXPECT_THAT(Names(Heard), ElementsAre("idle"));

    Heard.clear();
    // An empty state and a count of 0 make this a plain move, with no animation to play at the
    // target.
    Right->MoveToObject(&flask, "", 0, Note("arrived"));
    Run(0.2);
    const Vector3 halfway = HandPosition();
    Right->CancelHandAnimation(Note("cancelled"));
    Run(0.1);
    // 0.1 seconds after the cancel the hand must have left the place where it was interrupted,
    // which shows that the way back has begun.
    EXPECT_GT(Vector3::Distance(HandPosition(), halfway), 0.001f) << "the move goes on no further than the reverse";
    Run(0.5);
    // "arrived" must not be in the list: the callback of a cancelled move is dropped, and the one
    // given to the cancel comes once the hand is home.
    EXPECT_THAT(Names(Heard), ElementsAre("cancelled"));
    EXPECT_THAT(HandPosition(), IsNear(RestPosition()));
    Right->CancelHandAnimation(Note("again"));
    EXPECT_THAT(Names(Heard), ElementsAre("cancelled", "again"));
}

TEST_F(SixenseHandControllerTest, AMoveWithAStatePlaysItThereAsOftenAsAsked) {
    StartLab();
    GameObject& button = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Button");
    Right->MoveToObject(&button, "Press", 2, Note("done"));
    Run(0.3);
    EXPECT_EQ(Right->GetAnimator()->GetFloat("StateSpeed"), 0) << "the state waits until the hand is there";
    Run(1.5);
    // Half a second to get there, then the state twice over. Unlike a pick-up or a pour, the move
    // adds no way home.
    EXPECT_THAT(TimeOf("done"), IsAbout(0.5 + 2 * PressLength));
    EXPECT_THAT(HandPosition(), IsNear(button.GetTransform().GetPosition()));
    Run(0.5);
    EXPECT_THAT(HandPosition(), IsNear(button.GetTransform().GetPosition())) << "it stays until it is reversed";
}

TEST_F(SixenseHandControllerTest, ChoosesTheGestureOfAVariant) {
    StartLab();
    // One row of the table: the request, the element it is made for, and what is expected of both
    // the animator and the element.
    struct Case {
        std::string Variant;
        std::string AnimatorState;
        bool SetAsActive;
        // Holds full state names such as "Fist_PickUp", not bare variants such as "PickUp".
        std::vector<std::string> VariantStates;
        std::string Played;
        std::string ActiveVariant;
    };
    // The state is looked for under the object's own grip, then under "Fist", and the plain grip
    // is the last resort: "PickUpFromTop" on "TabletGrip" plays "Fist_PickUpFromTop", while "Pour"
    // on it plays "TabletGrip". The active variant changes only on request. It is cleared when no
    // state fits, left alone when the state exists but the element does not list it, and set when
    // it does.
    const std::vector<Case> cases{
        {"PickUp", "Fist", false, {}, "Fist_PickUp", "old"},
        {"PickUpFromTop", "TabletGrip", false, {}, "Fist_PickUpFromTop", "old"},
        {"Pour", "TabletGrip", false, {}, "TabletGrip", "old"},
        {"Missing", "Fist", true, {}, "Fist", ""},
        {"PickUp", "Fist", true, {}, "Fist_PickUp", "old"},
        {"PickUp", "Fist", true, {"Fist_PickUp"}, "Fist_PickUp", "PickUp"},
    };
    for (const Case& test : cases) {
        GameObject& object = GameObject::Create("Held");
        QuintorElement& element = object.AddComponent<QuintorElement>();
        element.AnimatorState = test.AnimatorState;
        element.VariantStates = test.VariantStates;
        // A starting value that is not empty tells a variant that was cleared from one that was
        // left alone.
        element.ActiveVariant = "old";
        Right->SetGestureVariant(test.Variant, test.SetAsActive, &object, 0, nullptr);
        Step();
        EXPECT_EQ(CurrentState(), test.Played) << test.Variant << " on " << test.AnimatorState;
        EXPECT_EQ(element.ActiveVariant, test.ActiveVariant) << test.Variant << " on " << test.AnimatorState;
    }
}

TEST_F(SixenseHandControllerTest, TiltsAHeldFlaskOverAnotherAndGoesHome) {
    StartLab();
    GameObject& held = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Held");
    Right->PickupObject(&held, nullptr, nullptr);
    Run(1.2);
    GameObject& beaker = AddFlaskOnTable({0, -0.3f, 1.3f}, "Beaker");
    // These are references to the live transforms, so the positions read after the pour are those
    // of that moment.
    const Kelvo::Transform& heldClosure = *held.GetTransform().Find("Closure");
    const Kelvo::Transform& beakerClosure = *beaker.GetTransform().Find("Closure");

    Elapsed = 0;
    Right->PourContent(&beaker, nullptr, Note("poured"), Note("done"));
    Run(0.5);
    const Vector3 approach = HandPosition();
    // Stops at the frame that reports the pour, while the hand is still tilted. The limit of 60
    // frames turns a pour that never ends into a failure rather than a hang.
    for (int frame = 0; frame < 60 && !TimeOf("poured"); ++frame) {
        Run(Frame);
    }
    // The hand rolls where it stopped, which puts the held opening just above the other.
    EXPECT_THAT(TimeOf("poured"), IsAbout(1.02));
    EXPECT_THAT(HandPosition(), IsNear(approach));
    // `DeltaAngle` brings the angle into the range around zero, so a roll to the wrong side, read
    // as 270, becomes -90 and fails.
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(0, Right->GetTransform().GetEulerAngles().z), 90, 1);
    EXPECT_THAT(heldClosure.GetPosition(), IsNear(beakerClosure.GetPosition() + Vector3{0, 0.03f, 0}, 0.005f));
    Run(0.7);
    EXPECT_THAT(TimeOf("done"), IsAbout(1.52));
    EXPECT_THAT(HandPosition(), IsNear(RestPosition()));
    EXPECT_EQ(Right->GetHoldingObject(), &held);
    EXPECT_FALSE(Right->IsAnimatingMovement());
}

// Rolling an opening that already faces down would turn it away from the other. The hand therefore
// keeps its rotation, stops with the opening 0.1 above the target, dips to it and rises again, in
// the same half second that a roll takes.
TEST_F(SixenseHandControllerTest, AFlaskWhoseOpeningFacesDownIsDippedOverTheOtherInsteadOfRolled) {
    StartLab();
    GameObject& origin = GameObject::Create("RightHandOrigin", HandsRoot->GetTransform());
    // The origin is put where the hand already is, so home is still `RestPosition` when the end of
    // the test checks it.
    origin.GetTransform().SetPosition(HandPosition());
    Right->SetOrigin(origin.GetTransform());
    GameObject& held = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Held");
    Kelvo::Transform& heldClosure = *held.GetTransform().Find("Closure");
    // Half a turn about x points the opening down. It is done before the pick-up, so the hand
    // meets the flask this way.
    heldClosure.SetLocalEulerAngles({180, 0, 0});
    Right->PickupObject(&held, nullptr, nullptr);
    Run(1.2);
    GameObject& beaker = AddFlaskOnTable({0, -0.3f, 1.3f}, "Beaker");
    const Vector3 opening = beaker.GetTransform().Find("Closure")->GetPosition();

    Elapsed = 0;
    Right->PourContent(&beaker, nullptr, Note("poured"), Note("done"));
    Run(0.5 + Frame);
    const Kelvo::Quaternion approached = Right->GetTransform().GetRotation();
    EXPECT_THAT(heldClosure.GetPosition(), IsNear(opening + Vector3{0, 0.1f, 0}, 0.005f)) << "held above the other";
    float lowest = Kelvo::Mathf::Infinity;
    for (int frame = 0; frame < 60 && !TimeOf("poured"); ++frame) {
        Run(Frame);
        // The lowest point falls between the start and the end of the dip, where the opening is
        // back at 0.1, so it has to be sampled at every frame.
        lowest = std::min(lowest, heldClosure.GetPosition().y);
        EXPECT_LT(Kelvo::Quaternion::Angle(Right->GetTransform().GetRotation(), approached), 0.1f) << "no roll";
    }
    // Down by 0.1 and back up, each in a quarter of a second.
    EXPECT_NEAR(lowest, opening.y, 0.005f);
    EXPECT_THAT(TimeOf("poured"), IsAbout(1.02));
    EXPECT_THAT(heldClosure.GetPosition(), IsNear(opening + Vector3{0, 0.1f, 0}, 0.005f));
    Run(0.7);
    EXPECT_THAT(TimeOf("done"), IsAbout(1.52));
    EXPECT_THAT(HandPosition(), IsNear(RestPosition()));
    EXPECT_FALSE(Right->IsAnimatingMovement());
}

/// Notes when a hand starts and stops touching its object, and whether its tooltip is up.
class TouchedHighlight : public BaseHighlightableObject {
    OBJECT(TouchedHighlight, BaseHighlightableObject)

public:
    bool IsHighlighted() const override { return IsTouched; }
    bool IsConstant() const override { return false; }
    bool IsFlashing() const override { return false; }
    void ConstantOn() override {}
    void ConstantOn(Kelvo::Color /*color*/) override {}
    void ConstantOff() override {}
    void FlashingOn() override {}
    void FlashingOn(Kelvo::Color /*color1*/, Kelvo::Color /*color2*/) override {}
    void FlashingOff() override {}
    void Off() override {}
    // Touch is a flag and not a count: one exit ends it, however many enters came before.
    void OnHandEnter(Ptr<Kelvo::Collider> /*handCollider*/) override { IsTouched = true; }
    void OnHandExit(Ptr<Kelvo::Collider> /*handCollider*/) override { IsTouched = false; }
    // Overrides nothing: it is reached by its name, under which `Describe` registers it.
    void OnTooltip(bool isShown) { IsTooltipShown = isShown; }

    bool IsTouched = false;
    bool IsTooltipShown = false;
};

void TouchedHighlight::Describe(TypeBuilder<TouchedHighlight>& type) {
    // Without this entry the hand could not find the method by name, and `IsTooltipShown` would
    // stay false.
    type.Method("OnTooltip", &TouchedHighlight::OnTooltip);
}

TEST_F(SixenseHandControllerTest, TheGrabbingAreaLightsUpTheInnermostOfWhatItTouches) {
    StartLab();
    // Puts every candidate at the hand's own position, so that size alone decides which is
    // innermost.
    const auto candidate = [&](const std::string& name, Vector3 size) -> GameObject& {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(HandPosition());
        object.AddComponent<Kelvo::BoxCollider>().SetSize(size);
        object.AddComponent<TouchedHighlight>();
        return object;
    };
    GameObject& box = candidate("Box", Vector3::One * 0.4f);
    GameObject& vial = candidate("Vial", Vector3::One * 0.05f);
    Right->OnTriggerUpdate(*box.GetComponent<Kelvo::Collider>(), true);
    EXPECT_EQ(Right->GetCurrentTargetObject(), &box);
    Right->OnTriggerUpdate(*vial.GetComponent<Kelvo::Collider>(), true);
    EXPECT_EQ(Right->GetCurrentTargetObject(), &vial);
    // The larger box is still touched, but is the one kept from lighting up while the vial inside
    // it is the target.
    EXPECT_EQ(Right->GetBanHighlight(), &box);
    EXPECT_TRUE(vial.GetComponent<TouchedHighlight>()->IsTouched);
    EXPECT_FALSE(box.GetComponent<TouchedHighlight>()->IsTouched);

    // An empty hand points at a screen rather than light anything up.
    GameObject& screen = GameObject::Create("Screen");
    screen.AddComponent<QuintorElement>().Type = QuintorElement::ElementTypes::Screen;
    Right->OnTriggerUpdate(screen.AddComponent<Kelvo::BoxCollider>(), true);
    EXPECT_EQ(Right->GetCurrentTargetObject(), &screen);
    EXPECT_TRUE(Right->GetAnimator()->GetBool("Point"));
    EXPECT_FALSE(vial.GetComponent<TouchedHighlight>()->IsTouched);

    // Leaving a screen lets the finger go half a second later, unless it points again.
    Right->OnTriggerUpdate(*screen.GetComponent<Kelvo::Collider>(), false);
    // The vial was never reported as left, so it becomes the target again without a new touch.
    EXPECT_EQ(Right->GetCurrentTargetObject(), &vial);
    Run(0.4);
    EXPECT_TRUE(Right->GetAnimator()->GetBool("Point"));
    // 0.4 and 0.2 add up to 0.6 seconds, so the two checks lie on either side of the half second.
    Run(0.2);
    EXPECT_FALSE(Right->GetAnimator()->GetBool("Point"));
}

TEST_F(SixenseHandControllerTest, WhatTheGrabbingAreaNoLongerTouchesOrNowHoldsIsLetGo) {
    StartLab();
    GameObject& vial = GameObject::Create("Vial");
    GameObject::Create("Grip", vial.GetTransform());
    vial.GetTransform().SetPosition(HandPosition());
    Kelvo::Collider& collider = vial.AddComponent<Kelvo::BoxCollider>();
    const TouchedHighlight& highlight = vial.AddComponent<TouchedHighlight>();
    Right->OnTriggerUpdate(collider, true);
    EXPECT_TRUE(highlight.IsTouched);
    EXPECT_TRUE(highlight.IsTooltipShown);

    Right->OnTriggerUpdate(collider, false);
    EXPECT_FALSE(Right->GetCurrentTargetObject());
    EXPECT_FALSE(highlight.IsTouched);
    EXPECT_FALSE(highlight.IsTooltipShown);

    // What the hand takes is skipped from then on, so it is no longer lit either.
    Right->OnTriggerUpdate(collider, true);
    // An assertion, because the checks after the pick-up would pass for no reason if the vial had
    // not been lit first.
    ASSERT_TRUE(highlight.IsTouched);
    // The vial has no parent, so it is in the hand when the call returns and no frame is needed
    // before the checks.
    Right->PickupObject(&vial, nullptr, nullptr);
    EXPECT_EQ(Right->GetHoldingObject(), &vial);
    EXPECT_FALSE(highlight.IsTouched);
    EXPECT_FALSE(highlight.IsTooltipShown);
}

// A left hand mirrors an object's rotation by keeping x and turning the signs of y and z: {10, 20,
// 30} becomes {10, -20, -30}. A tablet is exempt, and the row "tabletGRIP" shows that the state's
// name is compared without regard to case.
TEST_F(SixenseHandControllerTest, TheLeftHandMirrorsWhatItHoldsButATablet) {
    StartLab();
    Right->SetHandAs(HandSide::Left, HandType::Secondary);
    const struct {
        std::string AnimatorState;
        Vector3 Angles;
    } cases[] = {{"Fist", {10, -20, -30}}, {"TabletGrip", {10, 20, 30}}, {"tabletGRIP", {10, 20, 30}}};
    for (const auto& test : cases) {
        GameObject& tool = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Tool");
        tool.GetTransform().Find("Grip")->SetLocalPosition({0.02f, 0.1f, 0});
        QuintorElement& element = *tool.GetComponent<QuintorElement>();
        element.AnimatorState = test.AnimatorState;
        element.RotationInHand = {10, 20, 30};
        // Empties the hand of the tool of the row before, since a full hand refuses a pick-up.
        Right->SetHoldingObject(nullptr);
        Right->PickupObject(&tool, nullptr, nullptr);
        Run(1.2);
        const Kelvo::Transform& grip = *tool.GetTransform().Find("Grip");
        // Compares by the angle between the rotations, as different Euler angles can describe the
        // same one.
        EXPECT_LT(
            Kelvo::Quaternion::Angle(tool.GetTransform().GetLocalRotation(), Kelvo::Quaternion::Euler(test.Angles)),
            0.1f)
            << test.AnimatorState;
        // The grip's offset is mirrored too: its x of 0.02 counts as -0.02 in the tool's space,
        // and that point has to meet the container. For a tablet the grip itself does.
        const Vector3 expectedGrip = test.AnimatorState == "Fist"
                                         ? grip.GetParent()->TransformPoint(grip.GetLocalPosition().WithX(-0.02f))
                                         : grip.GetPosition();
        EXPECT_THAT(expectedGrip, IsNear(Right->GetHoldingContainer()->GetTransform().GetPosition()))
            << test.AnimatorState;
    }
}

TEST_F(SixenseHandControllerTest, StreakingHangsTheHandUpsideDownWithTheToolOnThePointer) {
    StartLab();
    GameObject& loop = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Loop");
    GameObject& tip = GameObject::Create("Surface", loop.GetTransform());
    tip.AddComponent<Kelvo::BoxCollider>().SetSize({0.02f, 0.01f, 0.02f});
    Right->PickupObject(&loop, nullptr, nullptr);
    Run(1.2);
    const Vector3 point{0.1f, -0.4f, 1.1f};
    // Each pointer update places the hand afresh; from the second on, the hand already hangs as it should.
    Right->AnimateHandStreaking(&loop, point + Vector3{0.05f, 0, 0});
    Right->AnimateHandStreaking(&loop, point);
    // Upside down means that the hand's up axis has a y of -1, which makes this sum zero.
    EXPECT_NEAR(std::abs(Right->GetTransform().GetUp().y + 1), 0, 0.01f) << "upside down";
    Step();
    const Kelvo::Bounds touching = tip.GetComponent<Kelvo::Collider>()->GetBounds();
    // The tool touches with the underside of its surface, so the middle of the lowest face is
    // compared, not the centre of the collider.
    EXPECT_THAT(touching.Center.WithY(touching.Min().y), IsNear(point, 0.01f));
    EXPECT_TRUE(Log.Errors().empty());

    GameObject& bare = AddFlaskOnTable({0, 0, 1}, "Bare");
    Testing::ExpectLogged("The target object 'Bare' has no Surface collider defined.");
    Right->AnimateHandStreaking(&bare, point);
    Right->AnimateHandStreaking(&bare, point);
    // Two calls, one error: a pointer update comes again and again, and must not repeat the
    // complaint about the same object.
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("'Bare' has no Surface collider defined")));
}

/// Pours in pouring mode with the right hand set to `side`, and tells by how much it rolled at a tilt of 0.5.
class PouringModeHandTest : public SixenseHandControllerTest, public ::testing::WithParamInterface<HandSide> {};

TEST_P(PouringModeHandTest, FollowsTheTiltUntilTheModeEnds) {
    // A tilt of 0.5 rolls the hand by 80 degrees, with the sign given by its side.
    const float roll = GetParam() == HandSide::Left ? -80.0f : 80.0f;
    StartLab(R"(<Container Id="Cup" MaxAmount="1000"/>)",
             Format(R"(<CurrentElement xsi:type="ContainerModel" Id="Jug" IsPouringMode="true" MaxAmount="200">
                       <Mixtures>{0}</Mixtures></CurrentElement>)",
                    Chemistry::Mixture({Chemistry::Water(0.1)})),
             Chemistry::SubstanceTypes());
    // The same controller plays either side, so both cases run on one rig and differ in the side
    // alone.
    Right->SetHandAs(GetParam(), HandType::Primary);
    GameObject& jug = AddFlaskOnTable({0.3f, -0.2f, 1.2f}, "Jug");
    Right->PickupObject(&jug, nullptr, nullptr);
    Run(1.2);
    GameObject& cup = AddFlaskOnTable({0, -0.3f, 1.3f}, "Cup");
    // As the player view passes the request on.
    GetEngine().GetPlayer()->OnPrepareToPourContent +=
        {Owner(), [&](HandType, Ptr<Zemra::Zarar::ViewModels::Container>, Callback ready, Callback done) {
             // `ready` is passed on as it is. `done` is wrapped, so that its time is noted before
             // the pouring manager hears of it.
             Right->PrepareToPourContent(&cup, ready, {Owner(), [this, done] {
                                                           Heard.emplace_back("done", Elapsed);
                                                           done();
                                                       }});
         }};
    Zemra::Zarar::Interfaces::IPouringManager& pouring = *GetEngine().GetPouringManager();
    Elapsed = 0;
    pouring.EnterPouringMode(Find<Zemra::Zarar::ViewModels::Container>("Jug"),
                             Find<Zemra::Zarar::ViewModels::Container>("Cup"));
    ASSERT_TRUE(pouring.IsPouringModeActive()) << ::testing::PrintToString(Log.Messages());
    ASSERT_TRUE(RunUntil([&] { return pouring.IsReadyToPour(); }, 1));
    const Vector3 upright = HandPosition();

    // A tilt that is already there when the hand arrives is eased into, not jumped to.
    pouring.SetTilt(0.5f);
    // Two steps are enough to see the roll begin, but too few for it to arrive: it must be past 1
    // degree and short of 60, on the way to 80.
    Step(2);
    // Brings a left hand's 280 degrees to -80, so that the sign of the roll can be compared.
    const auto rolled = [this] { return Kelvo::Mathf::DeltaAngle(0, Right->GetTransform().GetLocalEulerAngles().z); };
    EXPECT_GT(std::abs(rolled()), 1);
    EXPECT_LT(std::abs(rolled()), 60);
    Run(0.5);
    EXPECT_NEAR(rolled(), roll, 0.5f);
    // Either hand moves by the size of its roll.
    EXPECT_GT(Vector3::Distance(HandPosition(), upright), 0.01f) << "rolling brings the opening over the cup";
    // However long the tilt is held, "done" must wait until the mode ends.
    EXPECT_TRUE(Heard.empty());

    pouring.ExitPouringMode();
    Step();
    EXPECT_THAT(Names(Heard), ElementsAre("done"));
    // Unlike `PourContent`, this pour does not send the hand home when it is over, so its place is
    // noted to show that it stays.
    const Vector3 stopped = HandPosition();
    Run(0.3);
    EXPECT_THAT(HandPosition(), IsNear(stopped)) << "the hand waits for the model to call it back";
}

INSTANTIATE_TEST_SUITE_P(Sides, PouringModeHandTest, ::testing::Values(HandSide::Right, HandSide::Left));

} // namespace
} // namespace Testing
