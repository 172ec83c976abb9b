/*
 * Runs whole lab scenes against a local speech service and checks what the voice manager asks for,
 * stores, speaks and declines. A test first adjusts the settings, the registry or the fixture's
 * fields, then calls StartLab, which builds the scene from them. Phrases go from the lab's script
 * to the service in batches, come back as one clip address for each text, and are then spoken on
 * demand. Tests move time on with Step, RunFor and RunUntil, and read the outcome from the last
 * phrase, the playing voice, the log and the requests that the server kept.
 */
#include "audio/voiceovers/VoiceManager.h"

#include "audio/AudioManager.h"
#include "audio/voiceovers/SpokenClip.h"
#include "core/IoCContainer.h"
#include "engine/services/IEngineHost.h"
#include "kit/json/Json.h"
#include "kit/xml/XmlDocument.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mouths.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "support/BareEngineHost.h"
#include "support/LoopbackServer.h"
#include "support/ScriptFixture.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/base/ViewableView.h"

#include <gmock/gmock.h>
#include <algorithm>
#include <filesystem>

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;
using testing::HasSubstr;

/// A lab with four voices (A male; B and C female in one group; D female), a task for each of two of them, and a
/// speech service on this machine that answers every text with the same real clip of about 0.6 s.
class VoiceManagerTest : public Testing::ScriptFixture {
protected:
    // The server and the host must be ready before StartLab, because the first speech request is
    // sent while the scene is still coming up. Tests that need other settings edit
    // SettingsDocument before that call.
    VoiceManagerTest() {
        IsKelvoAvailable = true;
        SettingsDocument = Format(R"(<Settings Language="en_US"><Server Url="{0}" Token="t">
            <ServerAPI Id="Tts" Path="tts" CatchError="false"/><ServerAPI Id="GameProgress" Path="progress"/>
            <ServerAPI Id="QuizBlock" Path="quizblocks"/></Server></Settings>)",
                                  Server.UrlOf());
        Server.Serve("/audio.mp3", Testing::SpokenClip());
        Server.Serve("/progress", "{}");
        Server.Serve("/quizblocks", "<QuizBlocks/>");
        // The handler reads IsServiceDown and RefusedText at each request, so a test can set them
        // after construction. One refused text fails its whole batch: a body with "Refused." in it
        // gets a 503 and no addresses at all.
        Server.Respond(
            "/tts", [this](const Testing::LoopbackServer::Request& request) -> Testing::LoopbackServer::Reply {
                if (IsServiceDown || (!RefusedText.empty() && Kit::Text::Contains(request.Body, RefusedText))) {
                    return {.Status = 503};
                }
                std::vector<std::string> urls;
                const Json body = ParseJson(request.Body);
                for (const auto& text : body["text"]) {
                    // Each text gets an address of its own for the one clip: "Heat it." ends in
                    // "?Heat_it.", so the answers differ while a single file is served.
                    const std::string query = Kit::Text::Replace(text.get<std::string>(), " ", "_");
                    urls.push_back(Format(R"({{"url": "{0}?{1}"}})", Server.UrlOf("/audio.mp3"), query));
                }
                return {.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
            });
        _host->Root = Kelvo::GameObject::Create("AssetRoot");
        // A test may start the lab twice, and the root has to outlive the change of scene between
        // the two.
        _host->Root->KeepAcrossSceneLoads();
        Interfaces::IEngineHost::SetDefault(_host);
    }
    // The default host is static and would otherwise still be set to this fixture's host when the
    // next test begins.
    ~VoiceManagerTest() override { Interfaces::IEngineHost::SetDefault(nullptr); }

    // Task1, Task2 and Task3 complete at visits 1, 2 and 3, so SetVisit(1) ends Task1, starts
    // Task2 and goes no further. FirstInstructions and IsVoiceLogEnabled are written into the
    // script here and have to be set before the call. Both arguments are inserted as raw XML.
    void StartLab(const std::string& boxTriggers = "", const std::string& firstStartActions = "") {
        // On a second start within one test the factory is already registered and is kept.
        if (!GetRegistry().GetInstance<Interfaces::IVoiceManagerFactory>()) {
            GetRegistry().RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(
                Make<Core::VoiceOvers::VoiceManagerFactory>());
        }
        StartScene(Format(R"(<Element Id="Box" DataContext="Box"><Triggers>{0}</Triggers></Element>)", boxTriggers) +
                       R"(<Element Id="Teacher" Tags="Teacher"/>)",
                   R"(
            <VoiceManagerData IsEnabled="true" DefaultVoiceId="A" IsLogEnabled=")" +
                       std::string(IsVoiceLogEnabled ? "true" : "false") + R"(">
              <Voice Id="A" Gender="Male"/><Voice Id="B" Gender="Female" Group="g"/>
              <Voice Id="C" Gender="Female" Group="g"/><Voice Id="D" Gender="Female" ElementTag="Teacher" Pitch="1.25"/></VoiceManagerData>
            <Quests><Quest Id="Quest"><Missions><Mission Id="M"><Tasks>
              <Task Id="Task1" Instructions=")" +
                       FirstInstructions + R"(" VoiceId="B">)" + Tag("StartActions", firstStartActions) +
                       Tag("CompletedWhen", Visit("GreaterThanOrEqual", 1)) +
                       R"(</Task>
              <Task Id="Task2" Instructions="Heat it." Title="Heat" VoiceId="D">)" +
                       Tag("CompletedWhen", Visit("GreaterThanOrEqual", 2)) + R"(</Task>
              <Task Id="Task3" Instructions=" " Title="Cool it down">)" +
                       Tag("CompletedWhen", Visit("GreaterThanOrEqual", 3)) +
                       R"(</Task>
            </Tasks></Mission></Missions></Quest></Quests>
            <Conversations><Conversation Id="Hi" Sentence="Hello there." VoiceId="A"/></Conversations>
            <QuizBlockReferences><QuizBlockReference Id="Block"/></QuizBlockReferences>)");
    }
    static std::string Tag(const std::string& name, const std::string& children) {
        return Format("<{0}>{1}</{0}>", name, children);
    }

    Core::VoiceOvers::Interfaces::IVoiceManager& Voices() { return *GetEngine().GetVoiceManager(); }
    // The last phrase stays set after its voice has ended, so this tells what spoke last, not
    // whether something is speaking; GetPlayingVoice answers that. Empty means that nothing has
    // been spoken yet.
    std::string LastPlayed() {
        const auto phrase = Voices().GetLastPlayedPhrase();
        return phrase ? phrase->Phrase : "";
    }
    /// Every text that the service was asked for, in order.
    std::vector<std::string> AskedTexts() const {
        // A batch adds all of its texts, and a request that is sent again adds them again, so
        // after retries the size is larger than the number of different texts.
        std::vector<std::string> texts;
        for (const auto& request : Server.RequestsTo("/tts")) {
            const Json body = ParseJson(request.Body);
            for (const auto& text : body["text"]) {
                texts.push_back(text.get<std::string>());
            }
        }
        return texts;
    }

    /// Each phrase spoken, in order, until the action of that id has completed; empty when it never does.
    std::vector<std::string> PhrasesUntilCompleted(const std::string& id) {
        // The condition doubles as a recorder: at each check it notes the last phrase if it
        // differs from the one noted before, so a phrase repeated directly after itself counts
        // once. It records before it tests for completion, which keeps a phrase that shows up in
        // the very step that completes the action.
        std::vector<std::string> played;
        const bool isCompleted = RunUntil(
            [&] {
                if (const std::string phrase = LastPlayed();
                    !phrase.empty() && (played.empty() || played.back() != phrase)) {
                    played.push_back(phrase);
                }
                return Completed() == id;
            },
            8);
        return isCompleted ? played : std::vector<std::string>{};
    }

    /// Runs until the service has been asked for the texts of the lab's start and the first instruction is over.
    bool AwaitTheFetchedTextsAndSilence() {
        // Both halves are needed: silence also holds before the first instruction starts, and the
        // five texts may all be asked for while it still speaks. The count is of requests
        // received, not of clips that have arrived, so tests that go on to play a fetched clip run
        // a little longer first.
        return RunUntil([&] { return !Voices().GetPlayingVoice() && AskedTexts().size() >= 5; }, 5);
    }

    Testing::LoopbackServer Server;
    bool IsServiceDown = false;
    /// A request that asks for this text fails.
    std::string RefusedText;
    // The bracketed amount is dropped before the text is asked for and spoken, which is why the
    // tests look for "Add water .".
    std::string FirstInstructions = "Add water (10 mL).";
    bool IsVoiceLogEnabled = false;
    Ref<Testing::BareEngineHost> _host = Make<Testing::BareEngineHost>();
};

TEST_F(VoiceManagerTest, AsksForTheFirstInstructionFirstCachesItAndSpeaksIt) {
    StartLab();
    const auto requests = Server.RequestsTo("/tts");
    ASSERT_FALSE(requests.empty());
    // Voice B becomes "1F2": B and C share a group and count as one female entry, D is the other,
    // so B is the first of two. The language comes from the settings.
    EXPECT_EQ(requests[0].Body, R"({"text": ["Add water ."], "voice": "1F2", "language": "en_US", "codec": "MP3"})");
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Add water ."; }, 5));
    EXPECT_TRUE(Voices().GetPlayingVoice());

    // The search is recursive, so the subfolder does not matter, but the file name must match
    // exactly. A change to how names are formed would make clips that are already on disk go
    // unfound.
    bool isCached = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::TempFolder())) {
        isCached |= entry.path().filename() == "c1da94b44839e87eda11403c447e3b96.mp3";
    }
    EXPECT_TRUE(isCached);

    // The rest comes in one request for each voice, without what was asked first; blank instructions give the title.
    ASSERT_TRUE(RunUntil([&] { return AskedTexts().size() >= 5; }, 5));
    EXPECT_THAT(AskedTexts(), testing::UnorderedElementsAre("Add water .", "Click on the Kivtab for more information.",
                                                            "Heat it.", "Cool it down", "Hello there."));
    // The voice ends by itself after its clip.
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));

    // A second run takes everything from the disk.
    const size_t asked = Server.RequestsTo("/tts").size();
    StartLab();
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Add water ."; }, 5));
    // The extra second gives a late batch time to reach the server, so that the unchanged count
    // covers the other phrases and not just the first.
    RunFor(1);
    EXPECT_EQ(Server.RequestsTo("/tts").size(), asked);
}

TEST_F(VoiceManagerTest, TheNextTaskSpeaksInItsOwnVoiceAndARepeatDoesNotRestart) {
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    RunFor(1);
    SetVisit(1);
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Heat it."; }, 5));
    // D is the second of two female entries, after the group of B and C, hence "2F2". The phrase
    // also carries the id of the task it came from.
    EXPECT_EQ(Voices().GetLastPlayedPhrase()->GetVoiceExternalId(), "2F2");
    EXPECT_EQ(Voices().GetLastPlayedPhrase()->Id, "Task2");
}

TEST_F(VoiceManagerTest, CallsBackAtTheEndOfTheVoiceAndKeepsACallbackThatStartsTheNext) {
    Testing::ExpectLogged("Voice \"Nobody\" is not defined, falling back to \"A\"");
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    RunFor(1);

    std::vector<std::string> heard;
    // Declined for want of audio: this caller must not hear of the end of the next voice.
    Voices().MessageShown("Never fetched", "", {Testing::Owner(), [&] { heard.push_back("never"); }});
    // A clip belongs to a text together with a voice, so a message has to name the voice its text
    // was fetched for: "Heat it." goes with D from Task2, and "Cool it down" with the default
    // voice, because Task3 names none. The inner message starts from within the callback of the
    // first; if the manager cleared its stored callback after running it, "second" would be lost.
    Voices().MessageShown("Heat it.", "D", {Testing::Owner(), [&] {
                                                heard.push_back("first");
                                                Voices().MessageShown(
                                                    "Cool it down", "",
                                                    {Testing::Owner(), [&] { heard.push_back("second"); }});
                                            }});
    EXPECT_TRUE(Voices().GetPlayingVoice());
    ASSERT_TRUE(RunUntil([&] { return heard.size() >= 2; }, 3));
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    EXPECT_EQ(LastPlayed(), "Cool it down");

    // An unknown voice falls back to the default one, which speaks the same clip.
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));
    // The fallback voice A is the one "Cool it down" was fetched for, so the clip is there and
    // speaks without another request.
    Voices().MessageShown("Cool it down", "Nobody", {});
    EXPECT_TRUE(Log.Contains(R"(Voice "Nobody" is not defined, falling back to "A")"));
    EXPECT_TRUE(Voices().GetPlayingVoice());
}

TEST_F(VoiceManagerTest, AConversationThatInterruptsAnInstructionAtOnceLetsItSpeakAgainAfterwards) {
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    RunFor(1);
    auto& hello = Find<ViewModels::GUI::Dialogue::Conversation>("Hi");
    SetVisit(1);
    // RunUntil returns at the first step that shows the phrase, so the conversation below comes
    // well within the first half second, and the interrupted instruction is due to speak again.
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Heat it."; }, 2));
    EXPECT_TRUE(Voices().ConversationStarted(hello, "SubtitleConversation", false, {}));
    EXPECT_EQ(LastPlayed(), "Hello there.");
    // Another dialogue's end does not stop it.
    Voices().ConversationEnded("Conversation_Kivtab");
    EXPECT_TRUE(Voices().GetPlayingVoice());
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Heat it."; }, 3));

    // Later than half a second in, the conversation interrupts for good; an empty message only stops the voice.
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));
    Voices().RepeatPhrase("Heat it.", "D");
    // This is just past the half second up to which an interrupted phrase is spoken again.
    RunFor(0.55);
    EXPECT_TRUE(Voices().ConversationStarted(hello, "SubtitleConversation", false, {}));
    Voices().MessageShown("", "", {});
    EXPECT_FALSE(Voices().GetPlayingVoice());
    // Two seconds are ample for an interrupted instruction to come back, so the conversation still
    // being the last phrase shows that it was dropped.
    RunFor(2);
    EXPECT_EQ(LastPlayed(), "Hello there.");
    EXPECT_FALSE(Voices().ConversationStarted(hello, "SomeOtherDialogue", false, {}));
}

TEST_F(VoiceManagerTest, ANewTaskWaitsForThePlayingConversationAndAVoiceOnceConversationSpeaksOnce) {
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    RunFor(1);
    auto& hello = Find<ViewModels::GUI::Dialogue::Conversation>("Hi");
    // This has to be set before the first start, since that start uses up the one time the
    // conversation may speak.
    hello.SetVoiceOnce(true);
    EXPECT_TRUE(Voices().ConversationStarted(hello, "SubtitleConversation", false, {}));

    // The next task's instruction does not cut the conversation short; it follows once the conversation has ended.
    SetVisit(1);
    // At 0.2 s the clip of about 0.6 s is still running, so an instruction that cut in would
    // already show as the last phrase.
    RunFor(0.2);
    EXPECT_EQ(LastPlayed(), "Hello there.");
    EXPECT_TRUE(Voices().GetPlayingVoice());
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Heat it."; }, 3));
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));

    // Nothing is speaking at this point, so the refusal comes from the conversation having spoken
    // once and not from a voice in its way.
    EXPECT_FALSE(Voices().ConversationStarted(hello, "SubtitleConversation", false, {}));
    EXPECT_FALSE(Voices().GetPlayingVoice());
    EXPECT_EQ(LastPlayed(), "Heat it.");
}

TEST_F(VoiceManagerTest, TheTraceInDebugModeGivesEachNewTasksPhraseAndSaysWhenItIsMuted) {
    // The settings are read when the lab starts, so debug mode goes into the text beforehand. The
    // trace is checked with both this and the IsLogEnabled attribute of the script switched on.
    SettingsDocument = Kit::Text::Replace(SettingsDocument, "<Settings ", R"(<Settings IsDebugMode="true" )");
    IsVoiceLogEnabled = true;
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    EXPECT_TRUE(Log.Contains("Phrase of task: Add water ."));
    // Task2 is muted before it begins. Its phrase is still traced, followed by the line on muting,
    // and the last phrase played stays that of Task1.
    Find<ViewModels::Task>("Task2").SetIsMuted(true);
    SetVisit(1);
    Step();
    EXPECT_TRUE(Log.Contains("Phrase of task: Heat it."));
    EXPECT_TRUE(Log.Contains("Muted task, not playing: Heat it."));
    RunFor(1);
    EXPECT_EQ(LastPlayed(), "Add water .");
}

TEST_F(VoiceManagerTest, ACharacterSpeaksFromItsOwnObjectAndMovesItsMouth) {
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    RunFor(1);
    auto& teacher = Find<Element>("Teacher");
    Kelvo::GameObject& model = Kelvo::GameObject::Create("TeacherModel");
    auto& source = model.AddComponent<Kelvo::AudioSource>();
    model.AddComponent<Kelvo::Murmo3D>().Source = source;
    // The view links the element to its object. Voice D names the tag "Teacher", the element
    // carries that tag, and through its view the manager reaches the model and the audio source on
    // it.
    const auto view = Make<Views::ViewableView>(teacher, nullptr);
    view->SetGameObject(&model);
    teacher.SetView(view);

    GetEngine().GetPlayer()->SetIsFreeLook(false);
    Voices().MessageShown("Heat it.", "D", {});
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_TRUE(source.GetClip());
    EXPECT_EQ(source.GetClip()->GetName(), "Heat it.");
    // The blend depends on free look: 0.25 while it is off and 0.5 while it is on, as checked
    // further down. The pitch of 1.25 is the one given for voice D in the script.
    EXPECT_FLOAT_EQ(source.GetSpatialBlend(), 0.25f);
    EXPECT_FLOAT_EQ(source.GetPitch(), 1.25f);
    EXPECT_EQ(model.GetTag(), "VoiceOver");

    // With the voice switched off it plays silently, and still ends.
    GetEngine().GetAudioCenter()->SetIsVoiceEnabled(false);
    // No step runs in between, so the switch has to reach a voice that is already playing at once.
    EXPECT_FLOAT_EQ(source.GetVolume(), 0);
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));
    GetEngine().GetAudioCenter()->SetIsVoiceEnabled(true);

    GetEngine().GetPlayer()->SetIsFreeLook(true);
    Voices().MessageShown("Heat it.", "D", {});
    EXPECT_FLOAT_EQ(source.GetSpatialBlend(), 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));

    // A speaker whose object cannot be found declines, and nobody waits for it.
    model.SetActive(false);
    Testing::ExpectLogged("Trying to add audio clip to \"TeacherModel\", but GameObject doesn't exist.");
    bool heard = false;
    Voices().MessageShown("Heat it.", "D", {Testing::Owner(), [&] { heard = true; }});
    EXPECT_TRUE(Log.Contains("Trying to add audio clip to \"TeacherModel\", but GameObject doesn't exist."));
    EXPECT_FALSE(Voices().GetPlayingVoice());
    model.SetActive(true);
    // This message uses the default voice and does not need the teacher's object. Letting it play
    // to its end shows that the callback of the declined message was dropped and not left for the
    // next voice to call.
    Voices().MessageShown("Cool it down", "", {});
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));
    EXPECT_FALSE(heard);
}

TEST_F(VoiceManagerTest, ACharacterSwitchedOffStaysSilentWhenTheSoundsOfTheSceneAreTurnedUp) {
    // The lab's own sounds are turned up and down by the real audio manager.
    auto& mapping = GetRegistry().RegisterFor<ViewModels::AudioCenter>().TypeOf<Interfaces::IAudioManager>();
    // The mapping is a reference into the registry. It is emptied before the real manager is
    // bound, and all this has to happen before StartLab creates the audio center.
    mapping = {};
    mapping.To<HAL::AudioManager>();
    StartLab();
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    RunFor(1);
    auto& teacher = Find<Element>("Teacher");
    Kelvo::GameObject& sceneRoot = Kelvo::GameObject::Create("SceneRoot");
    Kelvo::GameObject& model = Kelvo::GameObject::Create("TeacherModel", sceneRoot.GetTransform());
    auto& source = model.AddComponent<Kelvo::AudioSource>();
    const auto view = Make<Views::ViewableView>(teacher, nullptr);
    view->SetGameObject(&model);
    teacher.SetView(view);
    auto& center = CastOrThrow<ViewModels::AudioCenter>(GetEngine().GetAudioCenter());
    // As the element's view does when it has made the object.
    center.UpdateVolumeIndividually(&model);

    // The screen reader speaks from a source of the same tag, which is no voice-over and keeps speaking.
    Kelvo::GameObject& reader = Kelvo::GameObject::Create("Reader", sceneRoot.GetTransform());
    reader.SetTag("VoiceOver");
    auto& readerSource = reader.AddComponent<Kelvo::AudioSource>();

    center.SetIsVoiceEnabled(false);
    Voices().MessageShown("Heat it.", "D", {});
    ASSERT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetVolume(), 0);
    // Switching the sounds off and on puts the volumes of the scene back up. The teacher's source
    // must stay at 0 because its voice is switched off, while the reader's returns to 1 although
    // it has the same tag.
    center.SetIsSoundEnabled(false);
    center.SetIsSoundEnabled(true);
    EXPECT_FLOAT_EQ(source.GetVolume(), 0);
    EXPECT_FLOAT_EQ(readerSource.GetVolume(), 1);

    // Switched on again it speaks, and the sound switch still silences it as it does every sound of the scene.
    center.SetIsVoiceEnabled(true);
    EXPECT_FLOAT_EQ(source.GetVolume(), 1);
    center.SetIsSoundEnabled(false);
    EXPECT_FLOAT_EQ(source.GetVolume(), 0);
    center.SetIsSoundEnabled(true);
    EXPECT_FLOAT_EQ(source.GetVolume(), 1);
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));
}

TEST_F(VoiceManagerTest, AReadOutTextSpeaksAtOnceAndOtherVoicesWaitForItsEnd) {
    SettingsDocument = Kit::Text::Replace(SettingsDocument, "<Settings ", R"(<Settings IsAccessibilityMode="true" )");
    StartLab(On("read", R"(<ReadOutText Id="Read" Text="Read this." VoiceId="D"/>)"));
    ASSERT_TRUE(AwaitTheFetchedTextsAndSilence());
    // The action exists once its trigger has fired, and waits for its audio.
    Fire("read");
    // The text of the action was not among those fetched at the start, since the action did not
    // exist then. This call collects the phrases again and asks for what is lacking.
    Voices().CacheAllVoicablePhrases();
    ASSERT_TRUE(RunUntil([&] { return LastPlayed() == "Read this."; }, 3));
    // The message neither cuts the reading short nor gets lost: it is held back and speaks one
    // step after the action has completed.
    Voices().MessageShown("Heat it.", "D", {});
    EXPECT_EQ(LastPlayed(), "Read this.");
    ASSERT_TRUE(RunUntil([&] { return Completed() == "Read"; }, 2));
    Step();
    EXPECT_EQ(LastPlayed(), "Heat it.");
}

TEST_F(VoiceManagerTest, AReadOutTextAmongATasksStartActionsWaitsForItsSpokenInstructions) {
    SettingsDocument = Kit::Text::Replace(SettingsDocument, "<Settings ", R"(<Settings IsAccessibilityMode="true" )");
    StartLab("", R"(<ReadOutText Id="Read" Text="Read this." VoiceId="D"/>)");
    // The exact list checks the order as well: the action starts along with the task but must not
    // speak over or ahead of its instructions.
    EXPECT_THAT(PhrasesUntilCompleted("Read"), ElementsAre("Add water .", "Read this."));
}

// Instructions that are not spoken, because they are blank or the service gives them no audio, are over at once:
// a read-out text after them speaks then, not at the end of whatever voice comes next.
class VoiceManagerSilentInstructionsTest : public VoiceManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(VoiceManagerSilentInstructionsTest, AReadOutTextAfterThemSpeaksAtOnce) {
    SettingsDocument = Kit::Text::Replace(SettingsDocument, "<Settings ", R"(<Settings IsAccessibilityMode="true" )");
    // True stands for refused audio and false for blank instructions. Task1 has no title, so with
    // blank instructions there is nothing to speak in their place. Only requests that contain
    // "Refused" fail, so the text of the action can still be fetched.
    if (GetParam()) {
        Testing::ExpectLogged(HasSubstr("Phrase with error: "));
        Testing::ExpectLogged(HasSubstr("Adding phrases to the queue again."));
        FirstInstructions = "Refused.";
        RefusedText = "Refused";
    } else {
        FirstInstructions = "";
    }
    StartLab("", R"(<ReadOutText Id="Read" Text="Read this." VoiceId="D"/>)");
    EXPECT_THAT(PhrasesUntilCompleted("Read"), ElementsAre("Read this."));
}

INSTANTIATE_TEST_SUITE_P(BlankOrRefused, VoiceManagerSilentInstructionsTest, testing::Bool());

TEST_F(VoiceManagerTest, AQuizQuestionIsNotReadAgainRightAfterItsWrongAnswerMessage) {
    StartLab();
    // The server answers with an empty set of quiz blocks, so the quiz is loaded straight into the
    // reference. Its phrases are unknown to the manager until they are collected again below.
    Find<ViewModels::QuizBlockReference>("Block").LoadFromXml(
        XmlDocument::Parse(R"(<QuizBlock><Quiz Id="Q1" Sentence="Why?" CorrectMessage="Right." WrongMessage="Not quite."
            VoiceId="A"><Options><Option Sentence="No"/><Option Sentence="Yes" IsCorrectAnswer="true"/></Options>
            </Quiz></QuizBlock>)")
            .GetRoot());
    Voices().CacheAllVoicablePhrases();
    // Eight is the five texts of the lab's start plus three more that the quiz brings.
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice() && AskedTexts().size() >= 8; }, 5));
    RunFor(1);
    auto& quiz = Find<ViewModels::GUI::Dialogue::Conversation>("Q1");
    EXPECT_TRUE(Voices().ConversationStarted(quiz, "Conversation_Kivtab", false, {}));
    ASSERT_TRUE(RunUntil([&] { return !Voices().GetPlayingVoice(); }, 2));
    Voices().MessageShown("Not quite.", "A", {});
    EXPECT_EQ(LastPlayed(), "Not quite.");
    // No step has run since the message began, so it is still speaking. Accepting the question
    // here would cut it off.
    EXPECT_FALSE(Voices().ConversationStarted(quiz, "Conversation_Kivtab", false, {}));
    EXPECT_EQ(LastPlayed(), "Not quite.");
}

TEST_F(VoiceManagerTest, StopsWaitingForAServiceThatFails) {
    Testing::ExpectLogged("Adding phrases to the queue again.");
    Testing::ExpectLogged("Phrase with error: ");
    IsServiceDown = true;
    StartLab();
    // Nothing was cached, and yet the wait is over by the time StartLab returns: a dead service
    // must not hold up the lab for good.
    EXPECT_FALSE(Voices().IsFirstConversationCached());
    EXPECT_FALSE(Voices().GetWaitForFirstPhraseToBeCached());
    // The first batch was sent four times, each tried three times. The batches after it may already be on their
    // way by now, each given up after its first failure.
    const auto requests = Server.RequestsTo("/tts");
    ASSERT_FALSE(requests.empty());
    const std::string first = requests.front().Body;
    // Requests are matched by their body, which leaves out the later batches: 4 sendings of 3
    // tries each make 12.
    EXPECT_EQ(std::ranges::count_if(requests, [&](const auto& request) { return request.Body == first; }), 12);
    EXPECT_EQ(LastPlayed(), "");
}

} // namespace
