/*
 * Exercises deletion as a step that can be undone. Create picks the command that fits the type of
 * the given view model, and the command service runs it, takes it back or ends it for good. The
 * tests keep a reference to the deleted object and check that undo returns that same object to its
 * old place, in the collections and lookups as well as in the model and the saved document. A
 * deleted object stays whole while its command is in the history and is destroyed when the
 * deletion becomes final. The last test adds real views to follow the scene object behind an
 * element.
 */
#include "authoring/commands/DeleteCommands.h"

#include <regex>

#include "authoring/commands/BuilderWithViewsTest.h"
#include "authoring/commands/Command.h"
#include "authoring/protocol/BuilderAttachedProperties.h"
#include "core/IoCContainer.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "model/EngineModel.h"
#include "model/media/AudioModels.h"
#include "model/scene/StateModels.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/media/Voice.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"
#include "views/scene/elements/ElementView.h"

using namespace Zemra::Zarar;
using Builder::Commands::CompositeCommand;
using Builder::Commands::DeleteCommandCreator::Create;
using Kelvo::GameObject;
using ViewModels::Element;

namespace {

using DeleteCommandTest = Testing::BuilderTest;

// The mark is an attached property of the builder, set on the view model from outside, so it has
// to be read through the property.
bool IsDeleted(ViewModels::Base& viewModel) {
    return Builder::Core::AttachedProperties::IsDeleted.GetValue(viewModel);
}

/// The ids of the document's elements of that name, in document order.
std::vector<std::string> IdsOf(const std::string& document, const std::string& name) {
    // The word boundary keeps State from matching StateGroup or States, and the space before Id
    // keeps out attributes such as SourceId. The search cannot go past the closing bracket of a
    // tag, so an element without an id is skipped and does not borrow the id of the next one.
    const std::regex element("<" + name + R"re(\b[^>]*?\sId="([^"]*)")re");
    std::vector<std::string> ids;
    for (auto match = std::sregex_iterator(document.begin(), document.end(), element); match != std::sregex_iterator();
         ++match) {
        ids.push_back((*match)[1]);
    }
    return ids;
}

TEST_F(DeleteCommandTest, UndoPutsTheSameElementBackAtItsPlaceShownActiveAndFound) {
    StartBuilder(
        R"(<Element Id="Cup" SourceId="cup"/><Element Id="Lid" SourceId="lid"/><Element Id="Jar" SourceId="jar"/>)");
    // A Ref, because the test goes on using the element while it is out of the scene.
    const Ref<Element> lid = &Find<Element>("Lid");
    const Ptr<BaseCollection<Element>> elements = lid->GetParentElement()->GetElements();
    ASSERT_TRUE(lid->IsShown());

    Commands().Execute(*Create(lid));
    // Deleting has several separate effects: the element leaves the collection, is hidden, stops
    // being active, gets the mark and can no longer be found by id. Each is checked, as undo has
    // to reverse all of them.
    EXPECT_EQ(-1, elements->IndexOf(lid));
    EXPECT_FALSE(lid->IsShown());
    EXPECT_FALSE(lid->IsActive());
    EXPECT_TRUE(IsDeleted(*lid));
    EXPECT_EQ(nullptr, FindOrNull("Lid"));

    Commands().Undo();
    // Lid stood between Cup and Jar, so it has to return to index 1; adding it at the end would
    // give 2.
    EXPECT_EQ(1, elements->IndexOf(lid));
    EXPECT_TRUE(lid->IsShown());
    EXPECT_TRUE(lid->IsActive());
    EXPECT_FALSE(IsDeleted(*lid));
    EXPECT_EQ(lid, FindOrNull("Lid"));

    Commands().Redo();
    EXPECT_EQ(-1, elements->IndexOf(lid));
}

TEST_F(DeleteCommandTest, ADeletedElementIsDestroyedOnceWhenItLeavesTheHistory) {
    StartBuilder(R"(<Element Id="Cup" SourceId="cup" Mass="1"/><Element Id="Lid" SourceId="lid"/>)");
    const Ref<Element> lid = &Find<Element>("Lid");
    Commands().Execute(*Create(lid));
    const Ref<Builder::Commands::CompositeCommand> nothing = Make<CompositeCommand>();
    // The deletion and these 199 empty commands fill the 200 places exactly, so the element is
    // still alive. The next command pushes the deletion out, and its final execution destroys the
    // element.
    for (int i = 0; i < 199; ++i) {
        Commands().Execute(*Make<CompositeCommand>());
    }
    EXPECT_FALSE(lid->IsDestroyed());
    Commands().Execute(*nothing);
    EXPECT_TRUE(lid->IsDestroyed());
    // The deletion has already left the history, so clearing must not end it a second time.
    Commands().Clear();
    EXPECT_TRUE(lid->IsDestroyed());
}

TEST_F(DeleteCommandTest, TheSceneBeingShownCannotBeDeletedButAnotherCan) {
    // This document brings its own two scenes, so the builder is made by hand and not through
    // StartBuilder. TearDown knows only the fixture's builder, hence the explicit Destroy at the
    // end.
    Start(R"(<Scenes><Scene Id="Lab"/><Scene Id="Store"/></Scenes>)");
    const Ref<Builder::Core::Builder> builder = Make<Builder::Core::Builder>(GetEngine());
    builder->Initialize();
    Builder::Services::CommandService& commands = *builder->GetCommandService();
    EXPECT_EQ("PlatformException: Cannot execute command of type SceneDeleteCommand",
              Testing::FailureOf([&] { commands.Execute(*Create(&Find<ViewModels::Scene>("Lab"))); }));
    commands.Execute(*Create(&Find<ViewModels::Scene>("Store")));
    EXPECT_EQ(nullptr, FindOrNull("Store"));
    commands.Undo();
    EXPECT_NE(nullptr, FindOrNull("Store"));
    builder->Destroy();
}

TEST_F(DeleteCommandTest, AnElementLeavesAndRejoinsOnlyItsOwnScope) {
    StartBuilder(R"(<Element Id="Knob" SourceId="knob"/>
                    <Element Id="Left" SourceId="left" IsScope="true"><Elements><Element Id="Knob" SourceId="knob"/></Elements></Element>)");
    Element& left = Find<Element>("Left");
    // Looked up through Left, because the scope holds a Knob of its own and the scene-wide search
    // finds the other one.
    const Ref<Element> inner = left.GetLookup()->GetValue<Element>("Knob");
    Element& outer = Find<Element>("Knob");
    ASSERT_NE(inner, &outer);

    Commands().Execute(*Create(inner));
    EXPECT_EQ(&outer, FindOrNull("Knob"));
    // With its own Knob gone, the scope's lookup falls back to the outer one, so Find still gives
    // a result here. That is why the check after the undo uses FindOwn, which tells whether the
    // inner Knob is registered in its own scope again.
    EXPECT_EQ(&outer, left.GetLookup()->Find("Knob"));
    Commands().Undo();
    EXPECT_EQ(inner, left.GetLookup()->FindOwn("Knob"));
    EXPECT_EQ(&outer, FindOrNull("Knob"));
    // The inner Knob returns while another object with the same id exists outside, and that must
    // not be logged as an error.
    EXPECT_TRUE(Log.Errors().empty());
}

TEST_F(DeleteCommandTest, TwoActionsOfOneListGoInOneStepAndComeBackInOrder) {
    StartBuilder(R"(<Element Id="Box"><Triggers><NotificationTrigger Notification="PhaseCompleted" Parameter="go">
        <Actions><CompositeAction Id="List"><Debug Id="A" Message="-"/><Debug Id="B" Message="-"/>
        <Debug Id="C" Message="-"/></CompositeAction></Actions></NotificationTrigger></Triggers></Element>)");
    auto& list = Find<ViewModels::Actions::CompositeAction>("List");
    // Both commands are made before either runs, so B's place must be taken when B is deleted. By
    // then A is gone and B is at 0. Undo runs backwards: B goes in at 0, giving B, C, then A at 0,
    // giving A, B, C. An index of 1 remembered too early would end in A, C, B.
    const Ref<CompositeCommand> both = Make<CompositeCommand>();
    both->GetCommands().push_back(Create(&Find<ViewModels::Action>("A")));
    both->GetCommands().push_back(Create(&Find<ViewModels::Action>("B")));
    Commands().Execute(*both);
    ASSERT_EQ(1, list.GetActions()->GetCount());
    EXPECT_EQ("C", list.GetActions()->GetItem(0)->GetId());
    Commands().Undo();
    std::vector<std::string> ids;
    for (const Ptr<ViewModels::Action>& action : *list.GetActions()) {
        ids.push_back(action->GetId());
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), ids);
}

TEST_F(DeleteCommandTest, WhatCannotBeDeletedIsRefusedByName) {
    // Bare has no SourceId, unlike Lid, Knob and Jar in the other tests.
    StartBuilder(R"(<Element Id="Bare"/>)");
    // There are two stages of refusal. A type without a delete command, or null, already fails in
    // Create, while Bare gets a command that the service then declines to execute.
    EXPECT_EQ("NotSupportedException: DeleteCommand doesn't support Builder.",
              Testing::FailureOf([&] { Create(&GetBuilder()); }));
    EXPECT_EQ("ArgumentNullException: Value cannot be null.\nParameter name: dependencyObject",
              Testing::FailureOf([&] { Create(nullptr); }));
    // Only what was placed from a template may go.
    EXPECT_EQ("PlatformException: Cannot execute command of type ElementDeleteCommand",
              Testing::FailureOf([&] { Commands().Execute(*Create(&Find<Element>("Bare"))); }));
    EXPECT_EQ(0, Commands().GetUndoCount());
}

TEST_F(DeleteCommandTest, AVoiceLeavesTheEngineModelAndComesBackAtItsIndex) {
    StartBuilder({}, R"(<VoiceManagerData IsEnabled="true" DefaultVoiceId="A"><Voice Id="A" Gender="Male"/>
                        <Voice Id="B" Gender="Female"/><Voice Id="C" Gender="Female"/></VoiceManagerData>)");
    // Reads the engine's model and not the view models, because the model is what the deletion has
    // to change here.
    const auto voiceIds = [&] {
        std::vector<std::string> ids;
        for (const Ptr<Model::VoiceModel>& voice : *GetEngine().GetModel()->VoiceManagerData->Voices) {
            ids.push_back(voice->Id.value_or(""));
        }
        return ids;
    };
    const Ptr<ViewModels::VoiceManagerData> data = GetEngine().GetVoiceManagerData();
    const Ptr<ViewModels::Voice> voice = data->GetVoices()->GetItem(1);
    // Makes sure that index 1 is B before anything is deleted; the expected lists below depend on
    // it.
    ASSERT_EQ(voice->GetId(), "B");
    const Ref<Builder::Interfaces::ICommand> command = Create(voice);
    Commands().Execute(*command);
    EXPECT_EQ(voiceIds(), (std::vector<std::string>{"A", "C"}));
    // B has to return between A and C, so its index must be remembered by the deletion.
    Commands().Undo();
    EXPECT_EQ(voiceIds(), (std::vector<std::string>{"A", "B", "C"}));
    Commands().Redo();
    EXPECT_EQ(voiceIds(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(DeleteCommandTest, DeletingWhatAPlaceholderHoldsEmptiesItAndUndoFillsIt) {
    StartBuilder(R"(<Placeholder Id="Shelf" ItemId="jar" HasOwnChanges="true"><CurrentElement Id="Jar" SourceId="jar"/>
                    </Placeholder>)");
    auto& shelf = Find<ViewModels::Placeholder>("Shelf");
    const Ref<Element> jar = &Find<Element>("Jar");
    // The jar is no ordinary child but the placeholder's current element. Deleting it also clears
    // the item id and the flag for own changes, so the command has to remember both: after the
    // deletion the placeholder no longer has them for undo to read.
    Commands().Execute(*Create(jar));
    EXPECT_EQ(shelf.GetCurrentElement(), nullptr);
    EXPECT_EQ(shelf.GetItemId(), "");
    EXPECT_FALSE(shelf.HasOwnChanges());
    Commands().Undo();
    EXPECT_EQ(shelf.GetCurrentElement(), jar);
    EXPECT_EQ(shelf.GetItemId(), "jar");
    EXPECT_TRUE(shelf.HasOwnChanges());
}

TEST_F(DeleteCommandTest, AQuizInNoBlockStopsAndRestartsItsConversationThroughItsEngine) {
    StartBuilder({}, R"(<GUI><GUIDialogue Id="Conversation_Kivtab" IsNotificationPopup="false"/></GUI>
                        <Conversations><Quiz Id="Loose" Sentence="Why?"><Options><Option Sentence="Yes" IsCorrectAnswer="true"/></Options>
                        </Quiz></Conversations>)");
    const Ref<ViewModels::Base> quiz = &Find<ViewModels::Base>("Loose");
    const Ref<Builder::Interfaces::ICommand> command = Create(quiz);
    // The quiz lies directly among the conversations with no block around it, so there is no quiz
    // list to check. What shows the deletion and its undo is the active state going off and on
    // again, with no error logged on the way.
    Commands().Execute(*command);
    EXPECT_FALSE(quiz->IsActive());
    Commands().Undo();
    EXPECT_TRUE(quiz->IsActive());
    EXPECT_TRUE(Log.Errors().empty());
}

// The saved document must hold the states the author sees, in the order the group shows them.
TEST_F(DeleteCommandTest, ADeletedStateLeavesTheSavedDocumentAndUndoPutsItBackInItsPlace) {
    StartBuilder(R"(<Element Id="Lamp" SourceId="lamp"><StateGroups><StateGroup Id="Power"><States>
                    <State Id="Off"/><State Id="Dim"/><State Id="Bright"/></States></StateGroup></StateGroups></Element>)");
    auto& lamp = Find<Element>("Lamp");
    auto& group = *lamp.GetState("Off")->GetParent<ViewModels::StateGroup>();
    // Saves the document afresh at each call. It is compared next to the group's model list, so a
    // failure tells whether the model or only the written text is wrong.
    const auto savedStates = [&] { return IdsOf(Save(), "State"); };
    const auto modelStates = [&] {
        std::vector<std::string> ids;
        for (const Ptr<Model::StateModel>& model : *group.GetModel<Model::StateGroupModel>().States) {
            ids.push_back(model->GetId());
        }
        return ids;
    };
    using Ids = std::vector<std::string>;
    struct Row {
        std::string_view Deleted;
        Ids Left;
    };
    // Dim tests a place in the middle and Off the first place, where an undo that just appended
    // would give Dim, Bright, Off.
    for (const Row& row : {Row{"Dim", {"Off", "Bright"}}, Row{"Off", {"Dim", "Bright"}}}) {
        const Ref<ViewModels::State> state = lamp.GetState(std::string(row.Deleted));
        Commands().Execute(*Create(state));
        EXPECT_EQ(modelStates(), row.Left) << row.Deleted;
        EXPECT_EQ(savedStates(), row.Left) << row.Deleted;

        Commands().Undo();
        EXPECT_EQ(lamp.GetState(std::string(row.Deleted)), state);
        EXPECT_EQ(modelStates(), (Ids{"Off", "Dim", "Bright"})) << row.Deleted;
        EXPECT_EQ(savedStates(), (Ids{"Off", "Dim", "Bright"})) << row.Deleted;

        Commands().Redo();
        EXPECT_EQ(savedStates(), row.Left) << row.Deleted;
        // Leaves all three states in place again, so that the second row starts from the same
        // document as the first.
        Commands().Undo();
    }
}

// A group's current state is one of its states: a deleted one is no longer the state the element is in, and the
// element's other states stay as they were; undo brings the current state back, and only that one is active.
TEST_F(DeleteCommandTest, ADeletedCurrentStateLeavesTheElementsActiveStatesAndUndoMakesItCurrentAgain) {
    StartBuilder(R"(<Element Id="Lamp" SourceId="lamp"><StateGroups>
                    <StateGroup Id="Power"><States><State Id="Off" IsDefault="true"/><State Id="Dim"/></States></StateGroup>
                    <StateGroup Id="Colour"><States><State Id="Red" IsDefault="true"/></States></StateGroup>
                    </StateGroups></Element>)");
    auto& lamp = Find<Element>("Lamp");
    const Ref<ViewModels::State> off = lamp.GetState("Off");
    const Ref<ViewModels::State> dim = lamp.GetState("Dim");
    auto& power = *off->GetParent<ViewModels::StateGroup>();
    using Ids = std::vector<std::string>;
    // The active states can be read from the element and from its collection of groups. Both are
    // taken together, so the two lists cannot drift apart unnoticed.
    const auto activeStates = [&] {
        return std::pair{lamp.GetActiveStates(), lamp.GetStateGroups()->GetActiveStates()};
    };
    ASSERT_EQ(activeStates(), std::pair(Ids{"Off", "Red"}, Ids{"Off", "Red"}));
    ASSERT_TRUE(off->IsActive());

    Commands().Execute(*Create(off));
    // Only Off goes. Red belongs to the other group and has to stay active.
    EXPECT_EQ(activeStates(), std::pair(Ids{"Red"}, Ids{"Red"}));
    // The group is left with no current state; it does not move on to Dim, the state that remains.
    EXPECT_EQ(power.GetCurrentState(), nullptr);
    EXPECT_EQ(power.GetCurrentStateId(), "");
    EXPECT_FALSE(off->IsActive());
    EXPECT_FALSE(off->IsShown());

    Commands().Undo();
    EXPECT_EQ(activeStates(), std::pair(Ids{"Off", "Red"}, Ids{"Off", "Red"}));
    EXPECT_EQ(power.GetCurrentState(), off);
    EXPECT_EQ(power.GetCurrentStateId(), "Off");
    EXPECT_TRUE(off->IsActive());
    EXPECT_TRUE(off->IsShown());
    // Bringing Off back must not leave two states of one group active.
    EXPECT_FALSE(dim->IsActive());

    // A state that was not current comes back as it went: not active, the current one untouched.
    Commands().Execute(*Create(dim));
    Commands().Undo();
    EXPECT_EQ(lamp.GetState("Dim"), dim);
    EXPECT_FALSE(dim->IsActive());
    EXPECT_FALSE(dim->IsShown());
    EXPECT_TRUE(off->IsActive());
    EXPECT_EQ(activeStates(), std::pair(Ids{"Off", "Red"}, Ids{"Off", "Red"}));

    // Redone, the deletion leaves the element in its other group's state again.
    Commands().Execute(*Create(off));
    Commands().Undo();
    Commands().Redo();
    EXPECT_EQ(activeStates(), std::pair(Ids{"Red"}, Ids{"Red"}));
    EXPECT_TRUE(Log.Errors().empty());
}

// With its group gone, the element is no longer in the group's state.
TEST_F(DeleteCommandTest, ADeletedStateGroupLeavesTheElementsActiveStates) {
    StartBuilder(R"(<Element Id="Lamp" SourceId="lamp"><StateGroups>
                    <StateGroup Id="Power"><States><State Id="Off" IsDefault="true"/></States></StateGroup>
                    <StateGroup Id="Colour"><States><State Id="Red" IsDefault="true"/></States></StateGroup>
                    </StateGroups></Element>)");
    auto& lamp = Find<Element>("Lamp");
    const Ref<ViewModels::StateGroup> power = lamp.GetState("Off")->GetParent<ViewModels::StateGroup>();
    using Ids = std::vector<std::string>;
    // Deleting a group takes its current state out of the element's active states, though the
    // state itself was not the thing deleted. Undo returns Off ahead of Red, in the order of the
    // groups, and active.
    Commands().Execute(*Create(power));
    EXPECT_EQ(lamp.GetActiveStates(), Ids{"Red"});
    Commands().Undo();
    EXPECT_EQ(lamp.GetActiveStates(), (Ids{"Off", "Red"}));
    EXPECT_TRUE(lamp.GetState("Off")->IsActive());
}

TEST_F(DeleteCommandTest, ADeletedStateGroupLeavesTheSavedDocumentAndUndoPutsItBackInItsPlace) {
    StartBuilder(R"(<Element Id="Lamp" SourceId="lamp"><StateGroups><StateGroup Id="Power"><States><State Id="Off"/>
                    </States></StateGroup><StateGroup Id="Colour"><States><State Id="Red"/></States></StateGroup>
                    </StateGroups></Element>)");
    // The enclosing StateGroups tag is not counted, since there is no word boundary after
    // StateGroup in it.
    const auto savedGroups = [&] { return IdsOf(Save(), "StateGroup"); };
    const Ref<ViewModels::StateGroup> power =
        Find<Element>("Lamp").GetState("Off")->GetParent<ViewModels::StateGroup>();
    Commands().Execute(*Create(power));
    EXPECT_EQ(savedGroups(), (std::vector<std::string>{"Colour"}));
    Commands().Undo();
    EXPECT_EQ(savedGroups(), (std::vector<std::string>{"Power", "Colour"}));
}

/// Elements get their real views, on objects that the room holds, as the spots of a bench are.
using RoomObjectDeleteCommandTest = Testing::BuilderWithViewsTest;

// Nothing could make the room's object again: the deletion puts it away, and only the deletion for good ends it.
TEST_F(RoomObjectDeleteCommandTest, ASpotOfTheRoomIsPutAwayWhileDeletedAndTheSameObjectComesBackOnUndo) {
    // The objects exist before the builder starts, and GameObjectId names the first of them, so
    // the view takes over the room's own object and does not make one.
    GameObject& spot = GameObject::Create("Holder");
    // A child of the spot, there to show that putting the spot away also hides what hangs under
    // it.
    GameObject& mark = GameObject::Create("Mark", spot.GetTransform());
    // A weak reference, so that the test can tell at the end whether the object is gone without
    // keeping it alive itself.
    const Weak<GameObject> spotObject = &spot;
    StartBuilder(R"(<Placeholder Id="Holder" GameObjectId="Holder"/>)");
    const Ref<Element> holder = &Find<Element>("Holder");
    const auto objectOf = [](const Element& element) {
        return CastOrThrow<Views::ElementView>(element.GetView()).GetGameObject();
    };
    ASSERT_EQ(objectOf(*holder), &spot);

    // The first round deletes by Execute and the second by Redo, as a repeated deletion has to put
    // the same object away again and the undo has to bring it back again.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            Commands().Execute(*Create(holder));
        } else {
            Commands().Redo();
        }
        EXPECT_FALSE(spot.IsActiveInHierarchy()) << round;
        EXPECT_FALSE(mark.IsActiveInHierarchy()) << round;
        Commands().Undo();
        EXPECT_TRUE(holder->IsShown()) << round;
        EXPECT_EQ(objectOf(*holder), &spot) << round;
        EXPECT_TRUE(spot.IsActiveInHierarchy()) << round;
        EXPECT_TRUE(mark.IsActiveInHierarchy()) << round;
    }
    Commands().Redo();
    // The deletion stands executed at this point, so clearing makes it final and destroys the
    // element along with the room's object. From here on only the weak reference may be used, not
    // spot or mark.
    Commands().Clear();
    EXPECT_TRUE(holder->IsDestroyed());
    EXPECT_FALSE(spotObject.Get());
}

} // namespace
