/*
 * Plays labs through the engine against a loopback server, lets them save there, and compares what
 * was uploaded, logged and shown with what a resumed lab then holds. A typical test starts a lab,
 * brings it to some state, saves, waits with RunUntil for the upload or the logged failure, and
 * may feed the uploaded document to Resume. Uploads run beside the test, so their effects must be
 * awaited, not read right after SaveGame. The server's list of requests and the log grow through a
 * test, so counts taken from them are totals, also across a resume.
 */
#include "support/EngineFixture.h"

#include "core/properties/DependencyPropertyRegistry.h"
#include "core/properties/PropertyTableHold.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/services/IPauseManager.h"
#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "model/EngineModel.h"
#include "net/http/WebRequest.h"
#include "platform/system/Application.h"
#include "settings/ISetup.h"
#include "support/LoopbackServer.h"
#include "viewmodels/actions/progress/ProgressActions.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

#include <bit>
#include <cmath>
#include <regex>

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;
using ViewModels::Element;

// Opening the fridge's door completes the single task of the mission First, which brings on the
// mission Second and with it a checkpoint. The flask on the shelf, the pad in the left hand and
// the focusable fridge give that checkpoint some state to carry.
constexpr const char* Lab = R"(
    <Player KivtabTag="Tablet"><Hands>
      <Hand Id="Right" HandType="Primary"/>
      <Hand Id="Left" HandType="Secondary"><CurrentElement Id="Pad" Tags="Tablet"/></Hand>
    </Hands></Player>
    <Items><Element Id="Flask"/></Items>
    <Quests><Quest Id="Quest"><Missions>
      <Mission Id="First"><Tasks><Task Id="Open"><CompletedWhen>
        <DataCondition Target="{Binding CurrentState.Id, ElementId=Door}" Value="Opened"/>
      </CompletedWhen></Task></Tasks></Mission>
      <Mission Id="Second"><Tasks><Task Id="Wait"><CompletedWhen/></Task></Tasks></Mission>
    </Missions></Quest></Quests>
    <Scenes><Scene Id="Lab"><Elements>
      <Placeholder Id="Shelf" ItemId="Flask"/>
      <Element Id="Fridge" IsFocusable="true"><StateGroups><StateGroup Id="Door"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Opened"/>
      </States></StateGroup></StateGroups></Element>
    </Elements></Scene></Scenes>)";

/// Runs the web build, whose checkpoints go to the server.
class SavingTest : public Testing::EngineFixture {
protected:
    // The platform and the settings must stand before a test starts its engine, as the settings
    // tell it where to save. A test that needs other settings replaces SettingsDocument before its
    // own Start.
    SavingTest() {
        IsKelvoAvailable = true;
        Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::WebGLPlayer);
        SettingsDocument = Format(R"(<Settings EngineXML="Engine_LAB.xml"><Server Url="{0}" Token="t">
            <ServerAPI Id="SaveGame" Path="save" CatchError="false"/>
            <ServerAPI Id="GameProgress" Path="progress" CatchError="false"/></Server></Settings>)",
                                  Server.UrlOf());
        // The id in this answer comes back as the SaveId of the mission, which tests read to learn
        // that the upload was taken.
        Server.Serve("/save", R"({"id":"41","mission_id":"Second"})");
        Server.Serve("/progress", "{}");
    }

    // Runs the engine a little and then until no web activity shows up for 20 milliseconds, so
    // that a request still under way is counted too. The count covers the test so far and does not
    // begin anew with a resume.
    int CountStartGameEvents() {
        RunFor(0.1);
        RunUntil([] { return !Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(20)); });
        const auto isStart = [](const auto& request) { return Text::Contains(request.Body, "StartGame"); };
        return static_cast<int>(std::ranges::count_if(Server.RequestsTo("/progress"), isStart));
    }

    /// The engine documents of the checkpoints uploaded so far.
    std::vector<std::string> UploadedDocuments() {
        // Requests without parts, such as a check of the address, add nothing, and neither do
        // parts without a file name, which are plain form fields. Each file is a zip archive whose
        // first entry is the document; an archive without entries makes at(0) throw. The order is
        // that of the server's list.
        std::vector<std::string> documents;
        for (const auto& upload : Server.RequestsTo("/save")) {
            for (const auto& part : upload.Parts | std::views::values) {
                if (!part.FileName.empty()) {
                    const ZipReader archive = ZipReader::FromBytes(part.Content);
                    documents.push_back(archive.Read(archive.GetEntries().at(0).Name));
                }
            }
        }
        return documents;
    }

    // Gives a trigger that runs the actions when PhaseCompleted is broadcast with this signal as
    // its parameter. The actions go in as an argument of Format, so the single braces of a binding
    // inside them are kept, while a binding in a format string needs doubled ones.
    static std::string On(const std::string& signal, const std::string& actions) {
        return Format(R"(<NotificationTrigger Notification="PhaseCompleted" Parameter="{0}"><Actions>{1}</Actions>
            </NotificationTrigger>)",
                      signal, actions);
    }

    Testing::LoopbackServer Server;
};

TEST_F(SavingTest, ACheckpointResumesWhereTheLearnerWas) {
    Engine& engine = Start(Lab);
    // The flask is taken from the shelf before it is picked up, since the shelf is empty
    // afterwards. Its id is kept as text, to be compared with the flask that the resumed lab makes
    // for itself.
    const Ptr<Element> flask = Find<ViewModels::Placeholder>("Shelf").GetCurrentElement();
    const std::string flaskId = flask->GetId();
    engine.GetPlayer()->PickupElement(Model::HandType::Primary, flask);
    Find<Element>("Fridge").Focus();
    Find<ViewModels::Hand>("Left").SetIsKivtabEnlarged(true);
    engine.GetScoreManager()->AddScore(30);
    engine.GetTime()->SetCurrentTime(DateTime(2015, 1, 3, 9));
    // The door comes last because it sets off the checkpoint: the hand, focus, score and time set
    // above must be in place by then to be part of the document.
    Find<Element>("Fridge").GotoState("Opened");

    // The upload is done once the answer's id has reached the mission that the checkpoint belongs
    // to.
    ASSERT_TRUE(RunUntil([&] { return Read("Second", "SaveId") == Value("41"); }));
    // The check of the save address goes to the same place and may arrive after the upload.
    const auto uploads = Server.RequestsTo("/save");
    const auto found = std::ranges::find_if(uploads, [](const auto& request) { return !request.Parts.empty(); });
    ASSERT_NE(found, uploads.end());
    const auto& upload = *found;
    EXPECT_EQ(upload.Parts.at("missionId").Content, "Second");
    // The parts are keyed by name; the one with a file name is the archive, whatever its key.
    const auto file =
        std::ranges::find_if(upload.Parts, [](const auto& part) { return !part.second.FileName.empty(); });
    const ZipReader archive = ZipReader::FromBytes(file->second.Content);
    ASSERT_EQ(archive.GetEntries().size(), 1);
    EXPECT_THAT(archive.GetEntries()[0].Name, testing::EndsWith("/autosave.xml"));
    const std::string document = archive.Read(archive.GetEntries()[0].Name);
    EXPECT_THAT(document, testing::StartsWith("<?xml"));
    // Counted before the resume, so that the same count after it shows that resuming reports no
    // second start of the game.
    EXPECT_EQ(CountStartGameEvents(), 1);

    // From here Find and Read look into the resumed lab, so what follows checks state that came
    // out of the document.
    Engine& resumed = Resume(document);
    EXPECT_EQ(Read("Right", "CurrentElement.Id"), Value(flaskId));
    // The flask must have moved, not been doubled: it is in the right hand, so the shelf that the
    // lab's document put it on stays empty.
    EXPECT_FALSE(Find<ViewModels::Placeholder>("Shelf").GetCurrentElement());
    EXPECT_EQ(Read("Door", "CurrentState.Id"), Value("Opened"));
    EXPECT_TRUE(Find<ViewModels::Hand>("Left").IsKivtabEnlarged());
    EXPECT_EQ(resumed.GetFocusManager()->GetFocusedObject()->GetId(), "Fridge");
    EXPECT_EQ(resumed.GetScoreManager()->GetScore(), 30);
    EXPECT_EQ(resumed.GetTime()->GetCurrentTime().ToString("yyyy-MM-dd HH:mm"), "2015-01-03 09:00");
    // First is complete and thus no longer among the available missions, so index 0 is already
    // Second and its first available task is Wait.
    EXPECT_EQ(Read("Quest", "Missions.AvailableList.0.Tasks.AvailableList.0.Id"), Value("Wait"));
    EXPECT_EQ(CountStartGameEvents(), 1);
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

// Five minutes are played and three saves are asked for, two in a row and one after the failure.
// If each save added the minutes anew, the total would be 10 or 15 and not 5.
TEST_F(SavingTest, SavesThatFailOrOverlapCountEachMinuteOnce) {
    Testing::ExpectLogged("An exception occured during SaveGame PlatformException: Cannot save game.");
    Testing::ExpectLogged("Cannot get savegame list: HTTP/1.1 500 Internal Server Error");
    Testing::ExpectLogged("ServerSaveController: an error occured while saving.");
    // This answer takes the place of the one that the constructor set up, so uploads fail from the
    // start.
    Server.On("/save", {{.Status = 500}});
    Engine& engine = Start("");
    GetClock().Advance(TimeSpan::FromMinutes(5));
    engine.SaveGame();
    engine.SaveGame();
    // The engine no longer counts as saving here, though the failure of the upload is awaited just
    // below.
    EXPECT_FALSE(engine.IsSaving());
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("An exception occured during SaveGame"); }));

    engine.SaveGame();
    EXPECT_NEAR(engine.GetTime()->GetTotalMinutesPlayed(), 5, 0.5);
}

// A run ends with an error while a failed save is the last word on its file; a later save of that file that
// succeeds keeps all that the failed one would have.
TEST_F(SavingTest, ASaveThatFailedCountsAsLostUntilALaterSaveSucceeds) {
    Testing::ExpectLogged("An exception occured during SaveGame PlatformException: Cannot save game.");
    Testing::ExpectLogged("ServerSaveController: an error occured while saving.");
    Testing::ExpectLogged("Cannot get savegame list: HTTP/1.1 500 Internal Server Error");
    Server.On("/save", {{.Status = 500}});
    Engine& engine = Start("");
    // The failure is kept by the class, not by one engine, so it must be seen to be empty first;
    // otherwise the check after the save could find an older one.
    EXPECT_EQ(Engine::GetFailedSave(), std::nullopt);
    engine.SaveGame();
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("An exception occured during SaveGame"); }));
    ASSERT_TRUE(Engine::GetFailedSave());
    EXPECT_THAT(*Engine::GetFailedSave(), HasSubstr("Cannot save game."));

    // The server recovers, and the next save of the same file clears the failure.
    Server.On("/save", {{.Body = R"({"id":"41"})"}});
    engine.SaveGame();
    // Once the server has taken the upload; while the failed save still counts, the wait runs out.
    EXPECT_TRUE(RunUntil([&] { return !Engine::GetFailedSave(); })) << *Engine::GetFailedSave();
}

// A notice that waits behind the lab's own message is dropped once a later save has kept what the failed one lost,
// since "if you close it now, it cannot start again from here" is then no longer true.
TEST_F(SavingTest, ANoticeOfAFailedSaveThatALaterSaveMendedIsNotShown) {
    Testing::ExpectLogged("An exception occured during SaveGame PlatformException: Cannot save game.");
    Testing::ExpectLogged("Cannot get savegame list: HTTP/1.1 500 Internal Server Error");
    Testing::ExpectLogged("ServerSaveController: an error occured while saving.");
    Server.On("/save", {{.Status = 500}});
    // The dialog stands before the save in the list, so the lab's own message is already up when
    // the failure arrives and the notice has to wait behind it.
    Engine& engine = StartScene(R"(<Element Id="Box"><Triggers>)" +
                                On("done", R"(<ShowMessageDialog><MessageDialog Title="Well done" Text="Go on?"
                                    Buttons="Yes"/></ShowMessageDialog><Save/>)") +
                                "</Triggers></Element>");
    Interfaces::IMessageDialog& dialog = *engine.GetMessageDialog();
    engine.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "done");
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("An exception occured during SaveGame"); }));
    Server.On("/save", {{.Body = R"({"id":"41"})"}});
    engine.SaveGame();
    // The failure must be cleared before the click below, as the closing of the first dialog is
    // what would let the waiting notice through.
    ASSERT_TRUE(RunUntil([&] { return !Engine::GetFailedSave(); }));

    // The lab's message must still be the one on show: the later save takes away the notice, not
    // the question.
    ASSERT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetTitle(), "Well done");
    CastOrThrow<Core::MessageDialog>(dialog).GetButtons()->GetItem(0)->Click();
    // Some steps are run so that a notice still waiting would have time to appear; a check right
    // after the click could miss it.
    Step(4);
    EXPECT_FALSE(dialog.IsVisible()) << dialog.GetTitle();
}

// A pause has counted the minutes up to it already, and the minutes of the pause are not played.
TEST_F(SavingTest, ASaveDuringAPauseCountsNoMinuteTwiceAndNoneOfThePause) {
    Engine& engine = Start("");
    const auto pause = engine.GetPauseManager();
    // Each round measures from its own start, so the second kind of pause does not depend on the
    // minutes of the first. SCOPED_TRACE puts the kind of pause into a failure's message.
    for (const Helpers::PauseState paused : {Helpers::PauseState::Freeze, Helpers::PauseState::Pause}) {
        SCOPED_TRACE(static_cast<int>(paused));
        const double before = engine.GetTime()->GetTotalMinutesPlayed();
        GetClock().Advance(TimeSpan::FromMinutes(5));
        // Five minutes are played before the pause and ten pass in it, so the save below must find
        // 5: neither 15, with the pause counted, nor 10, with the played minutes counted twice.
        pause->SetState(paused);
        GetClock().Advance(TimeSpan::FromMinutes(10));
        engine.SaveGame();
        EXPECT_NEAR(engine.GetTime()->GetTotalMinutesPlayed() - before, 5, 0.5);

        GetClock().Advance(TimeSpan::FromMinutes(20));
        // Twenty more minutes of pause add nothing, and three played after it do, which gives 5 +
        // 3 = 8 since the start of the round.
        pause->SetState(Helpers::PauseState::Play);
        GetClock().Advance(TimeSpan::FromMinutes(3));
        engine.SaveGame();
        EXPECT_NEAR(engine.GetTime()->GetTotalMinutesPlayed() - before, 8, 0.5);
    }
    // Two rounds with two saves each make four uploads.
    ASSERT_TRUE(RunUntil([&] { return UploadedDocuments().size() == 4; }));
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

TEST_F(SavingTest, ATimeLapseGoesOnAfterTheResumeForTheMinutesItHadLeft) {
    Engine& engine = Start("");
    // Ten minutes of lapse at ten times the speed last 60 seconds. The 30 seconds run here use up
    // 300 seconds of lab time, that is 5 minutes, and leave 5 for the resumed lab.
    engine.GetTime()->StartTimeLapse(10, 10);
    RunFor(30);
    const DateTime savedAt = engine.GetTime()->GetCurrentTime();
    engine.SaveGame();
    ASSERT_TRUE(RunUntil([&] { return UploadedDocuments().size() == 1; }));

    // Cleared so that the list at the end holds just what the resumed lab did to the pitch.
    Playback.clear();
    Engine& resumed = Resume(UploadedDocuments().at(0));
    Interfaces::IEngineTimer& time = *resumed.GetTime();
    EXPECT_EQ(time.GetCurrentTime().ToString("yyyy-MM-dd HH:mm:ss"), savedAt.ToString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(time.GetTimeLapseMultiplier(), 10);
    EXPECT_NEAR(time.GetTimeLapseMinutes(), 5, 0.1);
    // The remaining 5 minutes take 30 seconds, and the last second runs at normal speed. The clock
    // has then moved on by 5 * 60 + 1 = 301 seconds since the save, give or take 2.
    RunFor(31);
    EXPECT_EQ(time.GetTimeLapseMultiplier(), 1);
    EXPECT_EQ(time.GetTimeLapseMinutes(), 0);
    EXPECT_NEAR((time.GetCurrentTime() - savedAt).GetTotalSeconds(), 5 * 60 + 1, 2);
    // The resumed lapse must set the pitch once when it goes on and set it back once when it ends.
    EXPECT_THAT(Playback, ElementsAre("SetPitch True 5", "SetPitch False 5"));
}

// The checkpoint is written while the action that asked for it runs.
TEST_F(SavingTest, ASaveActionOfAResumedGameSavesAgainAndItsListGoesOnAfterIt) {
    // The doubled braces come out of Format as the single ones of a binding; {0} is the number of
    // degrees to add.
    const std::string add = R"(<Setter Target="{{Binding Temperature, ElementId=Box}}" Adjustment="{0}"/>)";
    Engine& engine = StartScene(R"(<Element Id="Box" InheritTemperature="false"><Triggers>)" +
                                On("save", Format(add, 1) + "<Save/>" + Format(add, 10)) + "</Triggers></Element>");
    engine.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "save");
    ASSERT_TRUE(RunUntil([&] { return UploadedDocuments().size() == 1; }));

    // The document was written after the first degree and before the ten, with the list still
    // running. The resumed list adds the ten, which gives 11; a list begun anew would give 12.
    Engine& resumed = Resume(UploadedDocuments().at(0));
    Step();
    EXPECT_EQ(Read("Box", "Temperature"), Value(11.0));
    // The list runs again from its start and adds 1 + 10 to the 11, which gives 22. The second
    // upload shows that its save works in a resumed game too.
    resumed.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "save");
    EXPECT_TRUE(RunUntil([&] { return UploadedDocuments().size() == 2; }));
    EXPECT_EQ(Read("Box", "Temperature"), Value(22.0));
}

// Whatever list a `<Save/>` runs in, and wherever it stands in it, the lab resumed from that save goes on as the lab
// that went on: each action after the save runs once, and none before it runs again, nor does the save itself.
TEST_F(SavingTest, ALabResumedFromTheSaveOfAnyListGoesOnAsTheLabThatWentOn) {
    // Each step within a list adds a different power of ten, so the temperature tells which steps
    // ran and how often. Two lists deep, for instance, gives 1 + 100 + 1000 + 10000 + 10 = 11111,
    // and a step run twice would show as a 2 in its place.
    const auto add = [](int degrees) {
        return Format(R"(<Setter Target="{{Binding Temperature, ElementId=Box}}" Adjustment="{0}"/>)", degrees);
    };
    const std::string wait = R"(<Wait Duration="1"/>)";
    const std::pair<const char*, std::string> places[] = {
        {"amid the list", add(1) + "<Save/>" + add(10)},
        {"last in the list", add(1) + add(10) + "<Save/>"},
        {"first in the list", "<Save/>" + add(1)},
        {"before a wait", add(1) + "<Save/>" + wait + add(10)},
        {"after a wait", add(1) + wait + "<Save/>" + add(10)},
        {"amid a nested list",
         add(1) + "<CompositeAction>" + add(100) + "<Save/>" + add(1000) + "</CompositeAction>" + add(10)},
        {"before a wait in a nested list",
         add(1) + "<CompositeAction><Save/>" + wait + add(100) + "</CompositeAction>" + add(10)},
        {"last in a nested list that ends the list",
         add(1) + "<CompositeAction>" + add(100) + "<Save/></CompositeAction>"},
        {"two lists deep", add(1) + "<CompositeAction><CompositeAction>" + add(100) + "<Save/>" + add(1000) +
                               "</CompositeAction>" + wait + add(10000) + "</CompositeAction>" + add(10)},
    };
    // The list, where "ACTIONS" stands, and the state of the door that sets it going, or none for the notification.
    struct List {
        const char* Name;
        // Heat and Next go into the tasks of those names, Triggers into the triggers of the box. A
        // piece left empty adds nothing to the lab.
        std::string Heat, Next, Triggers;
        const char* Door = nullptr;
        /// What stands between the two tasks, and more children of the engine and of the box.
        std::string Between, Engine, Box;
    };
    // Put between the two tasks, this closes the first mission and opens another, so that Next
    // becomes the first task of Second and Heat the last of First.
    const std::string secondMission = R"(</Tasks></Mission><Mission Id="Second"><Tasks>)";
    // An entry with a Door starts its list by that state of the fridge's door; one without it
    // waits for the notification "save", so its trigger must use that signal.
    const List lists[] = {
        {.Name = "the actions of a completed task",
         .Heat = "<CompletedActions>ACTIONS</CompletedActions>",
         .Door = "Opened"},
        {.Name = "the actions of the last task of its mission",
         .Heat = "<CompletedActions>ACTIONS</CompletedActions>",
         .Door = "Opened",
         .Between = secondMission},
        {.Name = "the start actions of the task it unlocks",
         .Next = "<StartActions>ACTIONS</StartActions>",
         .Door = "Opened"},
        {.Name = "the start actions of the first task of the next mission",
         .Next = "<StartActions>ACTIONS</StartActions>",
         .Door = "Opened",
         .Between = secondMission},
        {.Name = "the actions of a skipped task",
         .Heat = "<SkippedActions>ACTIONS</SkippedActions>",
         .Door = "Skipped"},
        {.Name = "the actions of a failed task", .Heat = "<FailedActions>ACTIONS</FailedActions>", .Door = "Broken"},
        {.Name = "a trigger's actions", .Triggers = On("save", "ACTIONS")},
        {.Name = "a message's actions",
         .Triggers = On("save", R"(<SendMessage Target="Box" Message="M"/>)"),
         .Box = R"(<MessageHandlers><MessageHandler Message="M"><Actions>ACTIONS</Actions></MessageHandler>
            </MessageHandlers>)"},
        {.Name = "the actions of a field's change",
         .Triggers = On("save", R"(<Setter Target="{Binding Value, ElementId=Watched}" Value="1"/>)"),
         .Engine = R"(<Fields><Field Id="Watched" Type="double" Value="0"><ChangedHandler>ACTIONS</ChangedHandler>
            </Field></Fields>)"},
    };
    // Puts the pieces of a list around two tasks, the box and the fridge. The task Heat is
    // completed, skipped or failed by the state of the door, so one lab serves each of the lists.
    const auto lab = [](const List& list, const std::string& actions) {
        const auto door = [](const char* state) {
            return Format(R"(<DataCondition Target="{{Binding CurrentState.Id, ElementId=Door}}" Value="{0}"/>)",
                          state);
        };
        // The marker is replaced after the whole text is put together, so it may stand in
        // whichever piece the list uses.
        return Text::Replace(R"(<Quests><Quest Id="Quest"><Missions><Mission Id="First"><Tasks><Task Id="Heat">
            <CompletedWhen>)" + door("Opened") +
                                 "</CompletedWhen><SkippedWhen>" + door("Skipped") + "</SkippedWhen><FailedWhen>" +
                                 door("Broken") + "</FailedWhen>" + list.Heat + "</Task>" + list.Between +
                                 R"(<Task Id="Next"><CompletedWhen/>)" + list.Next +
                                 "</Task></Tasks></Mission></Missions></Quest></Quests>" + list.Engine +
                                 R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" InheritTemperature="false">)" +
                                 list.Box + "<Triggers>" + list.Triggers +
                                 R"(</Triggers></Element><Element Id="Fridge"><StateGroups>
            <StateGroup Id="Door"><States><State Id="Closed" IsDefault="true"/><State Id="Opened"/>
            <State Id="Skipped"/><State Id="Broken"/></States></StateGroup></StateGroups></Element></Elements>
            </Scene></Scenes>)",
                             "ACTIONS", actions);
    };
    // Every save that a `<Save/>` asks for, counted as it runs, whether the upload reaches the server or not.
    int saves = 0;
    // Added once, ahead of the loops, as the event belongs to the class and not to one engine: it
    // counts through the 81 labs of nine lists by nine places and through their resumes.
    ViewModels::Action::WhenInvoked() += {Testing::Owner(), [&](const ViewModels::ActionEventArgs& event) {
                                              saves += Is<ViewModels::Actions::SaveAction>(event.Action) ? 1 : 0;
                                          }};
    // All that the lab has come to once its lists have run out, with the saves asked for beyond the one it was saved
    // by.
    const auto outcome = [&](int savedBy) {
        // Three seconds let the waits of one second in the lists run out before the state is read.
        RunFor(3);
        // The exchange sets the counter back to zero for the next phase. A lab that went on ran
        // its save once, so 1 - 1 = 0; a resumed lab should run none, so 0 - 0 = 0. A save that
        // ran again after the resume would read 1 and spoil the match.
        return Format("{0} degrees; the first task {1}completed, {2}skipped; the next {3}unlocked; {4} saves more",
                      ToText(Read("Box", "Temperature")), Read("Heat", "IsCompleted").As<bool>() ? "" : "not ",
                      Read("Heat", "IsSkipped").As<bool>() ? "" : "not ",
                      Read("Next", "IsUnlocked").As<bool>() ? "" : "not ", std::exchange(saves, 0) - savedBy);
    };
    // The save that the `<Save/>` wrote holds it running; the unlock of a mission may save in the same step, and
    // either upload may reach the server first.
    const auto ownSave = [&](std::size_t since) -> std::optional<std::string> {
        // The server keeps the uploads of the earlier rounds, so those that were there before this
        // round are dropped.
        for (const std::string& document : UploadedDocuments() | std::views::drop(since)) {
            // The pattern cannot run past the end of the tag, so the running mark must belong to
            // the save action itself and not to a later element.
            if (std::regex_search(document, std::regex(R"(<Save [^>]*IsRunning="true")"))) {
                return document;
            }
        }
        return std::nullopt;
    };

    for (const List& list : lists) {
        for (const auto& [place, actions] : places) {
            SCOPED_TRACE(std::string("A save ") + place + " in " + list.Name);
            Engine& engine = Start(lab(list, actions));
            // Taken after the start, so that uploads already in the server's list are not mistaken
            // for the save under test. The counter is cleared at the same point for the same
            // reason.
            const std::size_t before = UploadedDocuments().size();
            saves = 0;
            if (list.Door) {
                Find<Element>("Fridge").GotoState(list.Door);
            } else {
                engine.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "save");
            }
            // The outcome of the lab that went on must be taken before the resume, since Read then
            // looks into the new lab and the counter is needed afresh.
            const std::string wentOn = outcome(1);
            // Awaited first, because the document is dereferenced below without a further check.
            ASSERT_TRUE(RunUntil([&] { return ownSave(before).has_value(); }));

            Resume(*ownSave(before));
            // The whole sentence is compared, so a difference in the degrees, the state of a task
            // or the number of saves fails the round that the trace names.
            EXPECT_EQ(outcome(0), wentOn);
        }
    }
}

// The notice of a failed save and a question of the lab both reach the learner, whichever comes first.
TEST_F(SavingTest, AFailedSaveIsToldWithoutTakingTheLabsOwnQuestionAway) {
    Testing::ExpectLogged("An exception occured during SaveGame PlatformException: Cannot save game.");
    Testing::ExpectLogged("Cannot get savegame list: HTTP/1.1 500 Internal Server Error");
    Testing::ExpectLogged("ServerSaveController: an error occured while saving.");
    Server.On("/save", {{.Status = 500}});
    // Its Yes counts the parts begun in the box's visits.
    const auto ask = [](int part) {
        return Format(R"(<ShowMessageDialog><MessageDialog Title="Well done" Text="On to the next part?"
            Buttons="Yes"><Triggers><DialogTrigger Button="Yes"><Actions>
            <Setter Target="{{Binding Visit, ElementId=Box}}" Value="{0}"/></Actions></DialogTrigger></Triggers>
            </MessageDialog></ShowMessageDialog>)",
                      part);
    };
    // Two signals give the two orders: "done" asks its question and then saves, while "ask" only
    // asks, after a save that failed earlier. The numbers 1 and 2 tell whose Yes was clicked.
    Engine& engine = StartScene(R"(<Element Id="Box"><Triggers>)" + On("done", ask(1) + "<Save/>") + On("ask", ask(2)) +
                                "</Triggers></Element>");
    Interfaces::IMessageDialog& dialog = *engine.GetMessageDialog();
    // Presses the first button of the dialog on show and returns its title, or an empty text when
    // there is none. The title is read before the click, and the two steps after it let the next
    // waiting dialog come up for the next call.
    const auto answer = [&] {
        const std::string title = dialog.IsVisible() ? dialog.GetTitle() : "";
        if (dialog.IsVisible()) {
            CastOrThrow<Core::MessageDialog>(dialog).GetButtons()->GetItem(0)->Click();
        }
        Step(2);
        return title;
    };
    // The log keeps earlier errors, so count is the total so far: 1 after the first failed save
    // and 2 after the second. The two steps then give the notice time to be raised.
    const auto awaitFailedSaves = [&](int count) {
        const auto failures = [&] {
            return std::ranges::count_if(Log.Errors(), [](const std::string& error) {
                return Text::Contains(error, "An exception occured during SaveGame");
            });
        };
        EXPECT_TRUE(RunUntil([&] { return failures() == count; }));
        Step(2);
    };

    engine.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "done");
    awaitFailedSaves(1);
    // The question was up first and keeps its place; its Yes still reaches the box, and the notice
    // follows. The empty title after that shows that neither comes twice.
    EXPECT_EQ(answer(), "Well done");
    EXPECT_EQ(Read("Box", "Visit"), Value(1));
    EXPECT_EQ(answer(), "Your progress was not saved");
    EXPECT_EQ(answer(), "");

    engine.SaveGame();
    awaitFailedSaves(2);
    // Here the failure comes before the question, and yet the question is answered first and the
    // notice after it, so the notice is put back and not lost.
    engine.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "ask");
    Step(2);
    EXPECT_EQ(answer(), "Well done");
    EXPECT_EQ(answer(), "Your progress was not saved");
    EXPECT_EQ(answer(), "");
    EXPECT_EQ(Read("Box", "Visit"), Value(2));
}

// A save that no controller takes is no save: the learner must not go on believing the lab can start from here.
TEST_F(SavingTest, ASaveThatTheServerCannotTakeIsToldAsAFailedSave) {
    Testing::ExpectLogged("An exception occured during SaveGame PlatformException: saveEntry ended up null, the game "
                          "state could not be saved.");
    // These settings leave out the address for saves, so no controller can take one. They must
    // replace the constructor's before the engine starts.
    SettingsDocument = Format(R"(<Settings EngineXML="Engine_LAB.xml"><Server Url="{0}" Token="t">
        <ServerAPI Id="GameProgress" Path="progress" CatchError="false"/></Server></Settings>)",
                              Server.UrlOf());
    Engine& engine = Start("");
    engine.SaveGame();
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("An exception occured during SaveGame"); }));
    Step(2);
    const Interfaces::IMessageDialog& dialog = *engine.GetMessageDialog();
    ASSERT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetTitle(), "Your progress was not saved");
    // The failure arises before a request is sent, as the server would otherwise have one in its
    // list.
    EXPECT_THAT(Server.RequestsTo("/save"), IsEmpty());
}

TEST_F(SavingTest, AFailureBeforeTheSerializationIsLoggedToo) {
    Testing::ExpectLogged("An exception occured during SaveGame InvalidOperationException: The clock is broken.");
    Engine& engine = Start("");
    const auto fail = [] { throw InvalidOperationException("The clock is broken."); };
    // A save brings the total of minutes played up to date, which runs this handler, so the
    // exception is thrown in the midst of SaveGame.
    Cast<DependencyObject>(engine.GetTime())
        ->AddHandler(ViewModels::Time::TotalMinutesPlayedProperty, {Testing::Owner(), fail});
    Step();
    engine.SaveGame();
    EXPECT_THAT(Log.Errors(), testing::Contains(HasSubstr("An exception occured during SaveGame")));
}

TEST_F(SavingTest, ASaveIsSerializedOnceAndThroughItsConverter) {
    // The backslash in the folder shows that the path is brought to forward slashes: a\b gives
    // a/b/autosave.xml.
    const auto info = Make<ViewModels::ModelSavingInfo>(R"(a\b)", *Load("").GetModel());
    // The converter ignores its input and returns a fixed text, so finding that text in the bytes
    // proves that they went through it.
    info->PreSaveConverter = [](const std::string&) { return "converted"; };
    EXPECT_EQ(info->GetFileFullPath(), "a/b/autosave.xml");
    // Before a save there is nothing serialized to hand out, and asking for it throws.
    EXPECT_THAT(FailureOf([&] { info->GetModelSerialized(); }), HasSubstr("SavingInfo is not serialized"));

    std::vector<bool> statuses;
    const Interfaces::IGameState::SavingStatusHandler note{Testing::Owner(),
                                                           [&](bool isSaving) { statuses.push_back(isSaving); }};
    // The first save gives false as its result but is no fault, and the info is serialized by
    // then.
    EXPECT_FALSE(GetEngine().GetGameState()->Save(info, note).GetResult());
    EXPECT_EQ(info->GetModelSerializedInBytes(), "converted");
    // The same info cannot be saved a second time, so this call faults. The handler still hears
    // true and then false, so a listener is not left believing that a save is going on.
    EXPECT_TRUE(GetEngine().GetGameState()->Save(info, note).IsFaulted());
    EXPECT_THAT(statuses, ElementsAre(true, false, true, false));
}

/// Reads every number, truth value and object that a live object of the lab holds by its type, where it lies, and of
/// any type, and counts the reads; each pair must agree.
int ExpectEveryReadByTypeAsTheReadOfAnyType(std::string_view when) {
    int reads = 0;
    // Compares the bits, so 0.0 and -0.0 count as different, which == would miss. Two NaNs count
    // as equal whatever their bits, while == would call them different.
    const auto sameNumber = [](double first, double second) {
        return std::bit_cast<std::uint64_t>(first) == std::bit_cast<std::uint64_t>(second) ||
               (std::isnan(first) && std::isnan(second));
    };
    for (const Ref<Object>& object : GetLiveObjects()) {
        const Ptr<Core::DependencyObject> holder = Cast<Core::DependencyObject>(object.Get());
        if (!holder) {
            continue;
        }
        // The table is that of the object's runtime class.
        for (const Core::DependencyProperty* property :
             (*Core::DependencyPropertyRegistry::GetTable(holder->RuntimeType())).GetProperties()) {
            const Type& type = property->GetValueType();
            // The read by type comes first: the read of any type makes a value that is still to be made.
            bool isEqual = true;
            // The types are compared by address, so a property takes one of these branches just
            // when its value type is that very type.
            if (&type == &TypeOf<double>()) {
                const double typed = holder->ReadPlain<double>(*property);
                isEqual = sameNumber(typed, holder->GetValueAnyType(*property).As<double>());
            } else if (&type == &TypeOf<int>()) {
                const int typed = holder->ReadPlain<int>(*property);
                isEqual = typed == holder->GetValueAnyType(*property).As<int>();
            } else if (&type == &TypeOf<bool>()) {
                const bool typed = holder->ReadPlain<bool>(*property);
                isEqual = typed == holder->GetValueAnyType(*property).As<bool>();
            } else if (type.IsObjectType()) {
                // PeekObject says through isPlain whether its answer can be relied on. When it
                // cannot, there is nothing to compare, but the read is still counted.
                bool isPlain = false;
                Object* const typed = holder->PeekObject(*property, isPlain);
                isEqual = !isPlain || typed == holder->GetValueAnyType(*property).GetObject().Get();
            } else {
                // Properties of other types, such as strings, have no read by type here and are
                // left out of the count.
                continue;
            }
            ++reads;
            EXPECT_TRUE(isEqual) << when << ": " << holder->RuntimeType().GetName() << " '" << holder->GetId() << "'."
                                 << property->GetName() << " reads " << ToText(holder->GetValueAnyType(*property))
                                 << " of any type";
        }
    }
    return reads;
}

// A lab's view models read their numbers, truth values and objects where they lie; whatever the lab has come to, a
// thing picked up, a state entered and left, a save resumed, each such read gives what the read of any type gives.
TEST_F(SavingTest, EveryReadByTypeOfALabGivesWhatItsReadOfAnyTypeGivesBeforeAndAfterAResume) {
    Engine& engine = Start(Lab);
    // The lower bound makes sure that the walk met a good number of properties; with none at all,
    // the function would report no difference.
    EXPECT_GT(ExpectEveryReadByTypeAsTheReadOfAnyType("as the lab opens"), 500);
    engine.GetPlayer()->PickupElement(Model::HandType::Primary,
                                      Find<ViewModels::Placeholder>("Shelf").GetCurrentElement());
    Find<Element>("Fridge").Focus();
    Find<Element>("Fridge").GotoState("Opened");
    Step(2);
    ExpectEveryReadByTypeAsTheReadOfAnyType("with the door open");
    // The checkpoint set off by the door is waited for, so that its answer has reached the mission
    // before the lab is saved and replaced.
    ASSERT_TRUE(RunUntil([&] { return Read("Second", "SaveId") == Value("41"); }));
    const std::string document = Save();
    Resume(document);
    EXPECT_GT(ExpectEveryReadByTypeAsTheReadOfAnyType("once resumed"), 500);
    // Going back to the first state checks values that were changed after the resume, not just
    // those read from the document.
    Find<Element>("Fridge").GotoState("Closed");
    Step(2);
    ExpectEveryReadByTypeAsTheReadOfAnyType("with the door closed again");
}

} // namespace
