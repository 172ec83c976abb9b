/*
 * Plays sounds and music through the real audio manager in a small scene of silent clips and
 * checks what completes, when, and at which volume or pitch. StartLab puts that manager into the
 * registry before it starts the engine, since the engine is built with what the registry holds
 * then. The tests typically fire the document's triggers, advance the time and read three things:
 * the sources under the listener, the ids of the finished actions and the SoundCompleted
 * notifications. Reading the finished ids also empties them, so a reading covers the time since
 * the last one.
 */
#include "audio/AudioManager.h"

#include "addons/utilities/SceneUtilities.h"
#include "audio/voiceovers/SpokenClip.h"
#include "core/IoCContainer.h"
#include "model/EngineModel.h"
#include "model/actions/MediaActionModels.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"
#include "support/ScriptFixture.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "views/scene/base/ViewableView.h"

#include <gmock/gmock.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace Zemra::Zarar;
using Kelvo::AudioSource;
using Kelvo::GameObject;
using testing::HasSubstr;

Ref<Kelvo::AudioClip> SilentClip(std::string name, double seconds) {
    Kelvo::Samples samples;
    samples.Frequency = 8000;
    // The length lies in the number of values: 1.0 s at 8000 Hz gives 8000 zeros. Silence will do,
    // because the tests judge time, volume and pitch.
    samples.Values.assign(static_cast<size_t>(seconds * samples.Frequency), 0);
    const auto clip = Make<Kelvo::AudioClip>(std::move(samples));
    clip->SetName(std::move(name));
    return clip;
}

/// A lab with an ear, and sound effects of known lengths: "Click" 1 s, "Theme" and "Other" 3 s.
class AudioManagerTest : public Testing::ScriptFixture {
protected:
    void StartLab(std::string_view triggers, std::string_view rest = {}) {
        // In place of the recorder of the view-less engine.
        auto& manager = GetRegistry().RegisterFor<ViewModels::AudioCenter>().TypeOf<Interfaces::IAudioManager>();
        // The pair is bound to the recorder already, so that binding is cleared before the real
        // manager takes its place.
        manager = {};
        manager.To<HAL::AudioManager>();
        // A test may start several labs in a row. Where the listener of an earlier one is still
        // there, it serves again with its effects, so that no name is made twice.
        if (!GameObject::Find("Listener")) {
            GameObject::Create("Listener").AddComponent<Kelvo::AudioListener>();
            GameObject& effects = GameObject::Create("SoundEffects");
            for (const auto& [name, seconds] : {std::pair{"Click", 1.0}, {"Theme", 3.0}, {"Other", 3.0}}) {
                auto& source = GameObject::Create(name, effects.GetTransform()).AddComponent<AudioSource>();
                source.SetPlayOnAwake(false);
                source.SetClip(SilentClip(name, seconds));
            }
        }
        StartTriggers(triggers, rest);
        // Added after the start, so that it listens to the engine of this lab. A test that starts
        // another lab gets a handler for that one here too, and an end is recorded once.
        GetEngine().Notification +=
            {Testing::Owner(), [this](Model::Enums::Notification notification, const std::string& parameter) {
                 if (notification == Model::Enums::Notification::SoundCompleted) {
                     _completedSounds.push_back(parameter);
                 }
             }};
    }

    // The sounds that name no target element hang directly under the listener: a sound effect or a
    // file played as a sound as "TempAudio", music under its own name. The object stands for the
    // sound, whether or not its source runs at the moment. A destroyed object can stay among the
    // children until it is cleaned up, so it is left out; otherwise a stopped sound would still
    // count.
    std::vector<Ptr<AudioSource>> Playing(std::string_view name) const {
        std::vector<Ptr<AudioSource>> found;
        for (int i = 0; i < Listener().GetChildCount(); ++i) {
            GameObject& child = Listener().GetChild(i).GetGameObject();
            if (child.GetName() == name && !child.IsDestroyed()) {
                if (const auto source = child.GetComponent<AudioSource>()) {
                    found.push_back(source);
                }
            }
        }
        return found;
    }
    static Kelvo::Transform& Listener() { return GameObject::Find("Listener")->GetTransform(); }
    ViewModels::AudioCenter& Center() { return CastOrThrow<ViewModels::AudioCenter>(GetEngine().GetAudioCenter()); }

    /// The seconds until "Ring" completes.
    double TimeUntilRingCompletes() {
        double elapsed = 0;
        // Each turn asks for the ids finished in one step. The limit of 10 s turns a sound that
        // never completes into a failed comparison in place of an endless loop.
        while (Completed().find("Ring") == std::string::npos && elapsed < 10) {
            Step();
            elapsed += FixedStep;
        }
        return elapsed;
    }

    // The ids of the sounds whose end was told, in that order. StartLab does not clear them, so a
    // test that counts them lab by lab clears them itself.
    std::vector<std::string> _completedSounds;
};

TEST_F(AudioManagerTest, AWaitingSoundCompletesAFifthOfASecondAfterItsClipEndsAlsoWithTheSoundOff) {
    for (const bool isSoundEnabled : {true, false}) {
        StartLab(On("go", R"(<PlaySound Id="Ring" SoundId="Click" Wait="true" Volume="0.5"/>)"));
        Center().SetIsSoundEnabled(isSoundEnabled);
        Fire("go");
        ASSERT_EQ(Playing("TempAudio").size(), 1u);
        // Switched off, the sound is played at volume 0 rather than left out, which is why the
        // wait lasts as long in both rounds.
        EXPECT_FLOAT_EQ(Playing("TempAudio")[0]->GetVolume(), isSoundEnabled ? 0.5f : 0.0f);
        // 1 s of clip and the fifth of a second make 1.2 s; the tolerance of 0.1 is small enough
        // to tell that from a completion at the clip's end, at 1.0 s.
        EXPECT_NEAR(TimeUntilRingCompletes(), 1.2, 0.1) << isSoundEnabled;
        EXPECT_THAT(_completedSounds, testing::ElementsAre("Click"));
        EXPECT_TRUE(Center().GetAudioSources().IsEmpty());
        _completedSounds.clear();
    }
}

// A lab saved while a list waits for a sound to end does not play the sound again once resumed: it tells of the
// sound's end once it has opened, so that the list goes on, a trigger on that end runs and another list waiting for
// it goes on, each once, as in the lab that went on; a lab resumed again from a save taken after that tells it no more.
TEST_F(AudioManagerTest, ALabSavedWhileAListWaitsForASoundComesToItsEndOnceWhenResumed) {
    // The four ids mark the ways on from the sound's end: "Ring" is the play itself, "After" the
    // rest of its list, "Heard" the other list and "End" the trigger.
    const std::string triggers =
        On("go", R"(<PlaySound Id="Ring" SoundId="Click" Wait="true"/><Debug Id="After" Message="-"/>)") +
        On("listen", R"(<WaitForNotification Notification="SoundCompleted" Parameter="Click"/>
            <Debug Id="Heard" Message="-"/>)") +
        R"(<NotificationTrigger Notification="SoundCompleted" Parameter="Click"><Actions>
            <Debug Id="End" Message="-"/></Actions></NotificationTrigger>)";
    const auto count = [](const std::string& completed, const std::string& id) {
        const std::vector<std::string> ids = Text::Split(completed, ' ');
        return std::ranges::count(ids, id);
    };
    for (const bool isResumedAgain : {false, true}) {
        SCOPED_TRACE(isResumedAgain ? "resumed again from a later save" : "resumed");
        StartLab(triggers);
        Fire("listen");
        Fire("go");
        // At 0.3 s the clip of 1 s still plays and its end is not due, so nothing has completed
        // when the lab is saved.
        RunFor(0.3);
        ASSERT_EQ(Playing("TempAudio").size(), 1u);
        const std::string saved = Save();
        std::string completed = Completed();
        ASSERT_EQ(completed, "");
        RunFor(2);
        const std::string played = Completed();
        for (const char* id : {"Ring", "After", "End", "Heard"}) {
            ASSERT_EQ(count(played, id), 1) << id << " in the lab that went on: " << played;
        }

        Resume(saved);
        RunFor(2);
        if (isResumedAgain) {
            // Read before the lab is left, since its ids would be lost with it. The later save
            // must know that the end has been told; if it did not, an id would be counted twice.
            completed += " " + Completed();
            Resume();
            RunFor(2);
        }
        completed += " " + Completed();
        for (const char* id : {"Ring", "After", "End", "Heard"}) {
            EXPECT_EQ(count(completed, id), 1) << id << " in " << completed;
        }
        EXPECT_TRUE(Playing("TempAudio").empty()) << "the sound is not played again";
        Stop();
    }
}

// The same for a sound that no list waits for as it plays: a list that waits for its end by notification, in the list
// that played it or in another, and a trigger on that end go on once each in the resumed lab, as in the lab that went
// on, however the save fell between the sound's start and the telling of its end.
TEST_F(AudioManagerTest, ALabSavedWhileASoundPlaysTellsItsEndOnceWhenResumedToWhatWaitsForItByNotification) {
    const std::string wait = R"(<WaitForNotification Notification="SoundCompleted" Parameter="Click"/>)";
    const std::string trigger = R"(<NotificationTrigger Notification="SoundCompleted" Parameter="Click"><Actions>
            <Debug Id="End" Message="-"/></Actions></NotificationTrigger>)";
    // One way for a document to wait for the sound's end. The roads differ in whether the play
    // itself waits and in which list hears the notification; the trigger "End" is in all three.
    struct Road {
        const char* Name;
        std::string Triggers;
    };
    const Road roads[] = {
        {"the list that plays it waits for its end",
         On("go", R"(<PlaySound Id="Ring" SoundId="Click"/>)" + wait + R"(<Debug Id="After" Message="-"/>)") + trigger},
        {"another list waits for its end",
         On("go", R"(<PlaySound Id="Ring" SoundId="Click"/><Debug Id="After" Message="-"/>)") +
             On("listen", wait + R"(<Debug Id="Heard" Message="-"/>)") + trigger},
        {"a waiting sound and another list that waits for its end",
         On("go", R"(<PlaySound Id="Ring" SoundId="Click" Wait="true"/><Debug Id="After" Message="-"/>)") +
             On("listen", wait + R"(<Debug Id="Heard" Message="-"/>)") + trigger},
    };
    const auto count = [](const std::string& completed, const std::string& id) {
        return std::ranges::count(Text::Split(completed, ' '), id);
    };
    for (const Road& road : roads) {
        // The last after the clip's end and before its end is told.
        for (const double savedAt : {0.02, 0.5, 0.98, 1.1}) {
            for (const bool isResumedAgain : {false, true}) {
                SCOPED_TRACE(testing::Message() << road.Name << ", saved " << savedAt << " s into the sound"
                                                << (isResumedAgain ? ", resumed again from a later save" : ""));
                StartLab(road.Triggers);
                Fire("listen");
                Fire("go");
                RunFor(savedAt);
                // The clip ends at 1.0 s and its end is told at 1.2 s. A save at 1.1 s therefore
                // finds no source, and the end that is still due has to come out of the save
                // alone.
                ASSERT_EQ(Playing("TempAudio").size(), savedAt < 1 ? 1u : 0u);
                const std::string saved = Save();
                // Throws away what finished before the save. A play that does not wait can have
                // completed by then; its "Ring" is then due in neither lab.
                Completed();
                RunFor(2);
                const std::string played = Completed();
                Resume(saved);
                RunFor(2);
                std::string completed;
                if (isResumedAgain) {
                    completed = Completed();
                    Resume();
                    RunFor(2);
                }
                completed += " " + Completed();
                for (const char* id : {"Ring", "After", "End", "Heard"}) {
                    // The lab that went on sets the number, as not every road has every id:
                    // without a second list "Heard" is 0 in both.
                    EXPECT_EQ(count(completed, id), count(played, id))
                        << id << " in " << completed << "; went on: " << played;
                }
                // Without this, a sound whose end is told in neither lab would pass the comparison
                // above.
                EXPECT_EQ(count(played, "End"), 1) << played;
                EXPECT_TRUE(Playing("TempAudio").empty()) << "the sound is not played again";
                Stop();
            }
        }
    }
}

TEST_F(AudioManagerTest, AWaitingSoundThatCannotPlayCompletesAtOnceWithoutANotification) {
    Testing::ExpectLogged("Can't find audio with ID: 'Missing'");
    Testing::ExpectLogged("Could not find sound effect with name 'Missing'.");
    // A sound that there is not is told at the start as well, by where it is written.
    Testing::ExpectLogged(
        ", line 2: the sound 'Missing' is neither an Audio of the document nor a sound of its bundles");
    StartLab(On("missing", R"(<PlaySound Id="Ring" SoundId="Missing" Wait="true"/>)") +
             On("first", R"(<PlaySound Id="First" SoundId="Theme" Wait="true" TargetElement="Box"/>)") +
             On("refused", R"(<PlaySound Id="Ring" SoundId="Click" Wait="true" TargetElement="Box"
                                         DontPlayIfThereIsAnotherAudioPlaying="true"/>)") +
             On("replacing", R"(<PlaySound Id="Ring" SoundId="Click" Wait="true" TargetElement="Box"/>)"));
    // The box's sounds come from its object.
    Element& box = Find<Element>("Box");
    GameObject& boxObject = GameObject::Create("BoxObject");
    const auto view = Make<Views::ViewableView>(box, nullptr);
    view->SetGameObject(&boxObject);
    box.SetView(view);
    const auto playingOnBox = [&] { return boxObject.GetTransform().GetChildCount(); };

    Fire("missing");
    Step();
    EXPECT_EQ(Completed(), "Ring");
    EXPECT_TRUE(Log.Contains("[Error code: 1] Can't find audio with ID: 'Missing'"));

    Fire("first");
    Fire("refused");
    Step();
    // The refused play completes at once, while "First" is still waiting for its 3 s sound; that
    // sound remains the one child of the box.
    EXPECT_EQ(Completed(), "Ring");
    EXPECT_EQ(playingOnBox(), 1);

    // The next sound on the same object removes the first silently, and lets its action go.
    Fire("replacing");
    Step();
    // The replaced sound had played for a fraction of its 3 s, so "First" is let go by the
    // replacement and not by the clip's end.
    EXPECT_EQ(Completed(), "First");
    RunFor(2);
    EXPECT_EQ(Completed(), "Ring");
    // Long enough for the removed sound to have reached its own end, had it gone on; still "Click"
    // alone is notified, and neither the missing, the refused nor the replaced sound is.
    RunFor(3);
    EXPECT_THAT(_completedSounds, testing::ElementsAre("Click"));
}

TEST_F(AudioManagerTest, ReplayingAPlayingSoundMakesAOneShotAndOneNotification) {
    StartLab(On("go", R"(<PlaySound Id="Ring" SoundId="Click" Wait="true"/>)"));
    Fire("go");
    RunFor(0.5);
    Fire("go");
    EXPECT_EQ(Playing("TempAudio").size(), 1u);
    EXPECT_EQ(Center().GetAudioSources().GetCount(), 1);
    // Ends 1.5 s after the first play and 1 s after the second: two plays, yet one notification
    // and one "Ring".
    RunFor(1);
    EXPECT_THAT(_completedSounds, testing::ElementsAre("Click"));
    EXPECT_EQ(Completed(), "Ring");
}

TEST_F(AudioManagerTest, MusicCrossFadesAndSilencesTheScenesOwnMusic) {
    StartLab(On("theme", R"(<ControlMusic SoundId="Theme" CrossfadeDuration="2"/>)") +
             On("other", R"(<ControlMusic SoundId="Other" CrossfadeDuration="2"/>)"));
    GameObject& sceneRoot = GameObject::Create("SceneRoot");
    auto& sceneMusic = GameObject::Create("Ambience", sceneRoot.GetTransform()).AddComponent<AudioSource>();
    sceneMusic.GetGameObject().SetTag("Music");
    sceneMusic.SetClip(SilentClip("Ambience", 5));
    sceneMusic.SetLoop(true);
    sceneMusic.Play();

    Fire("theme");
    RunFor(2.1);
    const Ptr<AudioSource> theme = Playing("Theme").at(0);
    EXPECT_FLOAT_EQ(theme->GetVolume(), 1);
    EXPECT_FLOAT_EQ(sceneMusic.GetVolume(), 0);

    Fire("other");
    const Weak<AudioSource> fading = theme;
    RunFor(1);
    const Ptr<AudioSource> other = Playing("Other").at(0);
    // After 1 s of 2 s both stand half way: the old falls from 1 to 0.5 while the new rises from 0
    // to 0.5. The tolerance leaves room for a step.
    EXPECT_NEAR(fading->GetVolume(), 0.5f, 0.05f);
    EXPECT_NEAR(other->GetVolume(), 0.5f, 0.05f);
    RunFor(1.1);
    EXPECT_FALSE(fading);
    EXPECT_FLOAT_EQ(other->GetVolume(), 1);
    EXPECT_TRUE(other->GetLoop());

    // The same music asked for again goes on alone.
    Fire("other");
    Step();
    EXPECT_EQ(Playing("Other").size(), 1u);
    EXPECT_EQ(Center().GetAudioSources().GetCount(), 2 - 1);

    // The default music returns the scene's own.
    Center().PlayDefaultMusic();
    Step(2);
    EXPECT_TRUE(Playing("Other").empty());
    EXPECT_FLOAT_EQ(sceneMusic.GetVolume(), 1);
}

TEST_F(AudioManagerTest, ASoundStartedWhileSwitchedOffBecomesAudibleWhenSwitchedOn) {
    StartLab(On("go", R"(<ControlMusic SoundId="Theme"/>)"));
    Center().SetIsMusicEnabled(false);
    Fire("go");
    const Ptr<AudioSource> theme = Playing("Theme").at(0);
    // The music runs at volume 0 from the start, so switching on needs a new volume and not a new
    // play.
    EXPECT_FLOAT_EQ(theme->GetVolume(), 0);

    // Volume updates reach what lies under the scene root.
    GameObject& sceneRoot = GameObject::Create("SceneRoot");
    Listener().SetParent(sceneRoot.GetTransform());
    Center().SetIsMusicEnabled(true);
    EXPECT_FLOAT_EQ(theme->GetVolume(), 1);
    // The component keeps the volume the source is meant to have, 1, though the source began at 0;
    // an update could not learn that from the source itself.
    EXPECT_FLOAT_EQ(theme->GetGameObject().GetComponent<AudioSourceDefaultVolume>()->Volume, 1);
}

TEST_F(AudioManagerTest, VolumeUpdatesScaleFromWhatTheAuthorGave) {
    StartLab("");
    GameObject& sceneRoot = GameObject::Create("SceneRoot");
    auto& authored = GameObject::Create("Tap", sceneRoot.GetTransform()).AddComponent<AudioSource>();
    authored.SetVolume(0.4f);
    auto& voice = GameObject::Create("Speaker", sceneRoot.GetTransform()).AddComponent<AudioSource>();
    voice.GetGameObject().SetTag("VoiceOver");
    voice.SetVolume(0.8f);

    // At 0 the source no longer shows what it was given, and scaling 0 gives 0 again; 0.4 and 0.8
    // can come back because the given volume is kept apart from the current one.
    Center().SetIsSoundEnabled(false);
    EXPECT_FLOAT_EQ(authored.GetVolume(), 0);
    EXPECT_FLOAT_EQ(voice.GetVolume(), 0);
    Center().SetIsSoundEnabled(true);
    EXPECT_FLOAT_EQ(authored.GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(voice.GetVolume(), 0.8f);
}

TEST_F(AudioManagerTest, ATimeLapseRaisesThePitchOfAllButVoices) {
    StartLab("");
    GameObject& sceneRoot = GameObject::Create("SceneRoot");
    std::vector<Ptr<AudioSource>> sources;
    for (const char* tag : {"Sound", "VoiceOver"}) {
        auto& source = GameObject::Create(tag, sceneRoot.GetTransform()).AddComponent<AudioSource>();
        source.GetGameObject().SetTag(tag);
        source.SetClip(SilentClip(tag, 10));
        source.Play();
        sources.push_back(&source);
    }
    Center().GetAudioManager()->SetPitchInChildren(true, 1);
    RunFor(1.1);
    // The change runs over the second argument, 1 s here, and ends at three times the pitch; the
    // source tagged "VoiceOver" stays at 1, so that speech remains as it was.
    EXPECT_FLOAT_EQ(sources[0]->GetPitch(), 3);
    EXPECT_FLOAT_EQ(sources[1]->GetPitch(), 1);
    Center().GetAudioManager()->SetPitchInChildren(false, 0.5f);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(sources[0]->GetPitch(), 1);
}

TEST_F(AudioManagerTest, StoppingAllSoundsStopsMusicTooAndEachNotifies) {
    StartLab(On("go", R"(<PlaySound SoundId="Click"/><ControlMusic SoundId="Theme"/>)") + On("stop", "<StopSound/>"));
    Fire("go");
    Step();
    Fire("stop");
    // Shorter than the 1 s of "Click", so its end comes from the stop and not from the clip. Which
    // of the two sounds is notified first is left open.
    RunFor(0.5);
    EXPECT_TRUE(Playing("TempAudio").empty());
    EXPECT_TRUE(Playing("Theme").empty());
    EXPECT_THAT(_completedSounds, testing::UnorderedElementsAre("Click", "Theme"));
}

} // namespace

namespace {

TEST_F(AudioManagerTest, AWaitingSoundOfAFileCompletesUnderItsSoundId) {
    // Files are fetched as MP3 whatever their name says, relative to the simulation. The engine looks for the
    // files that its document names, so the authored name exists too, though empty.
    std::filesystem::create_directories(Testing::TempFolder() / "sounds");
    std::ofstream(Testing::TempFolder() / "sounds/bell.mp3", std::ios::binary) << Testing::SpokenClip();
    std::ofstream(Testing::TempFolder() / "sounds/bell.ogg", std::ios::binary) << "";
    StartLab(
        On("entry", R"(<PlaySound Id="Ring" SoundId="Bell" Wait="true"/>)") +
            On("file", R"(<PlaySound Id="Ring" SoundId="sounds/bell.ogg" Wait="true"/>)") +
            On("broken", R"(<PlaySound SoundId="Broken"/>)"),
        R"(<AudioCenter><Audio Id="Bell" URL="sounds/bell.ogg"/><Audio Id="Broken" URL="bell.wav"/></AudioCenter>)");
    for (const char* signal : {"entry", "file"}) {
        Fire(signal);
        // The condition takes the finished ids away each time it is asked, so it holds in the one
        // step that brings "Ring"; 5 s bound the time for fetching and playing.
        ASSERT_TRUE(RunUntil([&] { return Completed() == "Ring"; }, 5)) << signal;
    }
    // The name is the SoundId as the action wrote it: "Bell" and not its URL, and the .ogg path
    // although the .mp3 was fetched.
    EXPECT_THAT(_completedSounds, testing::ElementsAre("Bell", "sounds/bell.ogg"));

    EXPECT_THAT([&] { Fire("broken"); }, testing::ThrowsMessage<PlatformException>(
                                             testing::HasSubstr("Audio URL 'bell.wav' is not an audio file")));
}

} // namespace

namespace {

TEST_F(AudioManagerTest, AFileStoppedBeforeItHasArrivedDoesNotStartWhenItArrives) {
    std::filesystem::create_directories(Testing::TempFolder() / "sounds");
    std::ofstream(Testing::TempFolder() / "sounds/tune.mp3", std::ios::binary) << Testing::SpokenClip();
    StartLab(On("music", R"(<ControlMusic SoundId="sounds/tune.mp3"/>)") +
             On("sound", R"(<PlaySound SoundId="sounds/tune.mp3"/>)") +
             On("wait", R"(<PlaySound Id="Ring" SoundId="sounds/tune.mp3" Wait="true"/>)") +
             On("stopMusic", R"(<ControlMusic Mode="Stop" SoundId="sounds/tune.mp3"/>)") +
             On("stopSound", R"(<StopSound SoundId="sounds/tune.mp3"/>)") + On("stopAll", "<StopSound/>"));
    // Music from a file goes by the file's name without its ending, "tune"; a sound goes by
    // "TempAudio".
    for (const auto& [play, stop, name] : {std::tuple{"music", "stopMusic", "tune"},
                                           {"sound", "stopSound", "TempAudio"},
                                           {"music", "stopAll", "tune"},
                                           {"sound", "stopAll", "TempAudio"}}) {
        Fire(play);
        Fire(stop);
        // Shorter than the clip, which would still play had it started when it arrived.
        RunFor(0.4);
        EXPECT_TRUE(Playing(name).empty()) << play << " then " << stop;
        Fire("stopAll");
        RunFor(1);
    }
    // A play that waits for its sound is over when the sound is stopped.
    Fire("wait");
    Fire("stopSound");
    RunFor(0.4);
    EXPECT_EQ(Completed(), "Ring");
}

} // namespace

namespace {

TEST_F(AudioManagerTest, AFilePlayedTwiceBeforeItArrivesLeavesNothingBehindThatRefusesLaterSounds) {
    std::filesystem::create_directories(Testing::TempFolder() / "sounds");
    std::ofstream(Testing::TempFolder() / "sounds/tune.mp3", std::ios::binary) << Testing::SpokenClip();
    StartLab(On("sound", R"(<PlaySound SoundId="sounds/tune.mp3"/>)") +
             On("polite", R"(<PlaySound SoundId="Click" DontPlayIfThereIsAnotherAudioPlaying="true"/>)"));
    Fire("sound");
    Fire("sound");
    // First the start, then the end: before the file arrives nothing plays either, so the second
    // condition alone would hold at once.
    ASSERT_TRUE(RunUntil([&] { return !Playing("TempAudio").empty(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return Playing("TempAudio").empty(); }, 3));
    RunFor(0.5);
    EXPECT_THAT(_completedSounds, testing::ElementsAre("sounds/tune.mp3"));

    // Once both have ended a sound that waits for silence finds it.
    Fire("polite");
    // An entry left over from the second play would count as a playing sound and refuse this one.
    EXPECT_EQ(Playing("TempAudio").size(), 1u);
}

} // namespace

namespace {

// Every kind of sound action, wherever the document writes it, has its sound checked at the start; a sound that no
// Audio and no sound of the bundles has is told once for each place that names it, and nothing else is told.
TEST_F(AudioManagerTest, ASoundThatCannotPlayIsToldAtTheStartWhereverASoundActionNamesIt) {
    using testing::ElementsAre;
    using testing::ElementsAreArray;
    const std::string audios = R"(<AudioCenter><Audio Id="Bell" URL="sounds/bell.mp3"/></AudioCenter>)";
    // The engine looks for the files that its document names.
    std::filesystem::create_directories(Testing::TempFolder() / "sounds");
    for (const char* file : {"sounds/bell.mp3", "sounds/a.mp3", "sounds/b.ogg"}) {
        std::ofstream(Testing::TempFolder() / file, std::ios::binary) << Testing::SpokenClip();
    }
    struct Case {
        const char* Name;
        std::string Triggers;
        std::string Rest;
        std::vector<std::string> Told;
    };
    const std::vector<Case> cases = {
        {"no sound action at all", On("go", R"(<Debug Message="-"/>)"), "", {}},
        {"sounds that all exist",
         On("go", R"(<PlaySound SoundId="Click"/><StopSound SoundId="Bell"/><ControlMusic SoundId="Theme"/>)") +
             On("files", R"(<PlaySound SoundId="sounds/a.mp3"/><StopSound SoundId="sounds/b.ogg"/><StopSound/>)"),
         audios,
         {}},
        {"a play in a trigger", On("go", R"(<PlaySound SoundId="Gong"/>)"), "", {"'Gong'"}},
        {"a stop in a trigger", On("go", R"(<StopSound SoundId="Gong"/>)"), audios, {"'Gong'"}},
        {"the music", On("go", R"(<ControlMusic SoundId="Gong"/>)"), "", {"'Gong'"}},
        {"a play inside a composite action",
         On("go", R"(<CompositeAction><Debug Message="-"/><PlaySound SoundId="Gong"/></CompositeAction>)"),
         "",
         {"'Gong'"}},
        {"a play of a message handler",
         "",
         R"(<MessageHandlers><MessageHandler Message="Ring"><Actions><PlaySound SoundId="Chime"/></Actions>
            </MessageHandler></MessageHandlers>)",
         {"'Chime'"}},
        {"two places, the one written first told first",
         On("go", R"(<PlaySound SoundId="Gong"/>)") + On("stop", R"(<StopSound SoundId="Chime"/>)"),
         "",
         {"'Gong'", "'Chime'"}},
    };
    for (const Case& lab : cases) {
        SCOPED_TRACE(lab.Name);
        if (!lab.Told.empty()) {
            Testing::ExpectLogged(testing::ContainsRegex("is neither an Audio of the document"));
        }
        Log.Clear();
        StartLab(lab.Triggers, lab.Rest);
        std::vector<std::string> told;
        for (const std::string& warning : Log.WarningsSaying("is neither an Audio of the document")) {
            const size_t start = warning.find('\'');
            // Cuts out the name with its quotes: in "the sound 'Gong' is" the quotes lie 5 apart,
            // so 6 characters are taken. It relies on the first quote of a warning being that of
            // the sound.
            told.push_back(warning.substr(start, warning.find('\'', start + 1) - start + 1));
        }
        EXPECT_THAT(told, ElementsAreArray(lab.Told));
        Testing::VerifyLogged();
        Stop();
    }
}

// The check above is spared where no sound action's model is alive, so each way of making one must count it.
TEST_F(AudioManagerTest, EveryWayOfMakingASoundActionsModelCountsItAliveUntilItIsFreed) {
    using Model::Actions::SoundNamers;
    // The count is one for the whole process, so models that earlier tests left to be freed go
    // first and the test measures from what remains.
    FreeUnreferencedObjects();
    const int before = SoundNamers::Alive();
    {
        const auto play = Make<Model::Actions::PlaySoundModel>();
        const auto music = Make<Model::Actions::ControlMusicModel>();
        const auto stop = Make<Model::Actions::StopSoundModel>();
        EXPECT_EQ(SoundNamers::Alive(), before + 3);
        const Ref<Model::BaseModel> shallow = play->ShallowCopy();
        const Ref<Model::BaseModel> deep = music->DeepCopy();
        EXPECT_EQ(SoundNamers::Alive(), before + 5);
        // A list of actions copied whole copies the sound actions in it.
        StartLab(On("go", R"(<PlaySound SoundId="Click"/><StopSound SoundId="Click"/><Debug Message="-"/>)"));
        const int started = SoundNamers::Alive();
        // The document adds a play and a stop, 5 + 2 = 7; more is allowed, as the running lab may
        // hold copies of its own.
        EXPECT_GE(started, before + 7);
        const Ref<Model::BaseModel> copiedDocument = GetEngine().GetModel()->DeepCopy();
        // The copy of the document adds its play and its stop; the Debug action names no sound and
        // does not count.
        EXPECT_EQ(SoundNamers::Alive(), started + 2);
        Stop();
    }
    // Models are counted until they are freed, so the count returns when the references of the
    // block are gone and the lab has stopped.
    FreeUnreferencedObjects();
    EXPECT_EQ(SoundNamers::Alive(), before);
}

} // namespace
