/*
 * Checks how the media manager raises events in a scene and how a media starts, pauses, is
 * stopped, ends and comes back from a save. The first tests need bare objects or an empty lab; the
 * later ones load a small film from a bundle. There a fired trigger runs a ShowMedia action, the
 * media centre fades the player's camera and has the manager start the animation, and
 * notifications report the start and the end. Some tests take the camera's fades into their own
 * list and call the finishing callbacks themselves, so that they decide how long a fade lasts.
 */
#include "audio/MediaManager.h"

#include "platform/scene/Transform.h"
#include "platform/statemachine/StateMachine.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>
#include <regex>

namespace {

using Kelvo::GameObject;
using Zemra::Zarar::HAL::MediaManager;

/// What the petri-dish game answers when a media lets it go on.
class ResumableGame : public Kelvo::Component {
    OBJECT(ResumableGame, Kelvo::Component)

public:
    void ResumeGame() { ++Resumed; }
    int Resumed = 0;
};

// The manager can't know this type, so it reaches the method by its name; unless it is described
// here and the type is registered, the event would find nothing to call.
void ResumableGame::Describe(TypeBuilder<ResumableGame>& type) {
    type.Method("ResumeGame", &ResumableGame::ResumeGame);
}

class MediaManagerTest : public Testing::SceneTest {
protected:
    MediaManagerTest() { RegisterType<ResumableGame>(); }

    // Gives the object a machine with one way on: "Go" leads from "Waiting" to "Going", which has
    // no transitions of its own. The active state thus tells whether the event has arrived.
    static Kelvo::StateMachine& Waiting(GameObject& object) {
        auto& machine = object.AddComponent<Kelvo::StateMachine>();
        const auto waiting = Make<Kelvo::FsmState>();
        waiting->Name = "Waiting";
        waiting->Transitions.push_back({.Event = "Go", .To = "Going"});
        const auto going = Make<Kelvo::FsmState>();
        going->Name = "Going";
        machine.SetStates({waiting, going});
        return machine;
    }
};

TEST_F(MediaManagerTest, AnEventReachesEveryStateMachineUnderTheObjectOrResumesItsGame) {
    Testing::ExpectLogged("ResumeAnimation: Cannot find ObjectName \"Nowhere\" for event \"Go\"");
    GameObject& scene = GameObject::Create("Cutscene");
    std::vector<Ptr<Kelvo::StateMachine>> machines{&Waiting(scene)};
    for (const char* name : {"Door", "Lamp"}) {
        machines.push_back(&Waiting(GameObject::Create(name, scene.GetTransform())));
    }
    // Lets the machines start and enter "Waiting", where the transition for "Go" is; the event
    // raised next needs an active state to act on.
    RunFrames();
    MediaManager::RaiseEventStatic("Cutscene", "Go");
    RunFrames();
    for (const auto& machine : machines) {
        EXPECT_EQ(machine->GetActiveStateName(), "Going");
    }

    auto& game = GameObject::Create("Petri").AddComponent<ResumableGame>();
    MediaManager::RaiseEventStatic("Petri", "Go");
    EXPECT_EQ(game.Resumed, 1);

    Testing::LogCapture log;
    MediaManager::RaiseEventStatic("Nowhere", "Go");
    EXPECT_TRUE(log.Contains(R"(ResumeAnimation: Cannot find ObjectName "Nowhere" for event "Go")"));
    TakeErrors();
}

} // namespace

#include "core/IoCContainer.h"
#include "support/EngineFixture.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace {

class MediaCenterStopTest : public Testing::EngineFixture {};

TEST_F(MediaCenterStopTest, StoppingWhenNothingPlaysEndsTheMediaAndWarns) {
    auto& manager = GetRegistry()
                        .RegisterFor<Zemra::Zarar::ViewModels::MediaCenter>()
                        .TypeOf<Zemra::Zarar::Interfaces::IMediaManager>();
    // The earlier binding is cleared before the new one is set, and both come before the start of
    // the scene, where the engine's media centre gets its manager.
    manager = {};
    manager.To<MediaManager>();
    StartScene("");
    auto& center = CastOrThrow<Zemra::Zarar::ViewModels::MediaCenter>(GetEngine().GetMediaCenter());
    ASSERT_TRUE(Is<MediaManager>(center.GetMediaManager()));
    // With no animation to stop, the stop still closes the media and logs a warning; it doesn't
    // throw and makes no root.
    center.StopAnimation();
    EXPECT_FALSE(center.IsShowMedia());
    EXPECT_TRUE(Log.Contains("Trying to stop animation while none is playing, something may be wrong"));
    EXPECT_FALSE(center.GetMediaManager()->GetAnimRoot());
}

} // namespace

#include "content/scenes/SimpleLoadingScreen.h"
#include "kit/text/Text.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/BundlePacker.h"
#include "platform/render/components/Camera.h"
#include "support/Downloads.h"
#include "support/LoopbackServer.h"
#include "support/ScriptFixture.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/media/MediaAnimation.h"

namespace {

using Zemra::Zarar::Model::Enums::Notification;

/// A media whose bundle holds one template, "Film", with a part "Stage".
class ShowMediaTest : public Testing::ScriptFixture {
protected:
    void StartWithFilm(const std::string& mode = "Standard") {
        // The mode takes the place of {0} in the markup, and "film" is the AssetPath under which
        // the asset below is declared.
        StartWithFilmAnd(On("show", Format(R"(<ShowMedia Id="Show" Source="film" Mode="{0}"/>)", mode)));
    }
    /// The same with these triggers in place of the one that shows the film at "show".
    void StartWithFilmAnd(const std::string& triggers) {
        auto& manager = GetRegistry()
                            .RegisterFor<Zemra::Zarar::ViewModels::MediaCenter>()
                            .TypeOf<Zemra::Zarar::Interfaces::IMediaManager>();
        manager = {};
        manager.To<MediaManager>();
        StartTriggers(triggers, R"(<Assets><Asset Id="Film" AssetPath="film"/></Assets>)");
        GetEngine().Notification +=
            {Testing::Owner(), [this](Notification kind, const std::string&) {
                 if (kind == Notification::MediaAnimationStarted || kind == Notification::AnimationEnded) {
                     Heard.push_back(ToText(kind));
                 }
             }};
        Testing::WriteTempFile("film/Film.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Film","children":[1]},{"name":"Stage"}]})");
        auto& asset = Find<Zemra::Zarar::ViewModels::Asset>("Film");
        asset.SetUrl(Testing::WriteTempFile("film.kelvo3d",
                                            Kelvo::BundlePacker::Pack((Testing::TempFolder() / "film").string())));
        // The asset leaves the fetching to this function, so it has to be set before Download is
        // called. It passes the url to the tests' queue, which reports back through onCompleted.
        asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
        asset.Download(false);
        // The film is ready before a test shows it, so the start doesn't depend on the download.
        ASSERT_TRUE(RunUntil([&] { return asset.IsReady(); }));
    }
    Zemra::Zarar::ViewModels::MediaCenter& Center() {
        return CastOrThrow<Zemra::Zarar::ViewModels::MediaCenter>(GetEngine().GetMediaCenter());
    }

    std::vector<std::string> Heard;
};

TEST_F(ShowMediaTest, ACinemaMediaPlaysOnAScreenOnlyInAHeadset) {
    using namespace Zemra::Zarar::Views::MediaAnimation;
    for (const bool isHeadset : {false, true}) {
        SettingsAttributes = isHeadset ? R"(CameraMode="OculusRift")" : "";
        StartWithFilm("Cinema");
        Fire("show");
        ASSERT_TRUE(RunUntil([&] { return Center().IsMediaPlaying(); }, 3)) << isHeadset;
        const auto animation = Cast<MediaManager>(Center().GetMediaManager())->GetBaseAnimation();
        // The document asks for Cinema in both rounds; without a headset the standard animation
        // plays it instead.
        EXPECT_EQ(Is<CinemaAnimation>(animation), isHeadset);
        EXPECT_EQ(Is<StandardAnimation>(animation), !isHeadset);
        Stop();
    }
}

TEST_F(ShowMediaTest, AMediaWithItsOwnCameraEndsOnceAfterTheCameraFadesOut) {
    StartWithFilm();
    Fire("show");
    ASSERT_TRUE(RunUntil([&] { return Center().IsMediaPlaying(); }, 3));
    Kelvo::GameObject& root = *Center().GetMediaManager()->GetAnimRoot();
    // A camera under the film's root marks a film with its own camera, and its end then waits for
    // a fade. It counts although it joins after the film has started.
    Kelvo::GameObject::Create("FilmCamera", root.GetTransform()).AddComponent<Kelvo::Camera>();
    std::vector<std::pair<bool, Callback>> fades;
    GetEngine().GetPlayer()->OnFadeMainCamera += {
        // Nothing fades here: the request and its callback are kept, so the test can look at the
        // state in mid-fade.
        Testing::Owner(), [&](bool isFadeIn, Callback onFinish) { fades.emplace_back(isFadeIn, std::move(onFinish)); }};
    Center().StopAnimation();
    // The second stop falls into the fade of the first and must not ask for another, or the media
    // would end twice.
    Center().StopAnimation();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_FALSE(fades[0].first);
    EXPECT_TRUE(Center().IsShowMedia());
    // Copied out first: the call makes the media centre ask for the next fade, and the vector that
    // then grows could move the callback while it runs.
    const Callback faded = fades[0].second;
    faded();
    EXPECT_FALSE(Center().IsShowMedia());
    // The media centre brings the player's camera back.
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_TRUE(fades[1].first);
}

TEST_F(ShowMediaTest, PlaysTheMediaUntilItsClipSaysItIsCompleted) {
    StartWithFilm();
    Fire("show");
    ASSERT_TRUE(RunUntil([&] { return Center().IsMediaPlaying(); }, 3));
    const Ptr<Kelvo::GameObject> root = Center().GetMediaManager()->GetAnimRoot();
    ASSERT_TRUE(root);
    // The template's root "Film" appears in the scene as "AnimRoot", the name by which the tests
    // look for what remains of it; its part "Stage" keeps its name.
    EXPECT_EQ(root->GetName(), "AnimRoot");
    EXPECT_TRUE(root->GetTransform().Find("Stage"));
    EXPECT_THAT(Heard, testing::ElementsAre("MediaAnimationStarted"));

    // Pausing holds its clips; going on gives them the media's speed again.
    auto& clips = root->AddComponent<Kelvo::Animation>();
    clips.PlayAutomatically = false;
    // The clip joins after the film has started and is never played; what counts is its speed,
    // which pausing must set to 0 also for a late clip.
    Kelvo::AnimationState& state = clips.AddClip(*Make<Kelvo::AnimationClip>(), "Pan");
    Center().SetIsPaused(true);
    EXPECT_FLOAT_EQ(state.Speed, 0);
    Center().SetIsPaused(false);
    EXPECT_FLOAT_EQ(state.Speed, Center().GetAnimationSpeed());

    // The clip's own event ends it.
    Global<Zemra::Zarar::Interfaces::AnimationEvents>().OnCompleted();
    ASSERT_TRUE(RunUntil([&] { return !Center().IsShowMedia() && !Center().IsMediaPlaying(); }, 5));
    RunFor(2);
    EXPECT_FALSE(Kelvo::GameObject::Find("AnimRoot"));
    EXPECT_THAT(Heard, testing::ElementsAre("MediaAnimationStarted", "AnimationEnded"));
    EXPECT_FALSE(Center().GetMediaManager()->GetAnimRoot());
    // Afterwards the speed reaches nothing.
    Center().SetIsPaused(true);
    // Nothing is asserted: with the root gone the two calls just have to return without an error.
    Center().SetIsPaused(false);
}

/// A media whose asset is a scene that has not come yet: stopped while the scene loads, it waits for the load to
/// end; the animation then starts and is gone at once, without ever being prepared, and the media ends once.
TEST_F(ShowMediaTest, StoppedWhileItsSceneLoadsItEndsOnceTheSceneHasComeWithoutShowingIt) {
    Testing::ExpectLogged("Trying to stop animation while none is playing, something may be wrong");
    auto& manager = GetRegistry()
                        .RegisterFor<Zemra::Zarar::ViewModels::MediaCenter>()
                        .TypeOf<Zemra::Zarar::Interfaces::IMediaManager>();
    manager = {};
    manager.To<MediaManager>();
    // StartWithFilm isn't used, since it waits for the film's asset, which has to be still loading
    // here. The fonts are downloaded in full beforehand.
    StartTriggers(On("show", R"(<ShowMedia Id="Show" Source="film" Mode="Standard"/>)"),
                  R"(<Assets><Asset Id="Film" AssetPath="film"/><Asset Id="Fonts" AssetPath="fonts"/></Assets>)");
    // The loading screen writes with the lab's font.
    Testing::WriteTempFile("fonts/Fonts.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
        "nodes":[{"name":"Fonts","children":[1]},{"name":"OpenSansRegular","extras":{"components":[{"type":"UIFont"}]}}]})");
    auto& fonts = Find<Zemra::Zarar::ViewModels::Asset>("Fonts");
    fonts.SetUrl(
        Testing::WriteTempFile("fonts.kelvo3d", Kelvo::BundlePacker::Pack((Testing::TempFolder() / "fonts").string())));
    fonts.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                    return Testing::DownloadQueue().Add(url, onCompleted);
                                }};
    fonts.Download(false);
    ASSERT_TRUE(RunUntil([&] { return fonts.IsReady(); }));
    GetEngine().Notification +=
        {Testing::Owner(), [this](Notification kind, const std::string&) {
             if (kind == Notification::MediaAnimationStarted || kind == Notification::AnimationEnded) {
                 Heard.push_back(ToText(kind));
             }
         }};
    // The index lists the file as a scene, so the film is loaded as a scene and not made from a
    // template; its root is named "AnimRoot" already.
    Testing::WriteTempFile("film/index.json", R"({"scenes":["Film.gltf"]})");
    Testing::WriteTempFile("film/Film.gltf", R"({"asset":{"version":"2.0"},"scene":0,
        "scenes":[{"nodes":[0]}],"nodes":[{"name":"AnimRoot","children":[1]},{"name":"Stage"}]})");
    Testing::LoopbackServer server;
    // The held answer keeps the film loading until Release, so the stop is sure to fall into the
    // load.
    server.On("/film.kelvo3d",
              {{.Body = Kelvo::BundlePacker::Pack((Testing::TempFolder() / "film").string()), .IsHeld = true}});
    auto& asset = Find<Zemra::Zarar::ViewModels::Asset>("Film");
    asset.SetUrl(server.UrlOf("/film.kelvo3d"));
    asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                    return Testing::DownloadQueue().Add(url, onCompleted);
                                }};
    // Its download begins as the lab starts, and the server holds the answer.
    asset.Activate();
    ASSERT_TRUE(asset.IsLoading());
    // Counts those who listen for the media to play. Whoever subscribes for this show must be gone
    // at its end, so the number is taken before and compared after.
    const auto handlers = [&] {
        return Center().ChangedHandlersCount(Zemra::Zarar::ViewModels::MediaCenter::IsMediaPlayingProperty);
    };
    const int handlersBefore = handlers();
    // Steps the engine until the condition holds, for as long as a server on this machine may take to answer.
    const auto awaitServer = [&](const std::function<bool()>& condition) {
        // The server answers in real time, which the engine's steps do not measure, so the limit
        // of 30 s runs on the steady clock.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds{30};
             !condition() && std::chrono::steady_clock::now() < end;) {
            Step();
        }
        return condition();
    };
    std::vector<std::pair<bool, Callback>> fades;
    GetEngine().GetPlayer()->OnFadeMainCamera += {
        Testing::Owner(), [&](bool isFadeIn, Callback onFinish) { fades.emplace_back(isFadeIn, std::move(onFinish)); }};

    Fire("show");
    ASSERT_EQ(fades.size(), 1u);
    fades[0].second();

    ASSERT_TRUE(awaitServer([&] { return !server.RequestsTo("/film.kelvo3d").empty(); }));
    Step(5);
    ASSERT_TRUE(Center().IsMediaLoading());
    EXPECT_TRUE(Zemra::Zarar::Helpers::SimpleLoadingScreen::IsLoadingShown());

    Center().StopAnimation();
    // The media is stopped, but not over while its scene still loads.
    EXPECT_FALSE(Center().IsShowMedia());
    Step(5);
    EXPECT_TRUE(Center().IsMediaLoading());
    EXPECT_THAT(Heard, testing::IsEmpty());
    // The animation is kept while the load runs, since the scene's arrival still has to be handled
    // and cleared away.
    EXPECT_TRUE(Cast<MediaManager>(Center().GetMediaManager())->GetBaseAnimation());

    server.Release();
    ASSERT_TRUE(awaitServer([&] { return !Center().IsMediaLoading(); }));
    Step(2);
    // It started and was removed at once: the scene's root is gone, nothing plays, and the media ended once.
    EXPECT_FALSE(Center().IsMediaPlaying());
    EXPECT_FALSE(Center().IsShowMedia());
    EXPECT_FALSE(Kelvo::GameObject::Find("AnimRoot"));
    EXPECT_FALSE(Center().GetMediaManager()->GetAnimRoot());
    EXPECT_FALSE(Cast<MediaManager>(Center().GetMediaManager())->GetBaseAnimation());
    EXPECT_FALSE(Zemra::Zarar::Helpers::SimpleLoadingScreen::IsLoadingShown());
    // The end is told before the start: the media is already stopped as its animation starts, and
    // it is ended within that start.
    EXPECT_THAT(Heard, testing::ElementsAre("AnimationEnded", "MediaAnimationStarted"));
    EXPECT_FALSE(Center().GetCurrentShowMedia());
    EXPECT_EQ(handlers(), handlersBefore);
    // The camera faded out for the media and back in at its end; the media never took it.
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_TRUE(fades[1].first);
    RunFor(2);
    EXPECT_EQ(fades.size(), 2u);
    EXPECT_THAT(Heard, testing::SizeIs(2));
}

/// A lab saved at any moment of a film, its list waiting for the film's end and a trigger hearing it, by a save that
/// did not keep how far the film had played, as saves from before did not, comes to that end once when resumed, as the
/// lab that went on did: saved as the camera fades out before the film, while the film plays, as the film fades out
/// once the learner has skipped it, and as the camera fades back in after its end.
TEST_F(ShowMediaTest, ALabSavedAtAnyMomentOfAFilmComesToItsEndOnceWhenResumed) {
    // In the order of a film's life. To reach a moment the test goes through the steps of the
    // earlier ones and leaves the next callback, where there is one, uncalled, so the save falls
    // into that very stretch.
    enum class Moment { FadingIn, Playing, FadingOutOnceSkipped, FadingBack };
    const struct {
        const char* Name;
        Moment At;
    } moments[] = {{"the camera fades out before the film", Moment::FadingIn},
                   {"the film plays", Moment::Playing},
                   {"the film fades out once the learner has skipped it", Moment::FadingOutOnceSkipped},
                   {"the camera fades back in after the film", Moment::FadingBack}};
    const std::string triggers =
        On("show", R"(<ShowMedia Source="film" Mode="Standard" AllowSkip="true"/>
            <WaitForNotification Notification="AnimationEnded"/><Debug Id="After" Message="-"/>)") +
        R"(<NotificationTrigger Notification="AnimationEnded"><Actions><Debug Id="End" Message="-"/></Actions>
        </NotificationTrigger>)";
    const auto count = [](const std::string& completed, const std::string& id) {
        const std::vector<std::string> ids = Text::Split(completed, ' ');
        return std::ranges::count(ids, id);
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.Name);
        StartWithFilmAnd(triggers);
        std::vector<std::pair<bool, Callback>> fades;
        GetEngine().GetPlayer()->OnFadeMainCamera += {Testing::Owner(), [&](bool isFadeIn, Callback onFinish) {
                                                          fades.emplace_back(isFadeIn, std::move(onFinish));
                                                      }};
        Fire("show");
        ASSERT_EQ(fades.size(), 1u);
        if (moment.At != Moment::FadingIn) {
            fades[0].second();
            ASSERT_TRUE(RunUntil([&] { return Center().IsMediaPlaying(); }, 3));
            ASSERT_TRUE(Center().IsSkipButtonVisible());
        }
        if (moment.At == Moment::FadingOutOnceSkipped || moment.At == Moment::FadingBack) {
            // A film with a camera of its own fades it out before it ends.
            Kelvo::GameObject::Create("FilmCamera", Center().GetMediaManager()->GetAnimRoot()->GetTransform())
                .AddComponent<Kelvo::Camera>();
            // With a camera in the film the stop asks for a fade as second request, and the media
            // stays shown until that callback runs.
            Center().StopAnimation();
            ASSERT_EQ(fades.size(), 2u);
            ASSERT_TRUE(Center().IsShowMedia());
        }
        if (moment.At == Moment::FadingBack) {
            fades[1].second();
            ASSERT_FALSE(Center().IsShowMedia());
            // The third request is the player's camera coming back; its callback is never run, so
            // the save is taken in that fade.
            ASSERT_EQ(fades.size(), 3u);
            ASSERT_TRUE(fades[2].first);
        }
        const std::string played = Completed();
        // Matches an attribute with its leading blank and its value up to the closing quote, so
        // that MediaUnderWaySeconds="1.5" vanishes whole and the markup stays well-formed. What is
        // resumed then no longer says how far the film was.
        static const std::regex filmTimes{
            R"re( (MediaUnderWaySeconds|MediaUnderWayAction|MediaUnderWayStopSeconds)="[^"]*")re"};
        const std::string saved = std::regex_replace(Save(), filmTimes, "");
        Resume(saved);
        RunFor(2);
        const std::string resumed = Completed();
        // The end may have come before the save or after the resume, so both sides are added: 0
        // would be an end lost, 2 an end told twice.
        EXPECT_EQ(count(played, "End") + count(resumed, "End"), 1) << played << " | " << resumed;
        EXPECT_EQ(count(played, "After") + count(resumed, "After"), 1) << played << " | " << resumed;
        EXPECT_FALSE(Center().IsShowMedia());
        Stop();
    }
}

} // namespace
