/*
 * Exercises spoken menu lines at three points: the phrase table and playback of VoiceOverManager,
 * the clip cache of PortixVoiceDownloader, and the AudioStopAndPlay action inside a state machine.
 * A cached line exists in two places, an mp3 in the cache folder and a PlayerPrefs entry that maps
 * the file name to a phrase id, so the cache tests plant and check both. The fixture points
 * persistent data at the temp folder before a test body runs, which puts the downloader's files
 * where the tests look for them.
 */
#include "launcher/host/MenuVoiceOvers.h"

#include "launcher/host/AudioStopAndPlay.h"
#include "platform/statemachine/StateMachine.h"

#include "kit/io/File.h"
#include "launcher/api/LanguageManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundTypes.h"
#include "platform/system/Application.h"
#include "platform/system/PlayerPrefs.h"
#include "settings/Setup.h"
#include "support/Downloads.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

#include <filesystem>

using namespace Portix::Menu::Scripts::Translations;
using Kelvo::GameObject;
using testing::Contains;
using testing::HasSubstr;

namespace {

class MenuVoiceOversTest : public Testing::SceneTest {
protected:
    MenuVoiceOversTest() { Kelvo::Application::SetPersistentDataPath((Testing::TempFolder() / "data").string()); }

    Ref<PortixVoiceDownloader> MakeDownloader(bool preloadDefaults = false) {
        return Make<PortixVoiceDownloader>(
            &Zemra::Zarar::Settings::Setup::Default(), ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance(),
            Testing::DownloadQueue(), *Make<Zemra::Zarar::Core::VoiceOvers::RequestProcessor>(), preloadDefaults);
    }

    // Has to agree with the "data" root set in the constructor and with the downloader's own cache
    // layout. If either moves, the planted files are never found and the checks that they are gone
    // fail.
    std::filesystem::path CacheFolder() const { return Testing::TempFolder() / "data/Cache/Portix/Tts"; }

    Testing::LogCapture Log;
};

} // namespace

TEST_F(MenuVoiceOversTest, TheThirtyLinesGoByTheirNamesAndALineWithoutAudioIsNotPlayed) {
    GameObject& holder = GameObject::Create("VoiceOvers");
    auto& manager = holder.AddComponent<VoiceOverManager>();
    const auto phrases = manager.GetLocalizedPhrases();
    // Pins the size of the table, so adding or removing a line means changing this number too.
    EXPECT_EQ(phrases.GetCount(), 30);
    EXPECT_EQ(phrases.At("WelcomeBack"), "Welcome back! You did great in there! Well done.");
    EXPECT_EQ(phrases.At("CouldDoThat"), "Ha. You didn't think I could do that.");

    // The source starts without a clip, so a null clip after PlayPhrase shows that nothing was
    // assigned.
    auto& source = holder.AddComponent<Kelvo::AudioSource>();
    manager.PlayPhrase(VoiceOverManager::PhrasesName::Hi, source);
    EXPECT_FALSE(source.GetClip());
    EXPECT_THAT(Log.Warnings(), Contains(HasSubstr("Phrase Hi does not return an audio clip.")));
}

TEST_F(MenuVoiceOversTest, AClipIsFoundByItsLineAndClearingForgetsEveryCachedFile) {
    File::Write((CacheFolder() / "known.mp3").string(), "ID3");
    Kelvo::PlayerPrefs::SetString("known.mp3", "Hi");
    File::Write((CacheFolder() / "stray.mp3").string(), "ID3");
    const Ref<PortixVoiceDownloader> downloader = MakeDownloader();
    // The table passed in holds only "Welcome". The id "Hi" recorded for known.mp3 therefore
    // matches no line, while stray.mp3 has no PlayerPrefs entry at all.
    downloader->LoadSavedPhrases({{"Welcome", "Welcome to the Quintor universe!"}});
    // A file whose line is unknown, or that was never recorded, is not kept.
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "known.mp3"));
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "stray.mp3"));
    EXPECT_FALSE(Kelvo::PlayerPrefs::HasKey("known.mp3"));
    EXPECT_THAT(Log.Warnings(), Contains("No phrase found for file name : stray.mp3"));

    Kelvo::Samples silence;
    silence.Frequency = 8000;
    silence.Values.assign(800, 0);
    const auto clip = Make<Kelvo::AudioClip>(std::move(silence));
    downloader->AddPhraseAudioClip("Hi", clip);
    // Compares addresses: the lookup hands back the very clip that was added.
    EXPECT_EQ(downloader->GetPhraseAudioClip("Hi"), clip.Get());
    // The id is the same in both calls and only the text differs, so holding a clip under "Hi"
    // does not by itself settle the answer.
    EXPECT_FALSE(downloader->ShouldCache(PortixVoiceDownloader::MakePhrase("Hi", "")));
    EXPECT_TRUE(downloader->ShouldCache(PortixVoiceDownloader::MakePhrase("Hi", "Hallo")));

    // Planted after LoadSavedPhrases has run, so clearing must remove a file that the load never
    // saw, along with its entry and the clip held in memory.
    File::Write((CacheFolder() / "again.mp3").string(), "ID3");
    Kelvo::PlayerPrefs::SetString("again.mp3", "Hi");
    downloader->ClearAllPhrases();
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "again.mp3"));
    EXPECT_FALSE(Kelvo::PlayerPrefs::HasKey("again.mp3"));
    EXPECT_FALSE(downloader->GetPhraseAudioClip("Hi"));
    EXPECT_THAT(Log.Warnings(), Contains("Phrase not downloaded : Hi"));
}

TEST_F(MenuVoiceOversTest, AFirstStartHasThePackagedClipOfEveryLineAtOnce) {
    Kelvo::RegisterSoundTypes();
    const Ref<PortixVoiceDownloader> downloader = MakeDownloader(true);
    GameObject& holder = GameObject::Create("VoiceOvers");
    auto& manager = holder.AddComponent<VoiceOverManager>();
    for (const auto& [id, sentence] : manager.GetLocalizedPhrases()) {
        // No frame runs and no saved phrases are loaded before this lookup, so the clips must be
        // ready once the downloader is constructed.
        const Ptr<Kelvo::AudioClip> clip = downloader->GetPhraseAudioClip(id);
        // Stops the test at the first missing clip, because the next check dereferences it.
        ASSERT_TRUE(clip) << id;
        EXPECT_GT(clip->GetLength(), 0.1f) << id;
    }
    // The packaged clips stand in for no text, so the service is still asked for every line.
    EXPECT_TRUE(downloader->ShouldCache(PortixVoiceDownloader::MakePhrase("Hi", "Hi")));
    // A second downloader, built without preloading while the first is still alive, has no clip:
    // preloaded clips belong to one instance.
    EXPECT_FALSE(MakeDownloader()->GetPhraseAudioClip("Hi"));
}

namespace {

Ref<Kelvo::AudioClip> SilentClip(double seconds) {
    Kelvo::Samples silence;
    silence.Frequency = 8000;
    // The length comes from the sample count: 0.5 seconds at 8000 gives 4000 zeros.
    silence.Values.assign(static_cast<std::size_t>(seconds * silence.Frequency), 0);
    return Make<Kelvo::AudioClip>(std::move(silence));
}

} // namespace

TEST_F(MenuVoiceOversTest, AStatePlaysItsClipInPlaceOfTheSourcesOwnAndTellsWhenItHasEnded) {
    GameObject& speaker = GameObject::Create("Speaker");
    auto& source = speaker.AddComponent<Kelvo::AudioSource>();
    // Ten seconds outlasts the simulated time below, so this clip cannot end by itself and be
    // mistaken for the spoken line finishing.
    source.SetClip(SilentClip(10));
    source.Play();
    auto& machine = speaker.AddComponent<Kelvo::StateMachine>();
    auto play = Make<Portix::Components::Stepvisor::AudioStopAndPlay>();
    const Ref<Kelvo::AudioClip> line = SilentClip(0.5);
    play->clip = line;
    play->volume.Constant = 0.5f;
    // Must equal the Event of the transition below, or the machine stays in "Speaking".
    play->finishedEvent = "SPOKEN";
    auto speaking = Make<Kelvo::FsmState>();
    speaking->Name = "Speaking";
    speaking->Actions = {Ref<Kelvo::FsmAction>(play)};
    speaking->Transitions = {{.Event = "SPOKEN", .To = "Quiet"}};
    auto quiet = Make<Kelvo::FsmState>();
    quiet->Name = "Quiet";
    machine.StartState = "Speaking";
    machine.SetStates({speaking, quiet});
    RunFrames(2);
    EXPECT_EQ(source.GetClip(), line.Get());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.5f);
    // One second is longer than the half-second line, which leaves time for the finished event and
    // the move to "Quiet".
    RunSeconds(1);
    EXPECT_EQ(machine.GetActiveStateName(), "Quiet");
    // The ten-second clip is not put back once the line ends.
    EXPECT_FALSE(source.GetClip());
}
