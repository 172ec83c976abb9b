/*
 * Runs a whole engine under a test fixture and checks what it shows, logs, reports and leaves
 * behind, from the first scene and pausing to failed starts and the lab clock. A test first fills
 * the fixture's settings and installs spies or a host, because the engine picks these up while it
 * is built and started. It then goes the whole way with Start or StartScene, or halts earlier with
 * Load or Construct to act before initialization. Time moves in the hands of the test, through
 * Step, RunFor, RunUntil or direct ticks. Errors that a test provokes are announced beforehand
 * with ExpectLogged, and what was called, sent or heard is gathered in lists of texts whose order
 * is compared.
 */
#include "support/EngineFixture.h"

#include "core/IoCContainer.h"
#include "engine/analytics/AnalyticsEventManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/IdleServices.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/scheduling/Command.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "model/EngineModel.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "model/scene/ElementModel.h"
#include "net/errors/FatalError.h"
#include "platform/audio/AudioClip.h"
#include "settings/ISetup.h"
#include "settings/SetupModel.h"
#include "support/BareEngineHost.h"
#include "support/Downloads.h"
#include "support/RecordingHost.h"
#include "viewmodels/chemistry/simulations/SimulationNotFoundException.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/TextCollections.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace {

using namespace Zemra::Zarar;
using Helpers::PauseState;
using Model::Enums::Notification;
using testing::Contains;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::Owner;
using ViewModels::Element;

using Notes = std::vector<std::string>;

/// Every service that the layers above bring, each noting that it was called.
class ServiceSpy : public Core::SilentVoiceManager,
                   public Interfaces::IVoiceManagerFactory,
                   public Interfaces::IPlayHistoryFactory,
                   public Interfaces::IAccessibilitySwitch {
    PLAIN_OBJECT(ServiceSpy, Core::SilentVoiceManager)

public:
    // Holds a borrowed pointer that is null until MakeNoting sets it, and both methods use it
    // unchecked, so a Recorder made in another way must not be updated.
    class Recorder : public Core::IdleRecorder {
    public:
        void Update(double) override { Calls->push_back("recorder"); }
        // Keeps the text and drops the kind of notification, so a test that cares about the kind
        // has to send a different text for each.
        void RecordNotification(Notification, const std::string& text) override {
            Calls->push_back("recorded " + text);
        }
        Notes* Calls = nullptr;
    };

    // Reports itself unfinished for good, so that whoever asks between steps keeps treating the
    // replay as running.
    class Replayer : public Object, public Interfaces::IPlayHistoryReplayer {
    public:
        bool IsCompleted() const override { return false; }
        void Start(Ptr<Model::IPlayHistoryModel>) override {}
        void Update(double) override { Calls->push_back("replayer"); }
        void Conclude(const std::string&) override {}
        Notes* Calls = nullptr;
    };

    // Clears the registrations of the three interfaces first, then puts this one object in place
    // of all of them, so that voices, history and accessibility note into a single list whose
    // order can be compared. It has to run before the engine asks for its services, hence the
    // calls of SpyOnServices ahead of Start or Load.
    void Init(Core::IoCContainer& registry) {
        registry.UnregisterFor<IVoiceManagerFactory>();
        registry.UnregisterFor<IPlayHistoryFactory>();
        registry.UnregisterFor<IAccessibilitySwitch>();
        registry.RegisterInstanceFor<IVoiceManagerFactory>().To(this);
        registry.RegisterInstanceFor<IPlayHistoryFactory>().To(this);
        registry.RegisterInstanceFor<IAccessibilitySwitch>().To(this);
    }

    // The spy is its own voice manager, which is how the engine's voice update ends up in Update
    // below as "voices".
    Ref<IVoiceManager> CreateVoiceManager(IEngine&) override { return this; }
    bool IsEnabled() const override { return true; }
    // A server is reported just when a test asks for a slow one. Together with the constant true
    // of GetWaitForFirstPhraseToBeCached this sets up the wait for a phrase that does not come;
    // left at false, the other tests start without that delay.
    bool IsTtsServerAvailable() const override { return IsServerSlow; }
    bool GetWaitForFirstPhraseToBeCached() const override { return true; }
    void Update(double) override { Calls.push_back("voices"); }

    Ref<Interfaces::IPlayHistoryRecorder> CreateRecorder(IEngine&) override { return MakeNoting<Recorder>(); }
    Ref<Interfaces::IPlayHistoryReplayer> CreateReplayer(IEngine&, bool) override { return MakeNoting<Replayer>(); }
    Ref<Core::PlayHistory::ActionBased::IRecording> StartRecording(IEngine&) override { return nullptr; }
    Ref<Interfaces::IPlayHistorySaver> CreateSaver(IEngine&, Ptr<Core::PlayHistory::ActionBased::IRecording>) override {
        return nullptr;
    }

    void Enable(IEngine&) override { Calls.push_back("accessibility"); }
    void Disable() override {}
    // The flag is written as "True" or "False", with the capital that the keyboard test compares
    // against.
    void SetWebGLKeyboard(bool isCaptured) override { Calls.push_back(Format("keyboard {0}", isCaptured)); }

    Notes Calls;
    bool IsServerSlow = false;

private:
    // Gives each new service the address of the spy's own list. The service does not own it, so
    // the spy has to live at least as long as the recorder and the replayer that it made.
    template <class T>
    Ref<T> MakeNoting() {
        const auto service = Make<T>();
        service->Calls = &Calls;
        return service;
    }
};

// Yields before it notes, so the run up to the first yield leaves no entry and each resumption
// after it adds one "routine". The loop has no end of its own, so the list behind the pointer must
// outlive the coroutine.
Routine NoteEachStep(Object& /*owner*/, Notes* notes) {
    while (true) {
        co_yield NextFrame;
        notes->push_back("routine");
    }
}

class EngineTest : public Testing::EngineFixture {
protected:
    // The Ref from Make is gone when this returns, so the reference given out is valid for as long
    // as the registrations made in Init keep the spy alive.
    ServiceSpy& SpyOnServices() { return *Make<ServiceSpy>(GetRegistry()); }
    void SetPauseState(PauseState state) { GetEngine().GetPauseManager()->SetState(state); }

    /// Each as "category/type data".
    void NoteAnalytics(Notes& notes) {
        using Manager = Core::AnalyticsEventManager;
        // The handler writes into the caller's list by reference, so the list must last as long as
        // records are sent. A record becomes, for instance, "30: 400/400 {...}"; one without data
        // still gets the separating blank, as in "40: 500/300 ".
        CastOrThrow<Manager>(GetEngine().GetAnalyticsManager()).Sent +=
            {Owner(), [&](const Manager::Record& record) {
                 notes.push_back(Format("{0}: {1}/{2} {3}", record.At("index"), record.At("category"),
                                        record.At("type"), record.GetOr("data")));
             }};
    }
};

TEST_F(EngineTest, BringsTheLearnerFromTheLoaderIntoTheFirstScene) {
    Engine& engine = StartScene(R"(<Element Id="Cup"/>)");

    EXPECT_TRUE(Find<Element>("Cup").IsShowing());
    EXPECT_EQ(engine.GetScenes()->GetCount(), 1);
    EXPECT_FALSE(engine.IsLoadingScene());
    EXPECT_TRUE(engine.IsPlayerStart());
    EXPECT_TRUE(engine.GetAudioCenter()->IsSoundEnabled());
    EXPECT_EQ(Read("Engine", "Scenes.CurrentScene.Id"), Value("Lab"));
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

// The prefix of a message follows from what the exception is given: an element, its model, or an
// empty Value, which becomes "Unknown Element". Arguments are formatted into the text, so "{0} mL
// spilt" with 2 reads "2 mL spilt", while the braces of the id "{Decay}" must come through
// untouched.
TEST_F(EngineTest, ItsErrorsNameWhatTheyConcern) {
    StartScene(R"(<Element Id="Cup"/>)");
    Element& cup = Find<Element>("Cup");
    using Core::Exceptions::SimulationNotFoundException;
    // The pairs own their strings, because what() points into a temporary exception that is gone
    // by the time the loop reads them.
    const std::pair<std::string, std::string> cases[] = {
        {ElementException(cup, "{0} mL spilt", 2).what(), "Element 'Cup' error: 2 mL spilt"},
        {ElementException(cup.GetModel(), "cracked").what(), "ElementModel 'Cup' error: cracked"},
        {ElementException(Value(), "lost").what(), "Unknown Element error: lost"},
        {SimulationNotFoundException(cup, "{Decay}").what(),
         "Element 'Cup' error: Failed to find Simulation with Id: {Decay}\nAvailable Simulations are: No simulations "
         "are defined"},
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(message, expected);
    }
    EXPECT_EQ(BindingException("unbound").GetType(), Model::Enums::BindingExceptionType::Warning);
}

TEST_F(EngineTest, IsTheOnlyOneUntilItIsDestroyed) {
    // Weak references, so that the test does not itself keep alive what it expects to be
    // destroyed.
    const Weak<Engine> first = StartScene(R"(<Element Id="Cup"/>)");
    const Weak<Element> cup = Find<Element>("Cup");
    EXPECT_THAT(FailureOf([] {
                    Make<Engine>(*Make<Model::EngineModel>(), Engine::Collaborators(), Engine::FileMetaData(),
                                 *Make<Core::KelvoTimeProvider>());
                }),
                HasSubstr("Cannot load a second EngineViewModel"));

    // Both references must be empty afterwards: one strong reference left anywhere, such as a
    // handler that holds an element, would show here. The last line then proves that the place of
    // the single engine is free again.
    Stop();
    EXPECT_FALSE(first);
    EXPECT_FALSE(cup);
    EXPECT_THAT(FailureOf(Engine::GetDefault), HasSubstr("before engine has been loaded"));
    EXPECT_TRUE(Start("").IsInitialized());
}

TEST_F(EngineTest, AnEmptyCollectionThatIsFirstReadLateWorksLikeAnyOther) {
    StartScene(R"(<Element Id="Cup"/>)");
    auto& cup = Find<Element>("Cup");
    int changes = 0;
    // Listens before the collection is read for the first time, so that a change announced by the
    // mere reading would be counted. The count has to stay at 0.
    cup.AddHandler(Element::DecalsProperty, {Owner(), [&] { ++changes; }});
    EXPECT_EQ(Read("Cup", "Decals.Count"), Value(0));
    EXPECT_EQ(changes, 0);

    const auto model = Make<Model::DecalModel>();
    model->SetId("Label");
    // Adds to the collection after that late first read. The decal must still be found by its id,
    // be active and be written by Save, as if the collection had been there from the start.
    cup.GetDecals()->Add(Make<ViewModels::Decal>(*model, cup));
    EXPECT_TRUE(Find<ViewModels::Decal>("Label").IsActive());
    EXPECT_THAT(Save(), HasSubstr(R"(<Decal Id="Label")"));
}

TEST_F(EngineTest, StepsItsServicesInTheOrderThatReplaysRelyOn) {
    Notes& calls = SpyOnServices().Calls;
    // The settings and the history to replay are taken up by Start, so they are set before it. The
    // seed of 77 must then come from the history.
    SettingsAttributes = R"(IsPlayHistoryReplayMode="true")";
    const auto history = Make<Model::PlayHistoryModel>();
    history->RandomSeed = 77;
    ReplayedHistory = history;
    Engine& engine = Start("");
    engine.EngineFixedUpdate += {Owner(), [&] { calls.push_back("event"); }};
    engine.StartCoroutine(NoteEachStep(engine, &calls));
    EXPECT_EQ(Engine::GetRandomSeed(), 77);

    // The order is the point of this list: if the engine swapped two of these services, a replay
    // would meet them in another order than the recording did. A pause still takes the whole step,
    // a freeze takes none of it.
    const Notes wholeStep{"event", "recorder", "replayer", "routine", "voices"};
    // Only the first entry names std::pair. It fixes the element type of the list, which the two
    // braced entries cannot do by themselves.
    for (const auto& [state, expected] :
         {std::pair(PauseState::Pause, wholeStep), {PauseState::Freeze, {}}, {PauseState::Play, wholeStep}}) {
        SetPauseState(state);
        // Cleared after the change of state and not before, because the change itself can note a
        // "keyboard" entry that does not belong to the step.
        calls.clear();
        engine.FixedTick(FixedStep);
        EXPECT_EQ(calls, expected) << ToText(state);
    }

    // In builder mode the coroutines go on while the event, the recorder, the replayer and the
    // voices are left out.
    engine.GetSetup()->SetIsBuilderMode(true);
    calls.clear();
    engine.FixedTick(FixedStep);
    EXPECT_THAT(calls, ElementsAre("routine"));
}

TEST_F(EngineTest, RefusesANestedStepAndGoesOnAfterAFailedOne) {
    Engine& engine = Start("");
    int steps = 0;
    engine.EngineFixedUpdate += {Owner(), [&] {
                                     // The first step raises the count to 1 and calls FixedTick
                                     // from within itself. The nested call must be refused before
                                     // it raises the event, and the failure must not leave the
                                     // engine marked as stepping: the second Step then brings the
                                     // count to exactly 2.
                                     if (++steps == 1) {
                                         engine.FixedTick(FixedStep);
                                     }
                                 }};
    EXPECT_THAT(FailureOf([&] { Step(); }), HasSubstr("FixedTick method is called recursively"));
    Step();
    EXPECT_EQ(steps, 2);
}

TEST_F(EngineTest, IgnoresTheSettingsOnceDestroyed) {
    Notes& calls = SpyOnServices().Calls;
    // A Ref and not a plain reference: it keeps the engine object in memory through Stop, so the
    // setting is changed while a handler left behind could still be reached.
    const Ref<Engine> engine = Start("");
    ISetup& setup = *engine->GetSetup();
    setup.SetIsAccessibilityMode(true);
    EXPECT_THAT(calls, Contains("accessibility"));

    // Switched off while the engine still listens, so that switching it on after Stop is a real
    // change and not a repeated value that might go unannounced.
    setup.SetIsAccessibilityMode(false);
    Stop();
    calls.clear();
    setup.SetIsAccessibilityMode(true);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(EngineTest, RemembersMessagesAndRecordsThoseOfMedia) {
    Notes& calls = SpyOnServices().Calls;
    Engine& engine = Start("");
    Notes heard;
    engine.Notification += {Owner(), [&](Notification, const std::string& text) { heard.push_back(text); }};
    calls.clear();

    engine.BroadcastNotification(Notification::ShowMessage, "Hot");
    engine.BroadcastNotification(Notification::HideMessage, "Cold");
    engine.BroadcastNotification(Notification::PhaseCompleted, "One");

    EXPECT_THAT(heard, ElementsAre("Hot", "Cold", "One"));
    // Each list is narrower than the one before. All three texts are heard, the two message
    // notifications are recorded, and only the shown one is remembered. Hiding "Cold" replaces
    // neither the last shown message nor the last media notification.
    EXPECT_THAT(calls, ElementsAre("recorded Hot", "recorded Cold"));
    EXPECT_THAT(engine.GetBroadcastedMessages()->ToVector(), ElementsAre("Hot"));
    EXPECT_EQ(engine.GetLastShowMessageNotification(), "Hot");
    EXPECT_EQ(engine.GetLastMediaAnimationNotification(), Notification::ShowMessage);
}

TEST_F(EngineTest, OffersItsCommandsToTheGui) {
    // The image has no IsVisible to set, so the last parameter of the loop below logs an error
    // that has to be expected in advance.
    Testing::ExpectLogged("SetVisible: Cannot find property IsVisible in Photo");
    StartScene(R"(<Element Id="Bench" IsFocusable="true"/>)", R"(<Images><Image Id="Photo"/></Images>)");
    const auto command = [&](const char* name) -> Core::Command& { return Read("Engine", name).As<Core::Command&>(); };

    // Zooming out is possible only while something inside the scene has the focus. The back button
    // takes it from Bench to the scene itself, whose id is "Lab".
    EXPECT_FALSE(command("ZoomOutCommand").CanExecute());
    Find<Element>("Bench").Focus();
    EXPECT_TRUE(command("ZoomOutCommand").CanExecute());
    GetEngine().BackButtonPressed();
    EXPECT_EQ(GetEngine().GetFocusManager()->GetFocusedObject()->GetId(), "Lab");

    command("ToggleMusicCommand").Execute();
    EXPECT_FALSE(GetEngine().GetAudioCenter()->IsMusicEnabled());

    // A parameter is an id and a truth value split by a comma, in either case of letters. An id
    // that nothing has is passed over without an error, so the log ends with the one for Photo.
    for (const char* parameter : {"Bench,FALSE", "Nothing,true", "Photo,true"}) {
        command("SetVisibleCommand").Execute(parameter);
    }
    EXPECT_FALSE(Find<Element>("Bench").IsVisible());
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("SetVisible: Cannot find property IsVisible in Photo")));
}

// At the most detailed level the lab reports its frame rates, each with two decimals.
TEST_F(EngineTest, ReportsItsFrameRatesAtTheVerboseLevel) {
    SettingsAttributes = R"(SendEvents="Verbose")";
    Engine& engine = Start("");
    Notes sent;
    NoteAnalytics(sent);
    engine.GetAnalyticsManager()->GetPlatform()->SendPerformanceStatus();
    ASSERT_EQ(sent.size(), 1U);
    // The match begins at the type, which leaves the index and the category open. Rates of zero
    // still carry both decimals.
    EXPECT_THAT(sent[0], HasSubstr(R"(/150 {"MinFPS":"0.00", "AvgFPS":"0.00", "MaxFPS":"0.00"})"));
}

TEST_F(EngineTest, ReportsEventsUpToTheLevelOfTheSettings) {
    SettingsAttributes = R"(SendEvents="Normal")";
    Engine& engine = StartScene(R"(<Element Id="Bench" IsFocusable="true"><Elements><Element Id="Tray"><Elements>
        <Element Id="Beaker" IsFocusable="true"/></Elements></Element></Elements></Element>)");
    Notes sent;
    NoteAnalytics(sent);
    // Events are expected at 10, 20, 30 and 40 above this number. The performance status sent
    // second is above the level "Normal": it is neither sent nor does it use up a number, or the
    // third call would stand at 30.
    const int index = engine.GetSetup()->GetNextEventIndex();

    Interfaces::IAnalyticsEventManager& analytics = *engine.GetAnalyticsManager();
    analytics.GetSimState()->SendSceneUiFocusSignal(engine.GetScenes()->GetCurrentScene(), Find<Element>("Beaker"));
    analytics.GetPlatform()->SendPerformanceStatus();
    analytics.GetSimState()->SendKivtabUiFocusSignal("QuizScreenMain");
    analytics.GetSimState()->SendTaskStateSignal(std::nullopt, "T\"3");
    analytics.GetSimEvent()->SendMissionReset();

    // The path of the focus names the focusable ancestors, so Tray is skipped between Bench and
    // Beaker. "QuizScreenMain" loses its "Screen", a missing mission becomes null, and the quote
    // in the task is escaped to keep the data readable as JSON.
    EXPECT_THAT(sent, ElementsAre(ToText(index + 10) + R"(: 400/700 {"UIFocus":"Scene/Lab/Bench/Beaker"})",
                                  ToText(index + 20) + R"(: 400/700 {"UIFocus":"Tablet/QuizMain"})",
                                  ToText(index + 30) + R"(: 400/400 {"Mission":null, "Task":"T\"3"})",
                                  ToText(index + 40) + ": 500/300 "));
}

TEST_F(EngineTest, AFreezeSilencesTheLabStopsTimeAndTellsTheHost) {
    IsKelvoAvailable = true;
    // Installed before Start, since the messages about loading are sent during it. Their order is
    // left open here, unlike that of the calls after the freeze.
    const auto host = Testing::RecordingHost::Install();
    Engine& engine = Start("");
    EXPECT_THAT(host->Calls, testing::IsSupersetOf({HasSubstr("\"Started\""), HasSubstr("Zarar.Loading.Completed"),
                                                    HasSubstr("LoadingFinished")}));
    // A volume other than 1 shows that play restores what was set and not a default.
    engine.SetAudioListenerVolume(0.5f);
    host->Calls.clear();

    SetPauseState(PauseState::Freeze);
    EXPECT_EQ(engine.GetTimeScale(), 0);
    // Going from freeze to pause lets time run again but keeps the silence. The host hears of one
    // pause and one resumption for the whole way, so the step between the two states must not be
    // told again.
    SetPauseState(PauseState::Pause);
    EXPECT_EQ(engine.GetTimeScale(), 1);
    EXPECT_EQ(engine.GetAudioListenerVolume(), 0);
    SetPauseState(PauseState::Play);
    EXPECT_EQ(engine.GetAudioListenerVolume(), 0.5f);
    EXPECT_THAT(host->Calls, ElementsAre(HasSubstr("\"Paused\""), "Zarar.Simulation.Paused()",
                                         "Zarar.Simulation.Resumed()", HasSubstr("\"Resumed\"")));
}

// A pause gives the page around the lab its keys back, and the play after it takes them again.
TEST_F(EngineTest, APauseGivesThePageTheKeyboardAndPlayTakesItBack) {
    Notes& calls = SpyOnServices().Calls;
    Start("");
    calls.clear();
    SetPauseState(PauseState::Pause);
    SetPauseState(PauseState::Play);
    // The change of state may call other services of the spy too, so what does not concern the
    // keyboard is dropped before the order is compared.
    std::erase_if(calls, [](const std::string& call) { return !call.starts_with("keyboard"); });
    EXPECT_THAT(calls, ElementsAre("keyboard False", "keyboard True"));
}

TEST_F(EngineTest, AFreezeDuringLoadingEndsWithTheTimeScaleItBeganWith) {
    IsKelvoAvailable = true;
    // Load stops short of initialization. The scale of 2 has to be remembered by the freeze,
    // because a play that simply set the scale to 1 would lose it.
    Load("").SetTimeScale(2);
    SetPauseState(PauseState::Freeze);
    SetPauseState(PauseState::Play);
    EXPECT_EQ(GetEngine().GetTimeScale(), 2);
}

TEST_F(EngineTest, FadesTheMusicBetweenScenesOnlyWhenThereIsSome) {
    Engine& engine = Start("");
    // Stopping must do nothing when there is no music, first with the host as the fixture leaves
    // it and then with a host that has none.
    engine.StopInterSceneAudio();
    const auto host = Make<Testing::BareEngineHost>();
    Interfaces::IEngineHost::SetDefault(host);
    // Takes the host away again even where the ASSERT below leaves the test early; otherwise later
    // tests would find it as their default.
    const Finally leave{[] { Interfaces::IEngineHost::SetDefault(nullptr); }};
    engine.StopInterSceneAudio();

    auto& music = Kelvo::GameObject::Create("Music").AddComponent<Kelvo::AudioSource>();
    Kelvo::Samples silence;
    silence.Frequency = 8000;
    // At 8000 values a second this is 10 seconds of silence, far more than the 2.5 that the test
    // runs. The music can thus stop only through the fade, not by reaching its end.
    silence.Values.assign(8000 * 10, 0);
    music.SetClip(Make<Kelvo::AudioClip>(std::move(silence)));
    host->Music = music;
    engine.PlayInterSceneAudio();
    ASSERT_TRUE(music.IsPlaying());
    engine.StopInterSceneAudio();
    RunFor(1);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.GetVolume(), 0.75f);
    RunFor(1.5);
    EXPECT_FALSE(music.IsPlaying());
    // The fade turns the volume down, so it has to be put back once the music has stopped, or the
    // next piece would begin unheard.
    EXPECT_EQ(music.GetVolume(), 1);
}

TEST_F(EngineTest, GoesOnWithoutAFirstPhraseThatTakesTooLong) {
    IsKelvoAvailable = true;
    SpyOnServices().IsServerSlow = true;
    Load("").StartInitialize();

    // The time limit lies between 11.5 and 12.5 seconds. Up to it the engine is neither
    // initialized nor audible; past it both happen together and a warning remains.
    RunFor(11.5);
    EXPECT_FALSE(GetEngine().IsInitialized());
    EXPECT_FALSE(GetEngine().GetAudioCenter()->IsSoundEnabled());
    RunFor(1);
    EXPECT_TRUE(GetEngine().IsInitialized());
    EXPECT_TRUE(GetEngine().GetAudioCenter()->IsSoundEnabled());
    EXPECT_THAT(Log.Warnings(), Contains(HasSubstr("exceeded time limit")));
}

/// A resumed lab comes back to the element that had the focus when it was saved.
TEST_F(EngineTest, AResumedLabComesBackToTheElementThatHadTheFocus) {
    StartScene(R"(<Element Id="Bench" IsFocusable="true"><Elements>
        <Element Id="Beaker" IsFocusable="true"/></Elements></Element>)");
    Find<Element>("Bench").Focus();
    Find<Element>("Beaker").Focus();
    // An ASSERT, since without the id in the saved document the checks after Resume would say
    // nothing about saving.
    ASSERT_THAT(Save(), HasSubstr(R"(FocusedElementId="Beaker")"));

    Resume();
    EXPECT_TRUE(Find<Element>("Beaker").IsFocused());
    EXPECT_EQ(GetEngine().GetFocusManager()->GetFocusedObject()->GetId(), "Beaker");
}

TEST_F(EngineTest, ShowsAFailedStartToTheLearner) {
    Testing::ExpectLogged("Engine.Initialize failed with error [SceneCollection");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    // The document asks for "Attic" but holds only "Lab", so the collection of scenes fails and
    // the whole initialization with it.
    Load(R"(<Scenes CurrentSceneId="Attic"><Scene Id="Lab"/></Scenes>)").StartInitialize();

    ASSERT_TRUE(RunUntil(Components::FatalError::HasDefault));
    EXPECT_THAT(Components::FatalError::GetDefault()->ErrorDesc, HasSubstr("No scene with id 'Attic'"));
    // No handler means that the screen has no second try to offer for this failure.
    EXPECT_FALSE(Components::FatalError::RetryAction().HasHandlers());
    EXPECT_THAT(Log.Errors(), Contains(HasSubstr("Engine.Initialize failed with error [")));
}

/// A lab on the disk without a manifest of any layout was never packed, and the author is told how to pack it.
TEST_F(EngineTest, AMissingManifestEndsTheDownloadAndTheInitialization) {
    Testing::ExpectLogged("Engine.DownloadAssets failed with error [Could not initialize Asset Loader.]");
    Testing::ExpectLogged(
        "Engine.Initialize failed with error [Could not initialize Engine [Could not initialize Asset Loader.]]");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    Testing::ExpectLogged("The lab's models have not been packed");
    IsKelvoAvailable = true;
    SettingsAttributes = R"(AssetUrlPrefix="file:///nowhere/")";
    Engine& engine = Construct("");
    // The download begins before the engine is activated, and its task is kept so that its own
    // failure can be checked: one missing manifest has to fault the task and also end the
    // initialization.
    const Task<> download = engine.StartDownloadingAssetsAsync();
    engine.Activate();
    engine.StartInitialize();

    ASSERT_TRUE(RunUntil(Components::FatalError::HasDefault));
    EXPECT_TRUE(download.IsFaulted());
    // The innermost cause comes first, and the service that could not be made around it last.
    EXPECT_THAT(
        Components::FatalError::GetDefault()->ErrorDesc,
        testing::AllOf(testing::StartsWith("The lab's models have not been packed: there is no "),
                       HasSubstr(" and no /nowhere/Android/AssetBundles/Assets.manifest. Pack the folder of its "
                                 "models with quintor-pack, as in: quintor-pack /nowhere/Assets "
                                 "/nowhere/Android/AssetBundles\n"),
                       testing::EndsWith("\nCould not initialize Asset Loader.")));
}

/// A questions document of the lab that cannot be read.
struct BrokenQuizBlock {
    // Becomes part of the test's name and of the file's name, so it must be unique and made of
    // letters and digits.
    const char* Name;
    const char* Text;
    // A part of the reason that the screen must show, beside the name of the file.
    const char* Why;
};

// GoogleTest finds this by the type of its argument and prints the name where it would otherwise
// print the raw bytes of the struct.
void PrintTo(const BrokenQuizBlock& broken, std::ostream* stream) {
    *stream << broken.Name;
}

class BrokenQuizBlockTest : public EngineTest, public testing::WithParamInterface<BrokenQuizBlock> {};

// The first text lacks its closing tag and the second breaks off inside an attribute. The third is
// well-formed XML, so its failure comes from the check of the ids and not from the parser.
INSTANTIATE_TEST_SUITE_P(Documents, BrokenQuizBlockTest,
                         testing::Values(BrokenQuizBlock{"CutShort", "<Unclosed>", "Premature end of data"},
                                         BrokenQuizBlock{"Malformed", "<QuizBlocks><QuizBlock Id='Q' Title='a>",
                                                         "AttValue"},
                                         BrokenQuizBlock{"WithoutId", "<QuizBlocks><QuizBlock Title='a'/></QuizBlocks>",
                                                         "No Id was defined in quizblock"}),
                         [](const auto& info) { return std::string(info.param.Name); });

/// A questions document that is cut short, malformed or without the ids of its questions ends the start, and the screen
/// that says so names the document as well as what is wrong with it: from the parser's words alone the teacher cannot
/// tell which file of the lab to mend.
TEST_P(BrokenQuizBlockTest, EndsTheInitializationAndTheScreenNamesTheDocument) {
    Testing::ExpectLogged("Could not load QuizBlock [");
    Testing::ExpectLogged("Engine.Initialize failed with error [Could not initialize Engine [");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    IsKelvoAvailable = true;
    const std::string file = Format("Quiz{0}.xml", GetParam().Name);
    // Written before Load, as the document refers to it by its name alone, such as
    // "QuizCutShort.xml".
    Testing::WriteTempFile(file, GetParam().Text);
    Load(Format(R"(<QuizBlockReferences><QuizBlockReference Id="Q" ExternalQuizBlockPath="{0}"/>)"
                R"(</QuizBlockReferences>)",
                file))
        .StartInitialize();

    // Waits for the log entry and then asserts that the screen is already there, so a screen that
    // appears after the message would fail the test.
    ASSERT_TRUE(
        RunUntil([&] { return Log.Contains("Engine.Initialize failed with error [Could not initialize Engine ["); }));
    ASSERT_TRUE(Components::FatalError::HasDefault());
    const std::string shown = Components::FatalError::GetDefault()->ErrorDesc;
    EXPECT_THAT(shown, testing::HasSubstr(file)) << "the screen does not name the broken document";
    EXPECT_THAT(shown, testing::HasSubstr(GetParam().Why));
}

// The lab clock

using ClockTest = Testing::EngineFixture;

TEST_F(ClockTest, AnnouncesWholeIterationsAndKeepsTheRest) {
    // Load and not Start, so that the clock stands still until the test starts it.
    Interfaces::IEngineTimer& time = *Load("").GetTime();
    std::vector<double> updates;
    time.TimeUpdated += {Owner(), [&](double seconds) { updates.push_back(seconds); }};

    // A change of rate must not count iterations while the clock is stopped.
    CastOrThrow<ViewModels::Time>(time).SetIterationsPerSecond(0.01);
    CastOrThrow<ViewModels::Time>(time).SetIterationsPerSecond(1);
    time.Start();
    // Four frames make 1.2 seconds, which is announced whole; one iteration is taken off and 0.2
    // stays. Three more frames bring that to 1.1, the second announcement.
    for (int frame = 0; frame < 7; ++frame) {
        GetEngine().FrameTick(0.3);
    }
    EXPECT_THAT(updates, ElementsAre(1.2, 1.1));

    const DateTime before = time.GetCurrentTime();
    GetEngine().FrameTick(0.0166);
    // 16.6 milliseconds are rounded to 17 and not cut to 16.
    EXPECT_EQ((time.GetCurrentTime() - before).GetTotalMilliseconds(), 17);
}

TEST_F(ClockTest, ALapseThatEndsInAFrameLeavesTheRestAtNormalSpeed) {
    auto& time = CastOrThrow<ViewModels::Time>(Start("").GetTime());
    const DateTime before = time.GetCurrentTime();
    time.StartTimeLapse(10, 1);
    // One minute at ten times the speed is over after 6 of these 10 seconds. The other 4 pass at
    // normal speed, so the clock moves 60 + 4 = 64 seconds within a single frame.
    GetEngine().FrameTick(10);

    EXPECT_EQ((time.GetCurrentTime() - before).GetTotalSeconds(), 64);
    EXPECT_EQ(time.GetTimeLapseMultiplier(), 1);
    EXPECT_EQ(time.GetTimeLapseMinutes(), 0);

    // One minute short of 24 hours after the start is still day 1; the full 24 hours already
    // belong to day 2.
    time.SetCurrentTime(time.GetStartTime().AddMinutes(24 * 60 - 1));
    EXPECT_EQ(time.GetCurrentDay(), 1);
    time.SetCurrentTime(time.GetStartTime().AddHours(24));
    EXPECT_EQ(time.GetCurrentDay(), 2);
}

TEST_F(ClockTest, RaisesThePitchDuringALapseAndLowersItInTime) {
    Interfaces::IEngineTimer& time = *Start("").GetTime();
    Playback.clear();
    // Two minutes at fifteen times the speed take 120 / 15 = 8 seconds. After 3.9 only the raise
    // has been played, and by 8.9 the lowering has followed.
    time.StartTimeLapse(15, 2);
    RunFor(3.9);
    EXPECT_THAT(Playback, ElementsAre("SetPitch True 4"));
    RunFor(5);
    EXPECT_THAT(Playback, ElementsAre("SetPitch True 4", "SetPitch False 4"));

    Playback.clear();
    GetEngine().IncreaseTime(1);
    // Ending a lapse by hand must lower the pitch at once, without waiting for the time it had
    // left.
    time.StopTimeLapse();
    EXPECT_THAT(Playback, ElementsAre("SetPitch True 5", "SetPitch False 5"));
}

} // namespace

// A hand whose tablet cannot bind fails the start halfway through the player: what was activated by then is
// deactivated again, and the rest is destroyed without a word.
TEST_F(EngineTest, AStartThatFailsPartwayStillTearsDownCleanly) {
    Testing::ExpectLogged("There is an issue with activation of [");
    const char* document = R"(<Player><Hands>
        <Hand Id="LeftHand" HandType="Secondary"><CurrentElement Id="Tablet"><Screens><Screen Id="TabletScreen">
          <GUIScreen Id="TabletDisplay"><GUIPage Id="Frame" IsDefault="true">
            <GUILabel Text="{Binding Id, E,ementId=Engine}"/>
          </GUIPage></GUIScreen>
        </Screen></Screens></CurrentElement></Hand>
        <Hand Id="RightHand" HandType="Primary"/>
      </Hands></Player><Scenes><Scene Id="Lab"/></Scenes>)";

    // The failure comes out of Load itself, so there is no initialization to run and no screen to
    // wait for.
    EXPECT_THAT(FailureOf([&] { Load(document); }), HasSubstr("Cannot find binding source!"));
    // FailureOf gives this text when nothing was thrown, so the comparison also shows the message
    // of a failing teardown.
    EXPECT_EQ(FailureOf([&] { Stop(); }), "no exception");

    // The next lab starts clean.
    EXPECT_NO_THROW(Start(R"(<Scenes><Scene Id="Lab"/></Scenes>)"));
}
