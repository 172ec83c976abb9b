/*
 * Checks how scene objects become clickable for the author and how pointer input on them turns
 * into messages and gestures, using a real builder, engine and views. StartLab creates the scene
 * objects, loads a document that refers to them, and then records outgoing messages in Activities.
 * From there the tests work from different ends: they cast votes and read colliders, send pointer
 * messages and read Activities, hide and show view models and ask the factory what it holds, or
 * ask the interactivity service for gestures and count undo steps. The communication manager, the
 * key states and the enable switch are shared between tests, so they are put back after use.
 */
#include "authoring/remote/ViewableInput.h"

#include "authoring/commands/BuilderWithViewsTest.h"
#include "authoring/commands/CreateCommands.h"
#include "authoring/commands/MoveCommands.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/BuilderPlaceholderComponent.h"
#include "authoring/remote/InteractivityCommunicationService.h"
#include "authoring/remote/ViewableInputFactory.h"
#include "authoring/services/SelectionServices.h"
#include "authoring/services/WorkFlowService.h"
#include "core/IoCContainer.h"
#include "kit/json/Json.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/components/ColliderEnabler.h"

using namespace Zemra::Zarar;
using Builder::Components::ViewableInput;
using Builder::Managers::CommunicationManager;
using Builder::Managers::ViewableInputCreation::ViewableInputFactory;
using Kelvo::GameObject;
using testing::ElementsAre;

namespace {

/// A builder over a real engine whose elements have their views, so that view models have the scene objects that
/// the canvas clicks; the objects stand in the scene as a lab's templates would give them.
class ViewableInputTest : public Testing::BuilderWithViewsTest {
protected:
    // The objects have to exist before the document is loaded, because its GameObjectId values
    // name them. The ids need not match the names: the placeholder Slot uses the object Rack.
    void StartLab() {
        GameObject& bench = Box("Bench", nullptr);
        // Set in local space, because the last test expects the same {1, 0, 2} after the cup has
        // moved under Tray, which stands elsewhere.
        Box("Cup", &bench).GetTransform().SetLocalPosition({1, 0, 2});
        Box("Tray", &bench).GetTransform().SetPosition({5, 1, 0});
        Box("Rack", nullptr);
        StartBuilder(R"(<Surface Id="Bench" GameObjectId="Bench"><Elements><Element Id="Cup" GameObjectId="Cup">
                          <Fields><Field Id="Count"/></Fields></Element><Surface Id="Tray" GameObjectId="Tray"/></Elements></Surface>
                        <Placeholder Id="Slot" GameObjectId="Rack"/>)");
        // The handler is added after the builder has started, so Activities holds nothing that was
        // sent during the start.
        CommunicationManager::GetInstance().SetupForBuilderMode(GetBuilder());
        CommunicationManager::GetInstance().OutputMessage +=
            {Testing::Owner(), [this](std::string text) { Activities.push_back(ActivityOf(text)); }};
    }

    // Key states live outside the fixture, and a Shift or Control left down would change what a
    // drag start means in the next test. They are released here even if a test stopped early at a
    // failed assertion.
    void TearDown() override {
        CommunicationManager::GetInstance().Clear();
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftControl, false);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftShift, false);
        BuilderTest::TearDown();
    }

    // A null parent makes a root object. The collider matters because the tests read from it
    // whether the object can be clicked.
    static GameObject& Box(std::string name, Ptr<GameObject> parent) {
        GameObject& box =
            parent ? GameObject::Create(std::move(name), parent->GetTransform()) : GameObject::Create(std::move(name));
        box.AddComponent<Kelvo::BoxCollider>();
        return box;
    }

    // A message without a SceneActivityType is recorded under its Type, and one with neither as
    // "?", so an unexpected message still shows up in Activities and fails the comparison.
    static std::string ActivityOf(const std::string& text) {
        const Json message = ParseJson(text);
        return message.value("SceneActivityType", message.value("Type", std::string("?")));
    }

    /// The builder's own, which its viewable-input service drives.
    ViewableInputFactory& Factory() {
        return GetBuilder().GetService<Builder::Services::ViewableInputService>()->GetFactory();
    }

    // Gives null when the view is no ViewableView, and otherwise whatever object the view holds at
    // the moment, so the result must be asked for again after SetGameObject.
    Ptr<GameObject> ObjectOf(const std::string& id) const {
        const auto view = Cast<Views::ViewableView>(Find<ViewModels::Viewable>(id).GetView());
        return view ? view->GetGameObject() : nullptr;
    }

    /// A bare object with a collider, as the simulation's template would give it.
    ViewableInput& Bare(const std::string& id) {
        // The object belongs to no view. The component on the view's own object stays as the
        // factory left it, and a test can cast votes here without disturbing it.
        GameObject& object = GameObject::Create(id + "Bare");
        object.AddComponent<Kelvo::BoxCollider>();
        auto& input = object.AddComponent<ViewableInput>();
        input.SetViewable(&Find<ViewModels::Viewable>(id));
        input.Initialize(GetBuilder());
        return input;
    }

    // Kinds of the messages sent since the last clear, in the order of sending.
    std::vector<std::string> Activities;
};

TEST_F(ViewableInputTest, VetoesWinAndTheVisibilityBindingOverridesTheFactory) {
    StartLab();
    struct Case {
        std::vector<std::pair<std::string_view, bool>> Votes;
        bool IsClickable;
    };
    // With no votes an input is clickable, and one false vote is enough to block it. The exception
    // is the factory strategy's false, which a true from the visibility binding overrides; the
    // same true does not help against the focus service. In the last case one source votes twice
    // and its later vote replaces the earlier one.
    const Case cases[] = {
        {{}, true},
        {{{ViewableInput::VoteSourceViewableFactoryStrategy, false},
          {ViewableInput::VoteSourceBuilderElementVisibilityBinding, true}},
         true},
        {{{ViewableInput::VoteSourceBuilderFocusService, false},
          {ViewableInput::VoteSourceBuilderElementVisibilityBinding, true}},
         false},
        {{{ViewableInput::VoteSourcePlaceholderFactoryStrategy, false}}, false},
        {{{ViewableInput::VoteSourceViewableFactoryStrategy, false}}, false},
        {{{ViewableInput::VoteSourceViewableFactoryStrategy, false},
          {ViewableInput::VoteSourceViewableFactoryStrategy, true}},
         true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets a new object that is destroyed at the end of the round, so votes from one
        // case cannot reach the next.
        ViewableInput& input = Bare("Cup");
        for (const auto& [source, vote] : cases[i].Votes) {
            input.SetIsClickable(source, vote);
        }
        EXPECT_EQ(cases[i].IsClickable, input.IsClickable()) << "case " << i;
        // The builder is in Edit mode here, where the collider has to agree with the outcome of
        // the votes.
        EXPECT_EQ(cases[i].IsClickable, input.GetCollider()->IsEnabled()) << "case " << i;
        input.GetGameObject().Destroy();
    }
}

// Two states are kept side by side: the outcome of the votes, and what was last asked through the
// ColliderEnabler. The mode decides which of them the collider shows, and a change to the other
// one is remembered until the mode switches.
TEST_F(ViewableInputTest, TheColliderFollowsTheVotesInEditModeAndTheSimulationOtherwise) {
    StartLab();
    ViewableInput& input = Bare("Cup");
    Kelvo::Collider& collider = *input.GetCollider();
    // The test adds no enabler itself; it has to be on the object once the input component is set
    // up.
    const auto enabler = input.GetGameObject().GetComponent<Components::ColliderEnabler>();
    ASSERT_TRUE(enabler);

    input.SetIsClickable(ViewableInput::VoteSourceViewableFactoryStrategy, false);
    EXPECT_FALSE(collider.IsEnabled());
    enabler->SetCollidersEnabled(true);
    EXPECT_FALSE(collider.IsEnabled()) << "in Edit mode the votes keep their word";
    // The request to enable had no effect on the collider but was not lost: it is kept for play
    // mode and shows after the switch below.
    EXPECT_TRUE(input.IsClickableInPlayMode());

    Builder::Services::WorkFlowService& workFlow = *GetBuilder().GetWorkFlowService();
    workFlow.SwitchToRecordMode();
    EXPECT_TRUE(collider.IsEnabled()) << "outside Edit mode the simulation's last wish holds";
    input.SetIsClickable(ViewableInput::VoteSourceViewableFactoryStrategy, true);
    // A veto cast outside Edit mode changes IsClickable at once, while the collider keeps
    // following the simulation.
    input.SetIsClickable(ViewableInput::VoteSourceBuilderFocusService, false);
    EXPECT_TRUE(collider.IsEnabled());
    EXPECT_FALSE(input.IsClickable());
    // From here the simulation's wish is false and the focus veto still stands, so the collider is
    // off in Edit mode too. Lifting the veto turns it on, and going back to Record mode turns it
    // off again, since there the simulation's false counts.
    enabler->SetCollidersEnabled(false);
    workFlow.SwitchToEditMode();
    EXPECT_FALSE(collider.IsEnabled());
    input.SetIsClickable(ViewableInput::VoteSourceBuilderFocusService, true);
    EXPECT_TRUE(collider.IsEnabled());
    workFlow.SwitchToRecordMode();
    EXPECT_FALSE(collider.IsEnabled());
    workFlow.SwitchToEditMode();
}

TEST_F(ViewableInputTest, PointerEventsBecomeSceneActivitiesOnlyWhileEditable) {
    StartLab();
    GameObject& cup = *ObjectOf("Cup");
    ASSERT_TRUE(cup.GetComponent<ViewableInput>());

    // Six messages are sent and five activities are expected. The three drag starts differ in the
    // keys held, and they give one rotation, one move and one that is not reported.
    cup.SendMessage("OnClick", Model::HandType::Primary);
    cup.SendMessage("OnDoubleClick");
    cup.SendMessage("OnDragStart");
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftShift, true);
    Step();
    cup.SendMessage("OnDragStart");
    // Shift is still down at this point, so the third drag start happens with both keys held.
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftControl, true);
    Step();
    cup.SendMessage("OnDragStart");
    cup.SendMessage("OnDrag", Kelvo::Vector2{3, -2});
    EXPECT_THAT(Activities, ElementsAre("Select", "Focus", "StartRotating", "StartMoving", "Drag"));

    Activities.clear();
    // Editing is blocked in two ways, first by the static switch and then by Record mode. The
    // first is undone before the second begins, so each click is stopped by one cause alone. The
    // switch must be on again at the end, as it is not tied to this builder.
    ViewableInput::SetEnable(false);
    cup.SendMessage("OnClick", Model::HandType::Primary);
    ViewableInput::SetEnable(true);
    GetBuilder().GetWorkFlowService()->SwitchToRecordMode();
    cup.SendMessage("OnClick", Model::HandType::Primary);
    GetBuilder().GetWorkFlowService()->SwitchToEditMode();
    EXPECT_TRUE(Activities.empty());
}

// Being known and having a component are separate. Hide takes the component but leaves the view
// model known, which lets Show bring a new component; RemoveViewableInputComponent ends both.
TEST_F(ViewableInputTest, AComponentLivesWhileItsViewModelShowsAndGoesWithIt) {
    StartLab();
    auto& cup = Find<ViewModels::Element>("Cup");
    ASSERT_TRUE(Factory().IsKnown(cup));
    // Kept to show later that Hide destroyed this very component and did not merely unregister it.
    const Ptr<ViewableInput> first = Factory().GetViewableInput(cup);
    EXPECT_EQ(ObjectOf("Cup")->GetComponent<ViewableInput>(), first);
    // Adding a view model twice is an error and does not replace the component, so a caller must
    // remove it or check IsKnown first.
    EXPECT_EQ("ArgumentException: An item with the same key has already been added. Key: Cup",
              Testing::FailureOf([&] { Factory().AddViewableInputComponent(cup); }));

    cup.Hide();
    EXPECT_FALSE(Factory().GetViewableInput(cup));
    EXPECT_FALSE(IsAlive(first));
    EXPECT_TRUE(Factory().IsKnown(cup)) << "a hidden view model stays known";
    cup.Show();
    ASSERT_TRUE(Factory().GetViewableInput(cup));
    EXPECT_EQ(&cup, Factory().GetViewableInput(cup)->GetViewable());
    // Hide and Show ran without a frame between them. A frame passes here so that work left over
    // from Hide would show if it took the new component as well.
    Step();
    EXPECT_TRUE(Factory().GetViewableInput(cup)) << "shown again within the frame, it keeps a component";

    Factory().RemoveViewableInputComponent(cup);
    EXPECT_FALSE(Factory().IsKnown(cup));
    EXPECT_FALSE(ObjectOf("Cup")->GetComponent<ViewableInput>());
}

TEST_F(ViewableInputTest, WhatHasNoObjectYetGetsItsComponentOnceItShows) {
    // The Jug object is in the scene from the start, but no view model refers to it until the
    // template arrives.
    Box("Jug", &Box("Shelf", nullptr));
    StartBuilder(R"(<Surface Id="Bench" GameObjectId="Shelf"/>)");

    // An element that a template brings later.
    const auto creator = Make<Builder::CommunicationServices::CreateCommandCommunicationService>(&GetBuilder());
    const auto created = creator->Create(
        R"(<ElementTemplate XmlVersion="85" RootObjectId="Jug"><Elements><Element Id="Jug" GameObjectId="Jug"/>)"
        R"(</Elements></ElementTemplate>)",
        "Jug.xml", nullptr, &Find<ViewModels::Element>("Bench"));
    // Creation finishes over several frames, so the engine has to be stepped before the new
    // element can be looked up.
    ASSERT_TRUE(RunUntil([&] { return created.IsCompleted(); }, 5));
    auto& jug = Find<ViewModels::Element>("Jug");
    ASSERT_TRUE(Factory().GetViewableInput(jug));
    EXPECT_EQ(ObjectOf("Jug")->GetComponent<ViewableInput>(), Factory().GetViewableInput(jug));

    // An element of the document that has no object when asked waits for its next showing, once.
    auto& bench = Find<ViewModels::Element>("Bench");
    const auto view = Cast<Views::ViewableView>(bench.GetView());
    // The object is held here because the view is about to let go of it and gets it back further
    // down.
    const Ref<GameObject> object = view->GetGameObject().Get();
    ASSERT_TRUE(Factory().GetViewableInput(bench));
    Factory().RemoveViewableInputComponent(bench);
    view->SetGameObject(nullptr);
    auto& service = *GetBuilder().GetService<Builder::Services::ViewableInputService>();
    // The call goes to the service and not to the factory: with no object present the service
    // waits for the next showing, while the factory alone just returns false, as a later test
    // shows.
    service.AddViewableInputComponent(bench);
    EXPECT_FALSE(Factory().IsKnown(bench));
    view->SetGameObject(object);
    // The element counts as shown already, so it is hidden first to make Show a real change.
    bench.Hide();
    bench.Show();
    ASSERT_TRUE(Factory().GetViewableInput(bench));
    EXPECT_TRUE(ObjectOf("Bench")->GetComponent<ViewableInput>());
    // With the component removed, another round of Hide and Show would add it again if the handler
    // were still subscribed.
    Factory().RemoveViewableInputComponent(bench);
    bench.Hide();
    bench.Show();
    EXPECT_FALSE(Factory().IsKnown(bench)) << "the handler went with its first call";
}

TEST_F(ViewableInputTest, APlaceholderThatHoldsAnElementCannotBeClickedAndAnEmptyOneCan) {
    StartLab();
    auto& slot = Find<ViewModels::Placeholder>("Slot");
    ASSERT_TRUE(Factory().GetViewableInput(slot));
    EXPECT_TRUE(Factory().GetViewableInput(slot)->IsClickable());
    // The arguments are the placeholder left, the placeholder entered and the element. A null
    // first argument means that the cup comes from no placeholder, and the null second one further
    // down takes it out again.
    ViewModels::Placeholder::TransferElement(nullptr, &slot, &Find<ViewModels::Element>("Cup"));
    EXPECT_FALSE(Factory().GetViewableInput(slot)->IsClickable());
    // GetVote returns an optional, so this tells a cast false from no vote at all and proves which
    // source blocks the click.
    EXPECT_EQ(std::optional(false),
              Factory().GetViewableInput(slot)->GetVote(ViewableInput::VoteSourcePlaceholderFactoryStrategy));
    EXPECT_FALSE(ObjectOf("Slot")->GetComponent<Kelvo::Collider>()->IsEnabled());
    ViewModels::Placeholder::TransferElement(&slot, nullptr, &Find<ViewModels::Element>("Cup"));
    EXPECT_TRUE(Factory().GetViewableInput(slot)->IsClickable());
}

TEST_F(ViewableInputTest, OnlyKindsThatCanBeSelectedAndHaveAnObjectGetAComponent) {
    StartLab();
    // A factory of its own knows no view models yet. The builder's factory already holds Cup and
    // would throw on a second add before the missing object came into play.
    const Ref<ViewableInputFactory> factory = Make<ViewableInputFactory>(GetBuilder());
    EXPECT_FALSE(factory->AddViewableInputComponent(*GetEngine().GetPlayer())) << "a player is no selectable kind";
    auto& cup = Find<ViewModels::Element>("Cup");
    const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(cup.GetView());
    ASSERT_TRUE(view);
    const Ref<GameObject> object = view->GetGameObject().Get();
    view->SetGameObject(nullptr);
    EXPECT_FALSE(factory->AddViewableInputComponent(cup));
    // Giving the object back is the moment at which a waiting subscription would act, so the check
    // comes after it.
    view->SetGameObject(object);
    EXPECT_FALSE(factory->IsKnown(cup)) << "nothing was subscribed that would take it in now";
}

// The gestures that the tool starts once the canvas has reported a grab.
TEST_F(ViewableInputTest, TheToolStartsAGestureOnlyOnWhatMayMoveAndDragsItAsOneUndoStep) {
    StartLab();
    const auto interactivity = Make<Builder::CommunicationServices::InteractivityCommunicationService>(&GetBuilder());
    const auto get = [&](const std::string& id) { return Cast<DependencyObject>(FindOrNull(id)); };
    struct Refusal {
        std::string Id;
        std::string Moving;
        std::string Rotating;
    };
    // An empty id stands for no target. Bench is an element but may not be moved, and the field
    // Count gets the same answer as no target.
    for (const Refusal& refusal : {Refusal{"", "There is nothing to move", "There is nothing to rotate"},
                                   Refusal{"Bench", "Cannot move Element", "Cannot rotate Element"},
                                   Refusal{"Count", "There is nothing to move", "There is nothing to rotate"}}) {
        const Ptr<DependencyObject> target = refusal.Id.empty() ? nullptr : get(refusal.Id);
        EXPECT_EQ(interactivity->StartMoving(target).ErrorMessage, refusal.Moving) << refusal.Id;
        EXPECT_EQ(interactivity->StartRotating(target).ErrorMessage, refusal.Rotating) << refusal.Id;
    }
    EXPECT_EQ(interactivity->StartRotating(GetEngine().GetScenes()->GetCurrentScene()).ErrorMessage,
              "Cannot rotate Element");
    // A refused start must leave no operator open, or the next drag would change something.
    EXPECT_FALSE(Commands().GetCurrentOperator());
    interactivity->Drag({1, 1});
    EXPECT_EQ(Commands().GetUndoCount(), 0) << "a drag without a gesture changes nothing";

    auto& cup = Find<ViewModels::Element>("Cup");
    // Mouse positions are fractions of the screen width, so the expected angle holds for any
    // screen size.
    const float width = static_cast<float>(Kelvo::Screen::GetWidth());
    Kelvo::InputFeed::MoveMouse({width / 2, 10});
    Step();
    ASSERT_TRUE(interactivity->StartRotating(get("Cup")).IsSuccess);
    ASSERT_TRUE(Commands().GetCurrentOperator());
    // The mouse goes from 0.5 of the width over 0.4 to 0.25. The expected 75 degrees belong to the
    // whole quarter, not to the last step, so the two drags must add up correctly.
    for (const float x : {width * 0.4f, width * 0.25f}) {
        Kelvo::InputFeed::MoveMouse({x, 10});
        Step();
        interactivity->Drag({-1, 0});
    }
    // Finishing turns both drags into one command, which is why the undo count is 1 and a single
    // Undo takes back the whole turn.
    Commands().FinishCurrentOperator();
    EXPECT_NEAR(cup.GetRotation(), 75, 1e-3) << "a quarter of the screen to the left turns by 75 degrees";
    EXPECT_EQ(Commands().GetUndoCount(), 1);
    Commands().Undo();
    // A rotation that was never set may read as NaN, which compares unequal to zero, so both forms
    // are accepted.
    EXPECT_TRUE(std::isnan(cup.GetRotation()) || cup.GetRotation() == 0) << cup.GetRotation();

    // The document places Slot outside any surface, whereas Cup lies on Bench and can be moved.
    EXPECT_EQ(interactivity->StartMoving(get("Slot")).ErrorMessage, "Cannot find Surface to move in");
    ASSERT_TRUE(interactivity->StartMoving(get("Cup")).IsSuccess);
    EXPECT_TRUE(Commands().GetCurrentOperator());
    // Aborted so that the test does not end with a gesture still open.
    Commands().AbortCurrentOperator();
}

TEST_F(ViewableInputTest, AHiddenElementCanBeClickedWhileTheAuthorAsksToSeeHiddenElements) {
    StartLab();
    Step();
    GameObject& cup = *ObjectOf("Cup");
    ASSERT_TRUE(cup.GetComponent<Builder::Components::BuilderElementVisibilityBinding>());
    EXPECT_TRUE(ObjectOf("Slot")->GetComponent<Builder::Components::BuilderPlaceholderComponent>());
    const auto interactivity = Make<Builder::CommunicationServices::InteractivityCommunicationService>(&GetBuilder());

    // SetIsVisible differs from Hide: the input component stays on the object and just stops being
    // clickable, so the toggle below can make it clickable again.
    Find<ViewModels::Element>("Cup").SetIsVisible(false);
    Step();
    EXPECT_FALSE(cup.GetComponent<Kelvo::Collider>()->IsEnabled());
    interactivity->ToggleHiddenElementVisibility(true);
    EXPECT_TRUE(cup.GetComponent<ViewableInput>()->IsClickable());
    EXPECT_TRUE(cup.GetComponent<Kelvo::Collider>()->IsEnabled());
    interactivity->ToggleHiddenElementVisibility(false);
    EXPECT_FALSE(cup.GetComponent<Kelvo::Collider>()->IsEnabled());

    // Hidden and shown again in one frame, the object keeps its binding and gets a fresh component.
    Find<ViewModels::Element>("Cup").Hide();
    Find<ViewModels::Element>("Cup").Show();
    Step();
    EXPECT_TRUE(cup.GetComponent<ViewableInput>());
    EXPECT_TRUE(cup.GetComponent<Builder::Components::BuilderElementVisibilityBinding>());
}

TEST_F(ViewableInputTest, AnElementMovedToAnotherElementTakesItsObjectAlongAtTheSameLocalPose) {
    StartLab();
    auto& cup = Find<ViewModels::Element>("Cup");
    Commands().Execute(*Make<Builder::Commands::ChangeElementParentCommand>(cup, Find<ViewModels::Element>("Tray")));
    ASSERT_EQ(&cup.GetParent()->AsDependencyObject(), &Find<ViewModels::Element>("Tray"));
    EXPECT_EQ(ObjectOf("Cup")->GetTransform().GetParent(), &ObjectOf("Tray")->GetTransform());
    // Keeping the local pose means that the cup moves in the world. Tray stands at {5, 1, 0}, so
    // with no turn or scale the cup goes from {1, 0, 2} to {6, 1, 2}.
    EXPECT_THAT(ObjectOf("Cup")->GetTransform().GetLocalPosition(), Testing::IsNear({1, 0, 2}));
}

} // namespace
