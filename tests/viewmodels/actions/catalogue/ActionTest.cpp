/*
 * Runs lab actions from XML markup in a small engine and checks what each leaves behind: field
 * values, held items, focus, the current scene, log lines or a failure text. Most tests start a
 * lab, run an action list, move time on by steps or seconds, and then read the state back. A
 * `Note` placed after an action appends to a shared trace, so an empty trace proves that the list
 * is still waiting there. Tests that drive several actions in one lab build on the state that the
 * action before left, so the order of their rows matters. Scene tests also save, edit and resume
 * games, to check the way out of nested explorations.
 */
#include "core/IoCContainer.h"
#include "engine/services/ServiceFactories.h"
#include "support/CatalogueTest.h"
#include "support/LogCapture.h"

#include "foundation/files/ILoaderHelper.h"
#include "kit/xml/XmlDocument.h"
#include "model/ElementNames.h"
#include "net/queue/ILoadController.h"
#include "platform/system/Application.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/media/ReadOutText.h"
#include "viewmodels/actions/media/SoundActions.h"
#include "viewmodels/actions/progress/MessagingActions.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace Zemra::Zarar::ViewModels {
namespace {

using Model::Enums::Notification;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Adds to the catalogue fixture a lab with fixed ids, short readers for what placeholders and
// containers hold, and helpers that hold back hand moves or play scene actions to their end. Tests
// name the ids `Tube`, `Spoon`, `Right`, `One` or `Quiz` directly, so renaming one in `StartLab`
// breaks them far from here.
class ActionTest : public Testing::CatalogueTest {
protected:
    // The caller's elements go into the scene; the rest of the lab is the same each time. `Tube`
    // is tagged `Glass` and may be thrown away while `Spoon` is neither, and the replace, destroy
    // and discard tests rest on that difference. The conversations `One`, `Two` and `Three` form a
    // chain through `NextConvId`, and `Quiz` has a single option, which is the correct one.
    void StartLab(const std::string& elements = "") {
        StartScene(elements, Fields() + Dialogue() + R"(
            <Items><Element Id="Tube" Tags="Glass" AllowTrashing="true"/><Element Id="Spoon" AllowTrashing="false"/></Items>
            <ContentTypes><ContentType Id="Water"/><ContentType Id="Salt"/></ContentTypes>
            <Player><Hands><Hand Id="Right" HandType="Primary"/><Hand Id="Left" HandType="Secondary"/></Hands></Player>
            <Conversations>
                <Conversation Id="One" Sentence="1" NextConvId="Two"/><Conversation Id="Two" Sentence="2" NextConvId="Three"/>
                <Conversation Id="Three" Sentence="3"/>
                <Quiz Id="Quiz" Sentence="Why?"><Options><Option Sentence="Yes" IsCorrectAnswer="true"/></Options></Quiz>
            </Conversations>)");
    }

    // An empty placeholder gives an empty text, so tests that join several show it as a gap:
    // `,NewSpoon,` means that the first and third hold nothing. Hands are read in the same way, by
    // `Right`.
    std::string HeldBy(const std::string& id) const {
        const Ptr<Element> item = Find<Placeholder>(id).GetCurrentElement();
        return item ? item->GetId() : "";
    }
    // Writes the contents in the order in which the container lists them, such as `Water=0.75
    // Salt=0.25`, and an empty text for none. Expected texts compare the order as well as the
    // amounts.
    std::string ContentsOf(const std::string& id) const {
        return Text::Join(" ", *Find<Container>(id).GetContents(), [](Ptr<Content> content) {
            return Format("{0}={1}", content->GetTypeId(), content->GetAmount());
        });
    }
    GUI::GUIDialogue& GetDialogue() const { return Find<GUI::GUIDialogue>("Dialogue"); }

    /// Runs a scene action to its end and a little beyond, and gives the scene that is current then.
    std::string PlaySceneAction(const std::string& action) {
        const Action& list = Run(action);
        // A list still running at the limit fails with the action's text, but the helper goes on
        // and returns whatever scene is current. `ASSERT_TRUE` can't be used here, because it
        // returns without a value and this method returns a string.
        EXPECT_TRUE(RunUntil([&] { return !list.IsRunning(); }, 2)) << action;
        Step(5);
        return GetEngine().GetScenes()->GetCurrentSceneId();
    }

    /// Keeps each hand move that the player asks for, towards an element or back, waiting in `HandMoves` until the
    /// test ends it.
    void HoldHandMoves() {
        // Both handlers store the `done` callback instead of calling it, so a move lasts until the
        // test calls that callback. Reaches and returns share one list, which makes an index the
        // order of asking: in a reach followed by a return, 0 is the reach and 1 the return.
        Player& player = *GetEngine().GetPlayer();
        player.OnMoveToObject += {Testing::Owner(), [this](Model::HandType, Ptr<Element>, std::string, float,
                                                           Callback done) { HandMoves.push_back(done); }};
        player.OnReverseHand +=
            {Testing::Owner(), [this](Model::HandType, Callback done) { HandMoves.push_back(done); }};
    }

    /// Runs each element of `items`, bare and then with each of its attributes naming nothing in the lab, an element of
    /// another kind or only a position, as `wrap` places it in an action list; whatever fails or is logged must say
    /// what it lacks, and never stop on the bare "absent object" of a null reference reaching a call.
    void ExpectEachNamesWhatItLacks(XmlItems items, const std::function<std::string(const std::string&)>& wrap) {
        // The caller must have started a lab that holds `Bench`, `Cup` and `Rack`, since the
        // attribute values below name them. That lab isn't restarted between runs, so each variant
        // meets whatever the earlier ones changed.
        Testing::LogCapture log;
        for (const XmlMapping::Item& item : items) {
            if (item.Name == "ExitGame" || item.Name == "EndGame") {
                continue;
            }
            // The empty text stands for the bare element. Each XML attribute then adds six
            // variants, one per value, so an element with three attributes runs 1 + 3 * 6 = 19
            // times. Attributes are tried one at a time, not in combination.
            std::vector<std::string> variants{""};
            for (const Kit::Member* member : item.ItemType->GetMembers()) {
                // Child elements and lists are also members of the type, but they can't be written
                // in the `Name="value"` form used below, so they are passed over.
                if (member->Xml.Kind != Kit::XmlKind::Attribute) {
                    continue;
                }
                for (const char* value : {"Ghost", "1,2", "Bench", "Cup", "Rack", "{Binding ElementId=Bench}"}) {
                    variants.push_back(Format(R"( {0}="{1}")", member->Xml.Name, value));
                }
            }
            for (const std::string& attribute : variants) {
                const std::string element = "<" + item.Name + attribute + "/>";
                // A failure can come in two ways: thrown while the list is run, or stored on the
                // action while the list ends normally. Throwing the stored exception again inside
                // this callback brings both into the one `failure` text.
                const std::string failure = Testing::FailureOf([&] {
                    const CompositeAction& list = Run(wrap(element));
                    // The result is ignored on purpose: an action that is still waiting at the
                    // limit is no failure here, as what counts is the wording of anything that was
                    // thrown or logged.
                    RunUntil([&] { return !list.IsRunning(); }, 1);
                    if (const Ptr<Action> child = (*list.GetActions())[0]; child && child->GetException()) {
                        std::rethrow_exception(child->GetException());
                    }
                });
                // Checks the exception and the log alike, because an action may report its lack in
                // either. A variant that neither fails nor logs gives two empty texts and passes.
                for (const std::string& text : {failure, Text::Join("\n", log.Messages())}) {
                    EXPECT_THAT(text, Not(HasSubstr("An object that is needed here is absent."))) << element;
                    EXPECT_THAT(text, Not(HasSubstr("but found nothing"))) << element;
                }
                // Without this, the messages of one variant would be checked again under the name
                // of the next, and a bad wording would be blamed on the wrong element.
                log.Clear();
            }
        }
    }

    /// A lab of two rooms and three explorations.
    static constexpr const char* ChainOfExplorations =
        R"(<Scenes CurrentSceneId="Lab"><Scene Id="Lab"/><Scene Id="Hall"/>
        <ExplorationScene Id="Cell"/><ExplorationScene Id="Atom"/><ExplorationScene Id="Ion"/></Scenes>)";

    /// Starts that lab, goes from the lab to the hall and from there into each exploration in turn, and saves it.
    std::string SaveDeepInTheChainOfExplorations() {
        // Leaves `Ion` current, with `Hall`, `Cell` and `Atom` to go back through. `Lab` isn't
        // part of that way, as it was left by a plain `ShowScene` before the first exploration
        // opened.
        Start(ChainOfExplorations);
        for (const char* step :
             {R"(<ShowScene SceneId="Hall"/>)", R"(<ShowExplorationScene SceneId="Cell"/>)",
              R"(<ShowExplorationScene SceneId="Atom"/>)", R"(<ShowExplorationScene SceneId="Ion"/>)"}) {
            PlaySceneAction(step);
        }
        return Save();
    }

    // Callbacks in the order in which the moves were asked for. Tests copy one out before calling
    // it, as in `Callback(HandMoves.at(0))()`: ending a reach can ask for the return at once,
    // which appends here and may move the vector's storage while the stored callback is still
    // running.
    std::vector<Callback> HandMoves;
};

// Writes through a binding to texts, tag lists, flags, a position, a colour, numbers and an
// enumeration, and reads each back as text, so that one table covers `Value`, `ExpressionValue`
// and `Adjustment` for all of them.
TEST_F(ActionTest, SetterWritesEachKindOfTarget) {
    StartLab(
        R"(<Element Id="Box" Position="2,3" Tags="A;B;A" Comments="A;B;C"/><Container Id="Cup" MinAmount="0.1"/>)");
    // The rows run in one lab and each starts from what the row before left in that property.
    // `Comments` goes from `A;B;C` to `A;C`, then `A;C;D`, then empty, and adding `D` to the empty
    // text gives `;D`. `MinAmount` goes 0.1, 0.3, 0.05, and then 0.05 * 4 = 0.2. Moving or
    // removing a row changes what the later ones must expect.
    const struct {
        std::string Id, Path, Attribute, Expected;
    } cases[] = {
        {"Box", "Comments", R"(Adjustment="-B")", "A;C"},
        {"Box", "Comments", R"(Adjustment="+D")", "A;C;D"},
        {"Box", "Comments", R"(Value="")", ""},
        {"Box", "Comments", R"(Adjustment="+D")", ";D"},
        {"Box", "Comments", R"(Value="2*3")", "2*3"},
        // A text takes even a binding as written; ExpressionValue is the way to write a bound text.
        {"Box", "Comments", R"(Value="{Binding Id}")", "{Binding Id}"},
        {"Box", "Comments", R"(ExpressionValue="{Binding Id, ElementId=Box}")", "Box"},
        {"Box", "Tags", R"(Adjustment="-A")", "B"},
        {"Box", "Tags", R"(Adjustment="C;D")", "B|C|D"},
        {"Box", "Tags", R"(Value="A;;B")", "A||B"},
        {"Box", "IsVisible", R"(Value="{Toggle}")", "False"},
        {"Box", "IsVisible", R"(Value="{Toggle}")", "True"},
        {"Box", "Position", R"(Adjustment="1,0")", "3,3"},
        {"Box", "TintColor", R"(Value="255,128,0")", "255,128,0,255"},
        {"Cup", "MinAmount", R"(Adjustment="+0.2")", "0.3"},
        {"Cup", "MinAmount", R"(Adjustment="-0.25")", "0.05"},
        {"Cup", "MinAmount", R"(Value="{Binding MinAmount, ElementId=Cup} * 4")", "0.2"},
        {"Cup", "MinAmount", R"(Value="9" ExpressionValue="{Binding Value, ElementId=Level}")", "0"},
        {"Right", "PlaceholderBehaviour", R"(Value="trash")", "Trash"},
        // A field keeps the precision of its type.
        {"Level", "Value", R"(Adjustment="0.1")", "0.1"},
        {"Level", "Value", R"(Adjustment="+0.2")", "0.3"},
        {"Level", "Value", R"(Adjustment="-0.3")", "0"},
    };
    for (const auto& [id, path, attribute, expected] : cases) {
        // The doubled braces are how `Format` writes a single brace, so the row for `Tags` of
        // `Box` gives `{Binding Tags, ElementId=Box}`.
        Run(Format(R"(<Setter Target="{{Binding {0}, ElementId={1}}}" {2}/>)", path, id, attribute));
        const Value value = Read(id, path);
        // Tags are a list, joined here with `|` so that the entries can be told from the `;` that
        // separates them in markup. `A||B` therefore shows three entries, the middle one empty.
        EXPECT_EQ(path == "Tags" ? Text::Join("|", value.As<std::vector<std::string>>()) : ToText(value), expected)
            << attribute;
    }
}

// With binary doubles 0.1 + 0.2 gives 0.30000000000000004, which doesn't equal 0.3. The condition
// compares the adjusted amount with the text `0.3`, and field `A` becomes true only if the two
// match, so an adjustment that left the binary remainder in place would fail here.
TEST_F(ActionTest, AnAdjustedNumberMatchesItsDecimalText) {
    StartLab(R"(<Container Id="Cup" MinAmount="0.1"/>)");
    Run(R"(<Setter Target="{Binding MinAmount, ElementId=Cup}" Adjustment="0.2"/>
        <SetField FieldId="A" Value="true"><Conditions>
            <DataCondition Target="{Binding MinAmount, ElementId=Cup}" Comparison="Equals" Value="0.3"/>
        </Conditions></SetField>)");
    EXPECT_EQ(Find<Field>("A").GetValue(), Value(true));
}

// `Box` is a scope with a `Level` of its own beside the lab's `Level`, but has no `Trace`. An
// action inside the box must find the inner `Level` first and go outwards for `Trace`, while one
// run from outside reaches the inner field only through `Scope`.
TEST_F(ActionTest, SetFieldWritesTheNearestFieldOfThatIdOrThatOfTheScopeItNames) {
    // Builds a trigger inside the box that runs its action on `PhaseCompleted` with the given
    // parameter. The parameter tells the two triggers apart, so that each broadcast below sets off
    // one of them.
    const auto on = [](const char* signal, const char* action) {
        return Format(R"(<NotificationTrigger Notification="PhaseCompleted" Parameter="{0}"><Actions>{1}</Actions>
            </NotificationTrigger>)",
                      signal, action);
    };
    StartLab(Format(R"(<Element Id="Box" IsScope="true"><Fields><Field Id="Level" Type="double" Value="0"/></Fields>
        <Triggers>{0}{1}</Triggers></Element>)",
                    on("own", R"(<SetField FieldId="Level" Value="1"/>)"),
                    on("outer", R"(<SetField FieldId="Trace" Value="x"/>)")));
    // Reads the field through the box's own collection rather than by id, because a lookup of
    // `Level` by id gives the lab's field, as the checks of 0.0 below show.
    const auto boxLevel = [this] { return Find<Element>("Box").GetFields()->GetItem("Level")->GetValue(); };

    GetEngine().BroadcastNotification(Notification::PhaseCompleted, "own");
    EXPECT_EQ(boxLevel(), Value(1.0));
    EXPECT_EQ(Find<Field>("Level").GetValue(), Value(0.0));

    GetEngine().BroadcastNotification(Notification::PhaseCompleted, "outer");
    EXPECT_EQ(Find<Field>("Trace").GetValue(), Value("x"));

    Run(R"(<SetField FieldId="Level" Value="2" Scope="{Binding ElementId=Box}"/>)");
    EXPECT_EQ(boxLevel(), Value(2.0));
    EXPECT_EQ(Find<Field>("Level").GetValue(), Value(0.0));
}

// Each row pairs an action that can't do its work with a piece of the message it must fail with.
// The lab is set for this: `Box` is neither container nor placeholder, `Rack` is already full, and
// `Ghost` names nothing. Rows that expect just `Ghost` check that the failure names the id it
// couldn't find.
TEST_F(ActionTest, NamesWhatIsMissingOrOfTheWrongKind) {
    // Belongs to the row with `Amount="1+"`, which logs the bad expression as well as failing.
    Testing::ExpectLogged("Invalid Tormic expression is used in Binding notation. Tormic expression: 1+");
    StartLab(R"(<Element Id="Box"/><Container Id="Cup"/><Placeholder Id="Rack" ItemId="Tube"/>)");
    const std::pair<std::string, std::string> cases[] = {
        {R"(<Setter Value="1"/>)", "could not find a target. Value: '1'"},
        {R"(<Setter Target="{Binding Comments, ElementId=Box}"/>)", "has no Adjustment or Value"},
        {R"(<Setter Target="{Binding Comments, ElementId=Box}" Value="1" Adjustment="1"/>)", "cannot have both"},
        {R"(<Setter Target="{Binding MinAmount, ElementId=Cup}" Adjustment=""/>)", "'' is not a number"},
        {R"(<Setter Target="{Binding EmphasisDuration, ElementId=Box}" Adjustment="1"/>)",
         "not a type that can be adjusted"},
        {R"(<Setter Target="{Binding Position, ElementId=Box}" Adjustment="x"/>)", "'x' is not a Vector2"},
        {R"(<SetField FieldId="Ghost"/>)", "Cannot find field 'Ghost'"},
        {R"(<GotoState TargetElement="Ghost" StateId="On"/>)", "Ghost"},
        {R"(<DestroyItem TargetElement="Ghost"/>)", "Couldn't find item to destroy."},
        {R"(<CreateItem TargetElement="Box" ItemId="Tube"/>)", "('Box') has to be a Placeholder"},
        {R"(<CreateItem TargetElement="Rack" ItemId="Tube"/>)", "the target already has an item"},
        {R"(<CopyContent From="Box" To="Cup"/>)", "From is a 'Element' with Id 'Box'"},
        {R"(<CopyContent From="Cup" To="Ghost"/>)", "Ghost"},
        {R"(<CopyContent From="Cup" To="Box"/>)", "To must be a Container. To is a 'Element' with Id 'Box'"},
        {R"(<ModifyContent TargetElement="Box" Mode="Clear"/>)", "is a 'Element' with ID 'Box'"},
        {R"(<ModifyContent TargetElement="Cup" Mode="Add" Type="Water" Amount="1+"/>)", "'1+' is invalid"},
        {R"(<AnimateHandTo TargetElement="Ghost"/>)", "Cannot find a TargetElement"},
        {R"(<CompleteTask TargetTask="Ghost"/>)", "Ghost"},
        {R"(<CompleteTask TargetTask="Box"/>)", "TargetTask"},
        {R"(<SkipMission TargetMission="Ghost"/>)", "Ghost"},
        {R"(<ResetMission TargetMission=""/>)", "needs to be called from a task"},
        {R"(<StartQuizBlock TargetQuizBlock="Ghost"/>)", "Ghost"},
        {R"(<ShowExplorationScene SceneId="Lab"/>)", R"(Scene "Lab" is not ExplorationScene.)"},
        {"<HideExplorationScene/>", "Current Scene is not Exploration Scene!"},
        {"<OpenPopup/>", "There's no Id defined"},
        {R"(<SendMessage Target="Box" Message="Hi"/>)", "No handler for message 'Hi' on element with Id 'Box'"},
        {"<Debug/>", "needs a Target binding"},
        {R"(<AnswerQuiz GUIDialogueId="Ghost"/>)", "Failed to active AnswerQuiz for Ghost"},
        {R"(<ResetChart TargetChart="Ghost"/>)", "is not a chart"},
        {R"(<StartTimeLapse Multiplier="-2" Minutes="1"/>)", "Multiplier of -2"},
        {"<ShowMessageDialog/>", "ShowMessageDialog has no dialog to show: write it inside the action"},
    };
    for (const auto& [action, message] : cases) {
        EXPECT_THAT(FailureOfRunning(action), HasSubstr(message)) << action;
    }
}

// Follows three placeholders under one parent, addressed through `Rack` with `IncludeChildren`.
// The first create skips the full `P1` and fills `P2`; the second, which may replace glass, takes
// the tube in `P2` although `P3` is empty; the destroy without `DestroyAll` removes just the first
// item it meets.
TEST_F(ActionTest, CreatesReplacesAndDestroysItems) {
    StartLab(
        R"(<Element Id="Rack"><Elements><Placeholder Id="P1" ItemId="Spoon" NewId="OldSpoon"/><Placeholder Id="P2"/>
        <Placeholder Id="P3"/></Elements></Element>)");
    const auto held = [&] { return HeldBy("P1") + "," + HeldBy("P2") + "," + HeldBy("P3"); };

    Run(R"(<CreateItem TargetElement="Rack" IncludeChildren="true" ItemId="Tube" NewId="Tube1"/>)");
    EXPECT_EQ(held(), "OldSpoon,Tube1,");

    // Taken before the tube is replaced, so that the test still has the object to ask afterwards
    // whether it was destroyed.
    const Ref<Element> tube = Find<Element>("Tube1");
    Run(R"(<CreateItem TargetElement="Rack" IncludeChildren="true" ItemId="Spoon" NewId="NewSpoon" CanReplace="true" ReplaceFrom="Glass"/>)");
    EXPECT_EQ(held(), "OldSpoon,NewSpoon,");
    EXPECT_TRUE(tube->IsDestroyed());

    Run(R"(<DestroyPlaceholderItem TargetElement="Rack" IncludeChildren="true"/>)");
    EXPECT_EQ(held(), ",NewSpoon,");
}

// The steps build on each other. `Once` swaps `T1` and leaves `T2`, though both are glass. The
// next step finds `T2` as the one glass item left, since `N1` is a spoon. Without `CanReplace` the
// new tube goes to the empty `P4`. `DestroyAll` with the tag then removes `N2` and `N3` together,
// and the bare destroy takes `N1`, the first that remains.
TEST_F(ActionTest, ReplacesOnceOrAllAndDestroysOnlyTaggedItems) {
    StartLab(R"(<Element Id="Rack"><Elements><Placeholder Id="P1" ItemId="Tube" NewId="T1"/>
        <Placeholder Id="P2" ItemId="Tube" NewId="T2"/><Placeholder Id="P3" ItemId="Spoon" NewId="S3"/>
        <Placeholder Id="P4"/></Elements></Element>)");
    const auto held = [&] { return HeldBy("P1") + "," + HeldBy("P2") + "," + HeldBy("P3") + "," + HeldBy("P4"); };
    const std::pair<std::string, std::string> steps[] = {
        {R"(CreateItem ItemId="Spoon" NewId="N1" CanReplace="true" ReplaceFrom="Glass" ReplaceMode="Once")",
         "N1,T2,S3,"},
        {R"(CreateItem ItemId="Tube" NewId="N2" CanReplace="true" ReplaceFrom="Glass")", "N1,N2,S3,"},
        {R"(CreateItem ItemId="Tube" NewId="N3")", "N1,N2,S3,N3"},
        {R"(DestroyPlaceholderItem DestroyAll="true" TargetTag="Glass")", "N1,,S3,"},
        {R"(DestroyPlaceholderItem)", ",,S3,"},
    };
    for (const auto& [action, expected] : steps) {
        // The first part of each row is the element's name followed by its own attributes, and the
        // attributes that all steps share are added here.
        Run(Format(R"(<{0} TargetElement="Rack" IncludeChildren="true"/>)", action));
        EXPECT_EQ(held(), expected) << action;
    }
}

// The swap must wait while a hand is out. A reach is under way when the replacement is asked for,
// and when the reach ends the return begins, so `Old` stays in the rack until the return is over
// as well.
TEST_F(ActionTest, ReplacesAnItemOnlyOnceTheHandsHaveComeToRest) {
    AreHandsInstant = false;
    StartLab(R"(<Element Id="Box"/><Placeholder Id="Rack" ItemId="Tube" NewId="Old"/>)");
    HoldHandMoves();

    Run(R"(<AnimateHandTo TargetElement="Box" IsWaitUntilComplete="false"/>)");
    // The list is over at once although the rack hasn't changed: the action leaves the swap for
    // later and doesn't hold up the script.
    EXPECT_FALSE(Run(R"(<CreateItem TargetElement="Rack" ItemId="Spoon" NewId="New" CanReplace="true"/>)").IsRunning());
    Callback(HandMoves.at(0))();
    Run(R"(<AnimateHandTo IsReverse="true" IsWaitUntilComplete="false"/>)");
    EXPECT_EQ(HeldBy("Rack"), "Old");

    Callback(HandMoves.at(1))();
    EXPECT_EQ(HeldBy("Rack"), "New");
    EXPECT_FALSE(FindOrNull("Old"));
}

// The tube allows trashing and leaves the hand; the spoon doesn't and stays. The last create then
// meets a full hand, and `Kept` must still be there rather than the new tube.
TEST_F(ActionTest, DiscardsOnlyWhatMayBeThrownAway) {
    StartLab();
    Run(R"(<CreateItem TargetElement="Right" ItemId="Tube" NewId="Held"/><DiscardItemInHand/>)");
    EXPECT_EQ(HeldBy("Right"), "");
    Run(R"(<CreateItem TargetElement="Right" ItemId="Spoon" NewId="Kept"/><DiscardItemInHand/>
        <CreateItem TargetElement="Right" ItemId="Tube"/>)");
    EXPECT_EQ(HeldBy("Right"), "Kept");
}

TEST_F(ActionTest, DestroysAHiddenInactiveElement) {
    StartLab(R"(<Element Id="Box"/>)");
    const Ref<Element> box = Find<Element>("Box");
    // Being hidden and inactive must not keep an element from being found and destroyed. The
    // reference was taken while it was still shown, and serves for the check at the end.
    box->Hide();
    box->Deactivate();
    Run(R"(<DestroyItem TargetElement="Box"/>)");
    EXPECT_TRUE(box->IsDestroyed());
}

// The masses are powers of two, so the total tells which children are counted: 1 + 2 + 8 = 11 once
// `Cup` is gone, against 15 with it. The children are listed again after a resume, which would
// bring the cup back if the save still held it.
TEST_F(ActionTest, ADestroyedElementLeavesItsParentAndTheSavedGame) {
    StartLab(R"(<Element Id="Bench" Mass="1"><Elements><Element Id="Box" Mass="2"/><Element Id="Cup" Mass="4"/>
        <Element Id="Jar" Mass="8"/></Elements></Element>)");
    Run(R"(<DestroyItem TargetElement="{Binding ElementId=Cup}"/>)");
    // Looks up `Bench` at each call, so that the same check reads the resumed lab after `Resume`
    // rather than an element of the lab before it.
    const auto children = [this] {
        return Text::Join(" ", *Find<Element>("Bench").GetElements(),
                          [](Ptr<Element> child) { return child->GetId(); });
    };
    EXPECT_EQ(children(), "Box Jar");
    EXPECT_EQ(Find<Element>("Bench").GetTotalMass(), 11);

    Resume();
    EXPECT_EQ(children(), "Box Jar");
    EXPECT_FALSE(FindOrNull("Cup"));
}

// Amounts are shared out in proportion to the mixture. `Jar` holds 3 and 1, so copying 1 gives
// 0.75 and 0.25. Asking for 50 adds all 4 that there is, giving 3.75 and 1.25, and logs the
// message expected above. Removing 2 * 0.5 = 1 of 5 leaves four fifths of each, 3 and 1. A content
// that is wholly removed drops out of the list.
TEST_F(ActionTest, CopiesAndModifiesContents) {
    Testing::ExpectLogged("The specified Amount is more than the amount of Content");
    StartLab(
        R"(<Container Id="Jar" MaxAmount="99" MaxContentType="5"><Contents><Content Type="Water" Amount="3"/><Content Type="Salt" Amount="1"/></Contents></Container>
        <Container Id="Cup" MaxAmount="99" MaxContentType="5"/>)");
    const std::pair<std::string, std::string> steps[] = {
        {R"(<CopyContent From="Jar" To="Cup" Amount="1"/>)", "Water=0.75 Salt=0.25"},
        {R"(<CopyContent From="Cup" To="Cup"/>)", "Water=0.75 Salt=0.25"},
        {R"(<CopyContent From="Jar" To="Cup" Mode="Add" Amount="50"/>)", "Water=3.75 Salt=1.25"},
        {R"(<ModifyContent TargetElement="Cup" Mode="Remove" Amount="2*0.5"/>)", "Water=3 Salt=1"},
        {R"(<ModifyContent TargetElement="Cup" Mode="Remove" Type="Salt" Amount="1"/>)", "Water=3"},
        {R"(<ModifyContent TargetElement="Cup" Mode="Set" Type="Water" Amount="0.1"/>)", "Water=0.1"},
        {R"(<ModifyContent TargetElement="Cup" Mode="Clear"/>)", ""},
    };
    for (const auto& [action, expected] : steps) {
        Run(action);
        EXPECT_EQ(ContentsOf("Cup"), expected) << action;
    }
    // Copying takes nothing from the source, even when more was asked for than it holds.
    EXPECT_EQ(ContentsOf("Jar"), "Water=3 Salt=1");
}

TEST_F(ActionTest, WaitsForTheWholeChainOfAConversation) {
    StartLab();
    Run(R"(<StartConversation Conversation="One" Wait="true"/>)" + Note("on"));
    // The trace is still empty at each link, which shows that `Wait` covers all three
    // conversations and not just `One`, the one that it names. The note may follow only after
    // `Three` has been left.
    for (const char* id : {"One", "Two", "Three"}) {
        Step(2);
        EXPECT_EQ(GetDialogue().GetConversationId(), id);
        EXPECT_EQ(GetTrace(), "");
        GetDialogue().NextConversation();
    }
    Step();
    EXPECT_EQ(GetTrace(), ";on");
}

// A sentence given directly has no conversation id to wait for, so the wait must end with the
// dialogue. A second list closes it while the first is still waiting.
TEST_F(ActionTest, WaitsForABareSentenceUntilItsDialogueCloses) {
    StartLab();
    Run(R"(<StartConversation ConversationSentence="Well done." Wait="true"/>)" + Note("on"));
    Step(2);
    EXPECT_EQ(GetDialogue().GetSentence(), "Well done.");
    EXPECT_EQ(GetTrace(), "");
    Run("<EndConversation/>");
    Step();
    EXPECT_FALSE(GetDialogue().IsVisible());
    EXPECT_EQ(GetTrace(), ";on");
}

TEST_F(ActionTest, OpensAConversationInADialogueThatIsOpenAlready) {
    StartLab();
    // Neither action waits for the learner: without a step in between, `Two` has already taken the
    // place of `One` and the note has been written.
    Run(R"(<OpenConversation Conversation="One"/><OpenConversation Conversation="Two"/>)" + Note("on"));
    EXPECT_EQ(GetDialogue().GetConversationId(), "Two");
    EXPECT_EQ(GetTrace(), ";on");
}

// Closing clears the current conversation but `Three` is still remembered as the last one. While
// media is shown, bringing it back does nothing and finishes at once, unless the action says
// `ShowInMedia`.
TEST_F(ActionTest, EndsAConversationAndBringsTheLastOneBackUnlessMediaIsShown) {
    StartLab();
    Run(R"(<OpenConversation Conversation="Three"/>)");
    ASSERT_TRUE(GetDialogue().IsVisible());
    Run("<EndConversation/>");
    EXPECT_FALSE(GetDialogue().IsVisible());
    EXPECT_EQ(GetDialogue().GetConversationId(), "");

    GetEngine().GetMediaCenter()->SetIsShowMedia(true);
    EXPECT_FALSE(Run(R"(<ShowLastConversation GUIDialogueId="Dialogue"/>)").IsRunning());
    EXPECT_EQ(GetDialogue().GetConversationId(), "");
    Run(R"(<ShowLastConversation GUIDialogueId="Dialogue" ShowInMedia="true"/>)");
    EXPECT_EQ(GetDialogue().GetConversationId(), "Three");
}

TEST_F(ActionTest, FailsToAnswerAQuizWhoseButtonNeverAppears) {
    Testing::ExpectLogged("Failed to click Option 1 in conversation Dialogue, retrying");
    StartLab();
    // Takes the options away from the table in the dialogue, so that the quiz opens without the
    // button that `AnswerQuiz` looks for.
    Cast<GUI::GUITable>(GetDialogue().GetGUIChildren()->GetItem(0))->SetItemSource(nullptr);
    Run(R"(<OpenConversation Conversation="Quiz"/><AnswerQuiz Id="Answer" GUIDialogueId="Dialogue" IsCorrectAnswer="true"/>)");
    // The two waits bracket the limit of about five seconds: the action must still be trying after
    // 4.9 and have failed by 5.1. The failure is stored on the action, so it is read from there
    // and thrown again to get its text.
    RunFor(4.9);
    const Action& answer = Find<Action>("Answer");
    EXPECT_TRUE(answer.IsRunning());

    RunFor(0.2);
    ASSERT_TRUE(answer.GetException());
    EXPECT_THAT(Testing::FailureOf([&] { std::rethrow_exception(answer.GetException()); }),
                HasSubstr("button was not found : DialogueBody Quiz"));
}

TEST_F(ActionTest, ChoosesAnOptionOnlyOnceItsDialogueShowsAndWithoutWarningsUntilThen) {
    StartLab();
    // Makes sure that no dialogue is open. The wait of 6 seconds below is longer than the 5 after
    // which `AnswerQuiz` gives up on a missing button, and shows that `ChooseOption` keeps waiting
    // for a closed dialogue without a warning. `Quiz` has one option, so the index 1 counts from
    // one.
    Run("<EndConversation/>");
    const Action& list = Run(R"(<ChooseOption GUIDialogueId="Dialogue" OptionIndex="1"/>)" + Note("chosen"));
    RunFor(6);
    EXPECT_TRUE(list.IsRunning());
    EXPECT_THAT(Log.Warnings(), testing::IsEmpty());

    Run(R"(<OpenConversation Conversation="Quiz"/>)");
    Step(2);
    EXPECT_EQ(GetTrace(), ";chosen");
}

TEST_F(ActionTest, ReturnsTheHandAfterItsAnimationAndOnlyThenGoesOn) {
    AreHandsInstant = false;
    StartLab(R"(<Element Id="Box"/>)");
    HoldHandMoves();

    // The action covers both the reach and the return. Ending the first move asks for the second,
    // and the note must stay out of the trace until that one has ended too.
    Run(R"(<AnimateHandTo TargetElement="Box" AnimatorState="Press"/>)" + Note("on"));
    Callback(HandMoves.at(0))();
    Step();
    EXPECT_EQ(GetTrace(), "");
    Callback(HandMoves.at(1))();
    Step();
    EXPECT_EQ(GetTrace(), ";on");
}

TEST_F(ActionTest, ACancelledHandEndsTheAnimationAndTheCancelWaitsForTheHand) {
    AreHandsInstant = false;
    StartLab(R"(<Element Id="Box"/>)");
    Player& player = *GetEngine().GetPlayer();
    // Drops the callback, so the reach can't end by itself and whatever finishes it must come from
    // the cancel.
    player.OnMoveToObject += {Testing::Owner(), [](Model::HandType, Ptr<Element>, std::string, float, Callback) {}};
    std::vector<std::pair<Model::HandType, Callback>> cancels;
    player.OnCancelHandAnimation +=
        {Testing::Owner(), [&](Model::HandType hand, Callback done) { cancels.emplace_back(hand, done); }};

    const CompositeAction& reach = Run(R"(<AnimateHandTo TargetElement="Box"/>)" + Note("reached"));
    EXPECT_TRUE(reach.IsRunning());
    // The two lists end at different times. The cancel frees the waiting reach within a step,
    // giving `;reached`, but its own list goes on only when the handler's callback reports that
    // the hand is done.
    const CompositeAction& cancel = Run(R"(<CancelHandAnimation Hand="Secondary"/>)" + Note("cancelled"));
    Step();
    EXPECT_EQ(GetTrace(), ";reached");
    // Stops the test if no cancel arrived, since reading `cancels[0]` from an empty vector is
    // undefined behaviour.
    ASSERT_EQ(cancels.size(), 1U);
    EXPECT_EQ(cancels[0].first, Model::HandType::Secondary);
    EXPECT_TRUE(cancel.IsRunning());

    Callback(cancels[0].second)();
    Step();
    EXPECT_EQ(GetTrace(), ";reached;cancelled");
}

TEST_F(ActionTest, MovesToAnElementAndZoomsOutAgain) {
    StartLab(
        R"(<Element Id="Bench" IsFocusable="true"><Elements><Element Id="Scale" IsFocusable="true"/></Elements></Element>)");
    // `Scale` lies inside `Bench` and both can take the focus, so zooming out has a next element
    // to go to: the one that contains the scale.
    Run(R"(<MoveTo Element="Scale"/>)");
    Step(3);
    EXPECT_TRUE(Find<Element>("Scale").IsFocused());

    Run("<ZoomOut/>" + Note("on"));
    Step(3);
    EXPECT_TRUE(Find<Element>("Bench").IsFocused());
    EXPECT_EQ(GetTrace(), ";on");
}

TEST_F(ActionTest, AMoveOfTheLearnerToAPositionAloneNamesTheElementThatItLacks) {
    StartLab(R"(<Element Id="Bench" IsFocusable="true"/>)");
    // Covers the ways of having a position but no element: none given, one that doesn't exist, a
    // move that neither animates nor waits, and a zoom out. All must fail with the same
    // explanation.
    for (const std::string move :
         {R"(<MoveTo Position="1,2"/>)", R"(<MoveTo Position="1,2" Element="Ghost"/>)",
          R"(<MoveTo Position="1,2" Instantly="true" Wait="false"/>)", R"(<ZoomOut Position="1,2"/>)"}) {
        const CompositeAction& list = Run(move);
        // A failing action ends its list too, so waiting for the list covers failures that come
        // some steps after the start. The exception is then read from the first child.
        EXPECT_TRUE(RunUntil([&] { return !list.IsRunning(); }, 2)) << move;
        const Ptr<Action> action = (*list.GetActions())[0];
        ASSERT_TRUE(action->GetException()) << move;
        EXPECT_THAT(Testing::FailureOf([&] { std::rethrow_exception(action->GetException()); }),
                    HasSubstr("moves the learner only to an Element, and has none to go to"))
            << move;
    }
}

TEST_F(ActionTest, AnActionWithoutItsTargetNamesWhatItLacks) {
    Testing::ExpectLogged(testing::_);
    StartLab(R"(<Element Id="Bench" IsFocusable="true"/><Container Id="Cup"/><Placeholder Id="Rack"/>)");
    // The wrapping returns the element as it is, so the action itself is the first child that the
    // helper looks at for a stored failure.
    ExpectEachNamesWhatItLacks(Model::ActionElements(), [](const std::string& action) { return action; });
}

TEST_F(ActionTest, AConditionWithoutItsTargetNamesWhatItLacks) {
    Testing::ExpectLogged(testing::_);
    StartLab(R"(<Element Id="Bench" IsFocusable="true"/><Container Id="Cup"/><Placeholder Id="Rack"/>)");
    // The condition is placed inside a `WaitForCondition`, which then is the first child of the
    // list and the action whose stored failure the helper reads.
    ExpectEachNamesWhatItLacks(Model::ConditionElements(), [](const std::string& condition) {
        return R"(<WaitForCondition ConditionTimeout="1"><Conditions>)" + condition +
               "</Conditions></WaitForCondition>";
    });
}

TEST_F(ActionTest, ShowsScenesAndReturnsFromAnExploration) {
    Start(Fields() + R"(<Scenes><Scene Id="Lab"/><ExplorationScene Id="Cell"/>
        <Scene Id="Office"><Elements><Element Id="Desk" IsFocusable="true"/></Elements></Scene></Scenes>)");
    EXPECT_EQ(PlaySceneAction(R"(<ShowScene SceneId="Office" FocusedElementId="Desk"/>)"), "Office");
    EXPECT_TRUE(Find<Element>("Desk").IsFocused());
    EXPECT_EQ(PlaySceneAction(R"(<ShowExplorationScene SceneId="Cell"/>)"), "Cell");
    EXPECT_EQ(PlaySceneAction("<HideExplorationScene/>"), "Office");
    // The counterpart of `ShowExplorationScene` for `Lab` in the table of failures: each of the
    // two actions refuses a scene of the other kind.
    EXPECT_THAT(FailureOfRunning(R"(<ShowScene SceneId="Cell"/>)"), HasSubstr("can only be used to show a Scene"));
}

// A scene action whose load is called off by a newer request is over: the script after it goes on, and the room
// asked for last is the one shown.
TEST_F(ActionTest, ASceneActionOvertakenByANewerRequestCompletes) {
    // The four rows pair both kinds of scene action with both kinds of newer request. `Held`
    // always goes to `Hall` or `Cell`, whose loads are blocked below, and `Newer` to `Office` or
    // `Atom`, which load normally.
    const struct {
        const char* Held;
        const char* Newer;
        const char* Shown;
    } cases[] = {
        {R"(<ShowScene SceneId="Hall"/>)", R"(<ShowScene SceneId="Office"/>)", "Office"},
        {R"(<ShowScene SceneId="Hall"/>)", R"(<ShowExplorationScene SceneId="Atom"/>)", "Atom"},
        {R"(<ShowExplorationScene SceneId="Cell"/>)", R"(<ShowScene SceneId="Office"/>)", "Office"},
        {R"(<ShowExplorationScene SceneId="Cell"/>)", R"(<ShowExplorationScene SceneId="Atom"/>)", "Atom"},
    };
    for (const auto& [held, newer, shown] : cases) {
        SCOPED_TRACE(Format("{0} overtaken by {1}", held, newer));
        Start(Fields() + R"(<Scenes CurrentSceneId="Lab"><Scene Id="Lab"/><Scene Id="Hall"/><Scene Id="Office"/>
            <ExplorationScene Id="Cell"/><ExplorationScene Id="Atom"/></Scenes>)");
        for (const char* id : {"Hall", "Cell"}) {
            // Takes the load request and leaves the callback uncalled, so that the scene stays
            // loading until a newer request overtakes it.
            Find<Scene>(id).OnSceneLoad = {Testing::Owner(), [](const std::string&, const Callback&) {}};
        }
        const Action& older = Run(std::string(held) + Note("older"));
        Step(3);
        // Confirms that the load is really held back; otherwise the older list would be over
        // already and the rest would prove nothing about being overtaken.
        ASSERT_TRUE(older.IsRunning());
        EXPECT_EQ(PlaySceneAction(std::string(newer) + Note("newer")), shown);
        // The trace starts with a separator, so splitting `;older;newer` gives an empty first
        // part. The order of the two notes is left open, but a note written twice would add a part
        // and fail.
        EXPECT_FALSE(older.IsRunning());
        // Each list went on past its scene action once.
        EXPECT_THAT(Text::Split(GetTrace(), ';'), testing::UnorderedElementsAre("", "older", "newer"));
    }
}

// A closer look opened from inside an exploration closes back to it, and that one to the lab, as often as it is done.
TEST_F(ActionTest, AnExplorationOpenedFromAnotherClosesBackToItAndThenToTheLab) {
    Start(Fields() + R"(<Scenes CurrentSceneId="Lab">
        <Scene Id="Lab"><Elements><Element Id="Bench" IsFocusable="true"/></Elements></Scene>
        <ExplorationScene Id="Cell"/><ExplorationScene Id="Nucleus"/></Scenes>)");
    // The second round starts from the state that the first left, so a background scene or a step
    // of the way back that wasn't cleared would lead somewhere else this time.
    for (int round = 0; round < 2; ++round) {
        Find<Element>("Bench").Focus(true);
        EXPECT_EQ(PlaySceneAction(R"(<ShowExplorationScene SceneId="Cell"/>)"), "Cell");
        EXPECT_EQ(PlaySceneAction(R"(<ShowExplorationScene SceneId="Nucleus"/>)"), "Nucleus");
        EXPECT_EQ(PlaySceneAction("<HideExplorationScene/>"), "Cell");
        EXPECT_TRUE(GetEngine().GetExplorationMode()->IsExploring());
        EXPECT_EQ(PlaySceneAction("<HideExplorationScene/>"), "Lab");
        EXPECT_TRUE(Find<Element>("Bench").IsFocused());
        EXPECT_EQ(GetEngine().GetScenes()->GetBackgroundSceneId(), "");
    }
    // Each round adds one entry, `Cell`. Opening `Nucleus` from inside it and coming back adds
    // none.
    EXPECT_THAT(GetEngine().GetExplorationMode()->GetExplorationHistory()->ToVector(), ElementsAre("Cell", "Cell"));
}

// A game saved in explorations opened one from another leads out the way the learner came in: back through each
// exploration, and last to the room that the first was opened from, however often it is saved and resumed.
TEST_F(ActionTest, AGameSavedInAChainOfExplorationsLeadsOutTheWayTheLearnerCameIn) {
    // An entry of `Road` that starts with `<` is a whole action, and another is the id of an
    // exploration to open. `WayOut` lists the scene expected after each close, so its last entry
    // is the room that the first exploration was opened from.
    const struct {
        const char* Name;
        std::vector<const char*> Road;
        std::vector<const char*> WayOut;
    } roads[] = {
        {"from the second room", {"<ShowScene SceneId=\"Hall\"/>", "Cell", "Atom"}, {"Cell", "Hall"}},
        {"three deep", {"Cell", "Atom", "Ion"}, {"Atom", "Cell", "Lab"}},
    };
    for (const auto& road : roads) {
        for (const bool isResumedOnTheWayOut : {false, true}) {
            SCOPED_TRACE(Format("{0}, resumed {1}", road.Name, isResumedOnTheWayOut ? "before each step" : "once"));
            Start(R"(<Scenes CurrentSceneId="Lab"><Scene Id="Lab"/><Scene Id="Hall"/>
                <ExplorationScene Id="Cell"/><ExplorationScene Id="Atom"/><ExplorationScene Id="Ion"/></Scenes>)");
            for (const std::string step : road.Road) {
                PlaySceneAction(step.starts_with("<") ? step
                                                      : Format(R"(<ShowExplorationScene SceneId="{0}"/>)", step));
            }
            Resume();
            for (const char* expected : road.WayOut) {
                // The first close is left out because the lab has just been resumed above. The
                // comparison is of pointers, not texts, which works because `front()` is the very
                // element that the loop starts with and the ids in each list differ.
                if (isResumedOnTheWayOut && expected != road.WayOut.front()) {
                    Resume();
                }
                ASSERT_TRUE(GetEngine().GetExplorationMode()->IsExploring())
                    << "out already, in " << GetEngine().GetScenes()->GetCurrentSceneId();
                EXPECT_EQ(PlaySceneAction("<HideExplorationScene/>"), expected);
            }
            EXPECT_FALSE(GetEngine().GetExplorationMode()->IsExploring());
            EXPECT_EQ(GetEngine().GetScenes()->GetBackgroundSceneId(), "");
            EXPECT_THAT(Log.Errors(), testing::IsEmpty());
        }
    }
}

// A save keeps the whole way back in one list beside what it has always held. A save of an earlier program kept the
// scene behind each covered exploration with it instead, and still leads out that way; one that kept nothing there, or
// a way that leads round, leads out of every exploration and then to the first room visited.
TEST_F(ActionTest, AGameSavedInAChainOfExplorationsKeepsTheWayBackBesideWhatItAlwaysHeld) {
    const std::string saved = SaveDeepInTheChainOfExplorations();
    {
        // `BackgroundSceneId` names just the nearest scene behind the current one, while `WayBack`
        // lists all steps with the oldest first: `Hall`, `Cell`, `Atom`. Its last step is thus the
        // same scene as the background.
        const Kit::XmlDocument read = Kit::XmlDocument::Parse(saved);
        const Kit::XmlElement& scenes = *read.GetRoot().FindElement("Scenes");
        EXPECT_EQ(scenes.GetAttribute("CurrentSceneId"), "Ion");
        EXPECT_EQ(scenes.GetAttribute("BackgroundSceneId"), "Atom");
        std::vector<std::string> way;
        for (const Kit::XmlElementPtr& step : scenes.FindElement("WayBack")->GetElements()) {
            way.push_back(step->GetAttribute("SceneId"));
        }
        EXPECT_THAT(way, ElementsAre("Hall", "Cell", "Atom"));
    }
    // In the earlier saves the first close goes to `Atom`, which `BackgroundSceneId` still names;
    // after that each kept entry gives the next step. With just `Atom` to `Cell` kept, nothing
    // says what lies behind `Cell`, so it leads to `Lab`. Where `Cell` points back to `Atom`, the
    // ring is cut in the same place.
    const struct {
        const char* Name;
        /// The scene that an earlier save kept with each exploration, by its id.
        std::map<std::string, std::string> Kept;
        std::vector<const char*> WayOut;
    } saves[] = {
        {"as saved now", {}, {"Atom", "Cell", "Hall"}},
        {"earlier, with the way back of each exploration",
         {{"Atom", "Cell"}, {"Cell", "Hall"}},
         {"Atom", "Cell", "Hall"}},
        {"earlier, with the way back of the nearest only", {{"Atom", "Cell"}}, {"Atom", "Cell", "Lab"}},
        {"earlier, with none", {}, {"Atom", "Lab"}},
        {"earlier, with a way that leads round", {{"Atom", "Cell"}, {"Cell", "Atom"}}, {"Atom", "Cell", "Lab"}},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.Name);
        // Parses the save again for each case, so that the edits of one don't reach the next.
        Kit::XmlDocument edited = Kit::XmlDocument::Parse(saved);
        Kit::XmlElement& scenes = *edited.GetRoot().FindElement("Scenes");
        // The name isn't just a label: its first word decides whether the save is rewritten, so a
        // new case for an earlier save must begin with `earlier`.
        if (std::string_view(save.Name).starts_with("earlier")) {
            scenes.FindElement("WayBack")->Remove();
            // Writes the kept scenes onto the elements inside `Scenes` by their id; explorations
            // without an entry in `Kept` are left as they are.
            for (const Kit::XmlElementPtr& scene : scenes.GetElements()) {
                if (const auto kept = save.Kept.find(scene->GetAttribute("Id")); kept != save.Kept.end()) {
                    scene->SetAttribute("BackgroundSceneId", kept->second);
                }
            }
        }
        Start(ChainOfExplorations);
        Resume(edited.ToString());
        for (const char* expected : save.WayOut) {
            EXPECT_EQ(PlaySceneAction("<HideExplorationScene/>"), expected);
        }
        EXPECT_FALSE(GetEngine().GetExplorationMode()->IsExploring());
        // The way back, once taken up, is saved in one list: no exploration keeps one of its own.
        EXPECT_THAT(Save(), testing::Not(testing::HasSubstr("<ExplorationScene Id=\"Cell\" BackgroundSceneId")));
    }
}

// A way back that a save was edited to hold, with steps that name no scene or none, explorations and rooms anywhere,
// a thousand steps or none, and per-exploration ways of an earlier save beside it that say otherwise, resumes a lab
// that the learner leads out of the explorations by closing them, each close leading to another scene, at every depth
// that the learner opened more of them first.
TEST_F(ActionTest, AGameResumedFromAnyWayBackIsLedOutOfTheExplorationsByClosingThem) {
    const std::string saved = SaveDeepInTheChainOfExplorations();
    // `Nowhere` and `Loader` aren't declared in the lab's markup, and the empty name makes a step
    // without a `SceneId`.
    const std::vector<std::string> names{"Lab", "Hall", "Cell", "Atom", "Ion", "Nowhere", "", "Loader"};
    const auto isExploration = [](const std::string& id) { return id == "Cell" || id == "Atom" || id == "Ion"; };
    std::vector<std::vector<std::string>> ways{{},
                                               {"Lab", "Cell", "Lab", "Atom"},
                                               {"Hall", "Ion", "Atom"},
                                               {"Atom"},
                                               {"Cell", "Atom"},
                                               {"Hall", "Nowhere", "Atom"}};
    std::vector<std::string> thousand{"Hall"};
    // Starts from one step and alternates `Cell` and `Ion` up to 999; the `Atom` after the loop
    // makes it a thousand. No step repeats the one before it.
    while (thousand.size() < 999) {
        thousand.emplace_back(thousand.size() % 2 ? "Cell" : "Ion");
    }
    thousand.emplace_back("Atom");
    ways.push_back(thousand);
    // The fixed seed makes each run draw the same ways, so the index in a failure message finds
    // the case again. Plain remainders are used because the standard fixes the numbers that the
    // generator gives, but not those of its distributions. An extra draw anywhere changes all the
    // later cases.
    std::mt19937 random(7);
    // Six ways are written out and the long one makes seven, so 53 are drawn here, of up to six
    // steps each before the possible `Atom`.
    while (ways.size() < 60) {
        std::vector<std::string> way(random() % 7);
        for (std::string& step : way) {
            step = names[random() % names.size()];
        }
        // About half of the drawn ways are made to end in `Atom`, which the save still names as
        // its `BackgroundSceneId`. The others may well disagree with it, and must lead out all the
        // same.
        if (random() % 2) {
            way.emplace_back("Atom");
        }
        ways.push_back(way);
    }
    for (std::size_t index = 0; index < ways.size(); ++index) {
        const std::vector<std::string>& way = ways[index];
        Kit::XmlDocument edited = Kit::XmlDocument::Parse(saved);
        Kit::XmlElement& scenes = *edited.GetRoot().FindElement("Scenes");
        Kit::XmlElement& steps = *scenes.FindElement("WayBack");
        steps.RemoveNodes();
        for (const std::string& step : way) {
            if (step.empty()) {
                steps.AppendElement("Step");
            } else {
                steps.AppendElement("Step", {{"SceneId", step}});
            }
        }
        // An earlier save's ways beside it, drawn too.
        for (const Kit::XmlElementPtr& scene : scenes.GetElements()) {
            // One way in three, from index 1 on, also gets a scene of its own on each exploration.
            // These are drawn from the same names and may be empty or name nothing.
            if (isExploration(scene->GetAttribute("Id")) && index % 3 == 1) {
                scene->SetAttribute("BackgroundSceneId", names[random() % names.size()]);
            }
        }
        // Each way is tried as resumed and with one or two explorations opened on top. `Ion` is
        // current after the resume, so `Cell` and then `Ion` each differ from the scene they are
        // opened from.
        for (const std::size_t opened : {0, 1, 2}) {
            // Shows at most eight steps, which keeps the message for the way of a thousand
            // readable.
            SCOPED_TRACE(Format(
                "way back {0} ({1} steps: {2}), then {3} more opened", index, way.size(),
                Text::Join(" ", std::vector(way.begin(), way.begin() + std::min<std::size_t>(way.size(), 8))), opened));
            Start(ChainOfExplorations);
            Resume(edited.ToString());
            ASSERT_EQ(GetEngine().GetScenes()->GetCurrentSceneId(), "Ion");
            for (std::size_t more = 0; more < opened; ++more) {
                PlaySceneAction(Format(R"(<ShowExplorationScene SceneId="{0}"/>)", more % 2 ? "Ion" : "Cell"));
            }
            std::string current = GetEngine().GetScenes()->GetCurrentSceneId();
            std::size_t closes = 0;
            // The second condition stops a way that leads round for ever. For three steps and two
            // opened explorations the loop ends after eight closes at the latest, and the check
            // below it then reports that the learner is still inside.
            while (GetEngine().GetExplorationMode()->IsExploring() && closes <= way.size() + opened + 2) {
                const std::string next = PlaySceneAction("<HideExplorationScene/>");
                EXPECT_NE(next, current) << "close " << closes;
                current = next;
                ++closes;
            }
            EXPECT_FALSE(GetEngine().GetExplorationMode()->IsExploring()) << "after " << closes << " closes";
            // However odd the way back is, the learner must come out in one of the lab's two
            // rooms, not in a scene that doesn't exist.
            EXPECT_TRUE(current == "Lab" || current == "Hall") << current;
            // Stops at the first case that fails, as up to 180 labs would otherwise each add their
            // own report.
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(ActionTest, FocusesInTheSceneAlreadyShownAndOnlyThen) {
    Start(Fields() + R"(<Scenes CurrentSceneId="Lab">
        <Scene Id="Lab"><Elements><Element Id="Bench" IsFocusable="true"/></Elements></Scene>
        <Scene Id="Office"/></Scenes>)");
    Collections::SceneCollection& scenes = *GetEngine().GetScenes();
    // No load is needed for the scene already shown, so the list is over and the bench has the
    // focus without a single step in between.
    const Action& list = Run(R"(<ShowScene SceneId="Lab" FocusedElementId="Bench"/>)");
    EXPECT_FALSE(list.IsRunning());
    EXPECT_TRUE(Find<Element>("Bench").IsFocused());

    // Coming back by another road focuses the scene itself, as any arrival does.
    for (const char* id : {"Office", "Lab"}) {
        scenes.ShowScene(id);
        Step(3);
        EXPECT_EQ(scenes.GetCurrentSceneId(), id);
    }
    EXPECT_TRUE(Find<Scene>("Lab").IsFocused());
    EXPECT_FALSE(Find<Element>("Bench").IsFocused());
}

TEST_F(ActionTest, WaitsForASoundUnderTheKeyThatItIsPlayedWith) {
    StartLab();
    Run(R"(<PlaySound Id="Ring" SoundId="Bell" Wait="true"/>)" + Note("on"));
    // Stands in for the audio side: it tells the action which key its sound plays under. From then
    // on the action waits for that path and not for the `SoundId` `Bell`, and the end of another
    // sound leaves it waiting.
    Find<Actions::PlaySound>("Ring").ReportStarted("sounds/bell.mp3");
    GetEngine().BroadcastNotification(Notification::SoundCompleted, "Other");
    Step();
    EXPECT_EQ(GetTrace(), "");

    GetEngine().BroadcastNotification(Notification::SoundCompleted, "sounds/bell.mp3");
    Step();
    EXPECT_EQ(GetTrace(), ";on");
}

// A list fetches the sound files of its sounds ahead, and keeps none of those downloads for another caller: each is
// let go once done, and whoever asks for the file later downloads it anew.
TEST_F(ActionTest, AListFetchesItsSoundFilesAheadWithoutKeepingThem) {
    StartLab();
    std::filesystem::create_directories(Testing::TempFolder() / "sounds");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the list that fetches it runs.
    std::ofstream(Testing::TempFolder() / "sounds/bell.mp3", std::ios::binary) << "ring";
    auto& queue = *GetEngine().GetLoadController();
    const std::string url = GetEngine().GetLoaderHelper()->GeneratePath("sounds/bell.mp3");
    Run(R"(<PlaySound SoundId="sounds/bell.mp3"/>)");
    EXPECT_EQ(queue.GetPreloadedRequest(url), nullptr);
    RunFor(1);
    EXPECT_EQ(queue.GetPreloadedRequest(url), nullptr);
}

TEST_F(ActionTest, DoesNotWaitForASoundThatNeverStarted) {
    Construct(Fields()); // The audio center drops requests until it is active.
    EXPECT_FALSE(Run(R"(<PlaySound SoundId="Bell" Wait="true"/>)").IsRunning());
}

TEST_F(ActionTest, ControlsTheMediaAndItsSpeedOneStepAtATime) {
    StartLab();
    auto& media = CastOrThrow<MediaCenter>(GetEngine().GetMediaCenter());
    int fades = 0;
    media.FadeOutStarted += {Testing::Owner(), [&] { ++fades; }};
    media.SetAnimationSpeed(1);
    // The media keeps its state from row to row. The first row pauses, the bare `ControlMedia`
    // resumes and leaves the speed at 0.5, and the third pauses again before it raises the event.
    // That pause and the skip button then last to the end. A speed of 0 is taken as a value and
    // not as a missing one.
    const std::pair<std::string, std::string> steps[] = {
        {R"(<ControlMedia Action="Pause" Speed="0.5"/>)", "paused, speed 0.5"},
        {R"(<ControlMedia/>)", "speed 0.5"},
        {R"(<ControlMedia Action="Pause"/><ControlMedia HasFrames="false" EventName="Go"/>)",
         "paused, speed 0.5, RaiseEvent AnimRoot Go"},
        {R"(<ControlMedia Action="AllowSkip" Speed="0"/>)", "paused, speed 0, skip"},
        {R"(<ControlMedia Action="Stop" Speed="2"/>)", "paused, speed 2, skip, faded"},
    };
    for (const auto& [actions, expected] : steps) {
        Playback.clear();
        // `fades` counts over the whole test, so a row shows `faded` only if the count rose while
        // it ran. `Playback` is emptied for the same reason.
        const int fadesBefore = fades;
        EXPECT_FALSE(Run(actions).IsRunning()) << actions;
        std::vector<std::string> state;
        if (media.IsPaused()) {
            state.push_back("paused");
        }
        state.push_back(Format("speed {0}", media.GetAnimationSpeed()));
        if (media.IsSkipButtonVisible()) {
            state.push_back("skip");
        }
        if (fades > fadesBefore) {
            state.push_back("faded");
        }
        state.insert(state.end(), Playback.begin(), Playback.end());
        EXPECT_EQ(Text::Join(", ", state), expected) << actions;
    }
}

TEST_F(ActionTest, GivesUpReadingOutATextThatGetsNoAudio) {
    Testing::ExpectLogged("ReadOutText got no audio for 'Hello', and goes on without it.");
    // Without a screen reader nothing ever answers with audio.
    GetRegistry().UnregisterFor<Interfaces::IAccessibilitySwitch>();
    StartLab();
    // The accessibility mode hasn't been switched on yet, so there is nothing to read out and the
    // action is over at once. The same markup waits once the mode is set below.
    EXPECT_FALSE(Run(R"(<ReadOutText Text="Hello"/>)").IsRunning());

    GetEngine().GetSetup()->SetIsAccessibilityMode(true);
    const Action& list = Run(R"(<ReadOutText Text="Hello"/>)");
    RunFor(1);
    EXPECT_TRUE(list.IsRunning());
    // Together with the second before it, this runs one second past the limit, so the action must
    // have given up by now.
    RunFor(Actions::ReadOutText::SecondsToWaitForAudio);
    EXPECT_FALSE(list.IsRunning());
    EXPECT_TRUE(Log.Contains("no audio for 'Hello'"));
}

/// A time lapse hurries the lab clock, not the seconds of play that a Wait counts.
TEST_F(ActionTest, AWaitLastsItsSecondsOfPlayThroughATimeLapse) {
    StartLab();
    GetEngine().GetTime()->StartTimeLapse(60, 10);
    // If the wait counted lab time, 1.5 seconds of play at 60 times the speed would be 90 seconds
    // and it would be long over. The multiplier is checked at that point to show that the lapse is
    // still on.
    const CompositeAction& list = Run(R"(<Wait Duration="2"/>)");
    RunFor(1.5);
    EXPECT_TRUE(list.IsRunning());
    EXPECT_EQ(GetEngine().GetTime()->GetTimeLapseMultiplier(), 60);
    RunFor(1);
    EXPECT_FALSE(list.IsRunning());
}

TEST_F(ActionTest, SendsMessagesLogsValuesAndLapsesTime) {
    StartLab(R"(<Element Id="Box"><MessageHandlers><MessageHandler Message="Hi"><Actions>)" + Note("hi") +
             "</Actions></MessageHandler></MessageHandlers></Element>");
    // The handler writes `;hi` before the next action runs, so `Debug` already finds it and puts
    // it in place of `{0}`. The text goes straight to `Run` and not through `Format`, hence the
    // single braces. The multiplier is an expression, 6 * 10 = 60.
    Run(R"(<SendMessage Target="Box" Message="Hi"/><Debug Target="{Binding Comments, ElementId=Trace}" Message="Heard {0}"/>
        <StartTimeLapse Multiplier="6*10" Minutes="2"/>)");
    EXPECT_TRUE(Log.Contains("Heard ;hi"));
    EXPECT_EQ(GetEngine().GetTime()->GetTimeLapseMultiplier(), 60);
    // The line names the view model whose property it shows, not the action where a binding by element id starts.
    Run(R"(<Debug Id="Log" Target="{Binding Comments, ElementId=Trace}"/>)");
    EXPECT_TRUE(Log.Contains("Debug Action: Target is 'Trace', Property is 'Comments', Value is ';hi'"));
}

// The trigger in `Box` counts how often the game result is broadcast. The action `Early` is held
// back and leaves the trace empty; the engine's own broadcast gives the first `;won`, and
// `Reached`, allowed because of it, the second.
TEST_F(ActionTest, ARecordedNotificationGoesAheadOnlyOnceTheRunHasReachedIt) {
    StartLab(R"(<Element Id="Box"><Triggers>
        <NotificationTrigger Notification="ShowMessage" Parameter="GameResultSuccess"><Actions>)" +
             Note("won") + R"(</Actions></NotificationTrigger></Triggers></Element>)");
    // Gives each action an id of its own so that it can be found after the run and asked whether
    // it was invoked.
    const auto goesAhead = [this](const std::string& id, const std::string& attributes) {
        Run(Format(R"(<BroadcastNotification Id="{0}" {1}/>)", id, attributes));
        return Find<Action>(id).IsInvoked();
    };
    const std::string gameResult = R"(Notification="ShowMessage" Parameter="GameResultSuccess")";
    EXPECT_FALSE(goesAhead("Early", gameResult));
    EXPECT_EQ(GetTrace(), "");

    GetEngine().BroadcastNotification(Notification::ShowMessage, "GameResultSuccess");
    EXPECT_TRUE(goesAhead("Reached", gameResult));
    EXPECT_EQ(GetTrace(), ";won;won");

    GetEngine().BroadcastNotification(Notification::ShowMessage, "Hello");
    EXPECT_TRUE(goesAhead("Message", R"(Notification="ShowMessage" Parameter="Hello")"));
    // Not all notifications are held back: `AnimationEnded` and `PopupOpened` go ahead although
    // nothing here has broadcast them, while `MediaAnimationStarted` doesn't. With a
    // `ConditionTimeout`, `PopupOpened` is held too.
    EXPECT_TRUE(goesAhead("AnimationEnded", R"(Notification="AnimationEnded")"));
    EXPECT_FALSE(goesAhead("MediaStarted", R"(Notification="MediaAnimationStarted")"));
    EXPECT_TRUE(goesAhead("Opened", R"(Notification="PopupOpened")"));
    EXPECT_FALSE(goesAhead("Held", R"(Notification="PopupOpened" ConditionTimeout="3")"));
    EXPECT_EQ(GetTrace(), ";won;won");

    // A replay tries again in each step, counting its attempts.
    Action& held = Find<Action>("Held");
    // The number passed is the attempt. With `ConditionTimeout="3"` the second attempt is still
    // refused and the third goes ahead.
    held.Invoke(2);
    EXPECT_FALSE(held.IsInvoked());
    held.Invoke(3);
    EXPECT_TRUE(held.IsInvoked());
}

TEST_F(ActionTest, OpensOnlyWebAddresses) {
    StartLab(R"(<Element Id="Box"/>)");
    std::vector<std::string> opened;
    // Puts a recorder in place of the opener, so the addresses end up in `opened` for the check
    // below.
    Kelvo::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The entry in the middle isn't a web address. It must be dropped without an exception, and
    // the address after it must still open.
    for (const char* url : {"https://example.org/a", "--help", "https://example.org/b"}) {
        Actions::OpenURL::Open(Find<Element>("Box"), url);
    }
    EXPECT_THAT(opened, ElementsAre("https://example.org/a", "https://example.org/b"));
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
