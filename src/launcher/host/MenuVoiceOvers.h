#pragma once

#include "audio/voiceovers/VoiceDownloader.h"
#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class AudioClip;
class AudioSource;
} // namespace Kelvo

namespace Portix::Menu::Scripts::DataAndAPI {
class LanguageManager;
}

namespace Portix::Menu::Scripts::Translations {

/// The downloader and cache of the menu's spoken lines: each line is spoken by the text-to-speech service in the
/// launcher's language, kept on disk, and remembered in the player preferences by the name of its file.
class PortixVoiceDownloader : public Zemra::Zarar::Core::VoiceOvers::CachedVoiceDownloader {
    PLAIN_OBJECT(PortixVoiceDownloader, Zemra::Zarar::Core::VoiceOvers::CachedVoiceDownloader)

public:
    using VoicedPhrase = Zemra::Zarar::Core::VoiceOvers::VoicedPhrase;
    using PhraseTexts = OrderedMap<std::string, std::string>;

    static constexpr std::string_view SavePath = "Cache/Portix/Tts/";
    static constexpr std::string_view VoiceId = "1F1";
    static constexpr std::string_view DefaultPhrasesLocation = "Portix/DefaultPhrases/";
    static constexpr int MaxParallelAudioDownloads = 5;

    void Init(Ptr<Zemra::Zarar::Interfaces::ISetup> setup, DataAndAPI::LanguageManager& languageManager,
              Zemra::Zarar::Interfaces::ILoadController& loadController,
              Zemra::Zarar::Core::VoiceOvers::Interfaces::IRequestProcessor& requestProcessor,
              bool preloadDefaults = false);

    /// A line of the menu as the service speaks it.
    static Ref<VoicedPhrase> MakePhrase(const std::string& id, const std::string& text);

    void EnsurePhrasesCached(const PhraseTexts& phrases);
    void LoadSavedPhrases(const PhraseTexts& phrases);
    Ptr<Kelvo::AudioClip> GetPhraseAudioClip(const std::string& phraseId) const;
    /// Gives a clip for a line, as the packaged default of a first start does.
    void AddPhraseAudioClip(const std::string& phraseId, Ref<Kelvo::AudioClip> clip);
    void ClearAllPhrases();
    void ResetDownloader() { ClearAllPhrases(); }

    bool IsOffline() override { return false; }
    bool ShouldCache(Ptr<VoicedPhrase> phrase) override;
    void DownloadUrls() override;
    void AudioDownloadCompleted(ILoadRequest& loadRequest) override;

private:
    std::string GetCacheFolder() const;
    /// The clips that ship with the player, for a first start before any line is spoken by the service.
    void PreloadDefaultPhrases();
    bool HasClipFor(const VoicedPhrase& phrase) const;
    void DeleteCachedFile(const std::string& fileName);

    Weak<DataAndAPI::LanguageManager> _languageManager;
    std::vector<std::pair<Ref<VoicedPhrase>, Ref<Kelvo::AudioClip>>> _phraseAudioClips;
    std::vector<std::string> _cachedFiles;
};

/// The menu's fixed list of spoken lines, and the playing of them.
class VoiceOverManager : public Kelvo::Component,
                         public Quintor::Portix::Menu::Scripts::KelvoBehaviourSingleton<VoiceOverManager> {
    OBJECT(VoiceOverManager, Kelvo::Component)

public:
    NESTED_ENUM(PhrasesName, Hi, ClickDot, Welcome, HaveALook, Dome, FollowTheGuide, ChooseCourse, ChooseCategory,
                DownloadingNow, Countdown, WelcomeBack, HoldOn, LoadingComplete, SimulationReady, DoneThisBefore,
                Biology, Chemistry, Physics, NothingGood, YouAreFast, YouGotThis, YouTotallyGotThis, LetsGetBack,
                YouHadQuestion, LaserPointing, Explode, Three, Two, One, CouldDoThat);

    void PlayPhrase(PhrasesName phrase, Kelvo::AudioSource& audioSource);
    void RefreshAllPhrases();
    void ResetAllPhrases();
    /// By the name of each line, its sentence in the launcher's language.
    PortixVoiceDownloader::PhraseTexts GetLocalizedPhrases() const;
    Ptr<PortixVoiceDownloader> GetDownloader() const { return _portixVoiceDownloader.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    /// Without the service's address and token the lines cannot be asked for; the packaged ones still play.
    static bool IsSpeechServiceConfigured();

    OrderedMap<PhrasesName, std::string> _phrases;
    Ref<PortixVoiceDownloader> _portixVoiceDownloader;
};

} // namespace Portix::Menu::Scripts::Translations
