/*
 * Speaks the menu's lines from clips that are packaged with the launcher, read back from a cache
 * folder or requested from a speech service. The manager turns each line into an id, which is the
 * enum name, and a translated text; the downloader keeps the clips in _phraseAudioClips, where
 * playing looks them up by id. A preferences entry for each saved file gives the id that its name
 * stands for, which lets a later start read the cache. OnStart must have created the downloader
 * before lines can be played, refreshed or reset.
 */
#include "launcher/host/MenuVoiceOvers.h"

#include "engine/startup/Ministrapper.h"
#include "foundation/files/FileIoHelper.h"
#include "foundation/text/StringExtensions.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/system/Application.h"
#include "platform/system/PlayerPrefs.h"
#include "settings/Setup.h"

#include <filesystem>

namespace Portix::Menu::Scripts::Translations {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace VoiceOverExtensions = Zemra::Zarar::Core::VoiceOvers::VoiceOverExtensions;
using Zemra::Zarar::Helpers::Logging::LogCategory;
using PhrasesName = VoiceOverManager::PhrasesName;

/// The lines of the menu; each sentence is also the key of its translation.
constexpr std::array<std::pair<PhrasesName, std::string_view>, 30> MenuLines{{
    {PhrasesName::Hi, "Hi"},
    {PhrasesName::ClickDot, "When you are ready, point at the small dot there and click to get started."},
    {PhrasesName::Welcome, "Welcome to the Quintor universe!"},
    {PhrasesName::HaveALook, "Have a look around. This is our brand new science dome, where all your science learning "
                             "will start from."},
    {PhrasesName::Dome, "In this dome, we can simulate any kind of science experient you can imagine!"},
    {PhrasesName::FollowTheGuide, "To get started, just follow the guide here in front of you"},
    {PhrasesName::ChooseCourse,
     "Ahh great. You already signed up for a course in the real world. Just choose your course here."},
    {PhrasesName::ChooseCategory, "Ok. Ready to go. Now choose the science category you want to learn more about."},
    {PhrasesName::DownloadingNow, "Got it. Downloading now."},
    {PhrasesName::Countdown, "3. 2. 1. Let's go!"},
    {PhrasesName::WelcomeBack, "Welcome back! You did great in there! Well done."},
    {PhrasesName::HoldOn, "Hold on for a few seconds while I load up that simulation for you."},
    {PhrasesName::LoadingComplete, "Loading completed."},
    {PhrasesName::SimulationReady, "The simulation is ready. Tap the dot to start."},
    {PhrasesName::DoneThisBefore, "Ohh. You've done this before."},
    {PhrasesName::Biology, "Ahh. Biology. So many amazing things we can learn in here."},
    {PhrasesName::Chemistry, "Chemistry. The wonders of molecules and chemical reactions is quite amazing. I'm sure "
                             "you'll find something interesting here."},
    {PhrasesName::Physics, "Oh yeah! Black holes! I love how we can simulate anything in here. Just hope it won't suck "
                           "us right in there."},
    {PhrasesName::NothingGood, "Nothing good? Try another category."},
    {PhrasesName::YouAreFast, "Woaw you're fast."},
    {PhrasesName::YouGotThis, "Yeaa you got this."},
    {PhrasesName::YouTotallyGotThis, "You totally got this!."},
    {PhrasesName::LetsGetBack, "Let's get back to learning."},
    {PhrasesName::YouHadQuestion, "Ohh. Sorry, you had a question?"},
    {PhrasesName::LaserPointing, "What's up with all this laser pointing? Let's go learn science instead."},
    {PhrasesName::Explode, "That's it. I'm going to explode now. You better run!!!"},
    {PhrasesName::Three, "3."},
    {PhrasesName::Two, "2."},
    {PhrasesName::One, "1."},
    {PhrasesName::CouldDoThat, "Ha. You didn't think I could do that."},
}};

// Id and text must both match, so a line whose translation changed counts as a new one. A packaged
// clip has an empty text: "Hi" without text is not the same as "Hi" with its sentence, and having
// the one does not hold back the download of the other.
bool IsSamePhrase(const Zemra::Zarar::Core::VoiceOvers::VoicedPhrase& first,
                  const Zemra::Zarar::Core::VoiceOvers::VoicedPhrase& second) {
    return first.Id == second.Id && first.Phrase == second.Phrase &&
           first.GetVoiceExternalId() == second.GetVoiceExternalId();
}

} // namespace

Ref<PortixVoiceDownloader::VoicedPhrase> PortixVoiceDownloader::MakePhrase(const std::string& id,
                                                                           const std::string& text) {
    auto phrase = Make<VoicedPhrase>(text, std::string(), 0.0f, std::string(VoiceId));
    phrase->Id = id;
    return phrase;
}

std::string PortixVoiceDownloader::GetCacheFolder() const {
    return Kelvo::Application::GetPersistentDataPath() + "/" + std::string(SavePath);
}

void PortixVoiceDownloader::Init(Ptr<Zemra::Zarar::Interfaces::ISetup> setup,
                                 DataAndAPI::LanguageManager& languageManager,
                                 Zemra::Zarar::Interfaces::ILoadController& loadController,
                                 Zemra::Zarar::Core::VoiceOvers::Interfaces::IRequestProcessor& requestProcessor,
                                 bool preloadDefaults) {
    // The engine downloader reads and writes its files by their location, which must name the file scheme: a bare
    // path would be fetched as an address, and no cached line could ever be read back.
    Super::Init(setup, nullptr, requestProcessor, loadController, "file://" + GetCacheFolder());
    DefaultMaxDownloadThreads = MaxParallelAudioDownloads;
    _languageManager = languageManager;
    // Listed once, for LoadSavedPhrases: files that a download saves later are not in it.
    _cachedFiles =
        Zemra::Zarar::Helpers::FileIoHelper::Default().GetAllFilenamesWithSpecificExtensions(GetCacheFolder(), ".mp3");
    if (preloadDefaults) {
        PreloadDefaultPhrases();
    }
}

void PortixVoiceDownloader::PreloadDefaultPhrases() {
    Kelvo::AssetBundle& bundle = Kelvo::Resources::GetBundle();
    for (const std::string& path : bundle.GetAssetNames()) {
        if (!path.starts_with(DefaultPhrasesLocation)) {
            continue;
        }
        if (const Ptr<Kelvo::AudioClip> clip = bundle.LoadAsset<Kelvo::AudioClip>(path)) {
            // The file name without folder and extension becomes the id: a clip named Hi.mp3 is
            // stored as "Hi", which PlayPhrase asks for with PhrasesName::Hi.
            AddPhraseAudioClip(std::filesystem::path(path).stem().string(), clip);
        }
    }
}

// Compares ids only and takes the first clip added. A packaged clip, added in Init, thus goes
// before a downloaded one with the same id until ClearAllPhrases empties the list.
Ptr<Kelvo::AudioClip> PortixVoiceDownloader::GetPhraseAudioClip(const std::string& phraseId) const {
    for (const auto& [phrase, clip] : _phraseAudioClips) {
        if (phrase->Id == phraseId) {
            return clip.Get();
        }
    }
    DebugHelper::LogWarning(LogCategory::General, "Phrase not downloaded : " + phraseId);
    return nullptr;
}

void PortixVoiceDownloader::AddPhraseAudioClip(const std::string& phraseId, Ref<Kelvo::AudioClip> clip) {
    _phraseAudioClips.emplace_back(MakePhrase(phraseId, ""), std::move(clip));
}

// Asked again for each queued line, so one whose clip has arrived meanwhile is not requested a
// second time.
bool PortixVoiceDownloader::ShouldCache(Ptr<VoicedPhrase> phrase) {
    if (!Super::ShouldCache(phrase)) {
        return false;
    }
    return !HasClipFor(*phrase);
}

bool PortixVoiceDownloader::HasClipFor(const VoicedPhrase& phrase) const {
    for (const auto& entry : _phraseAudioClips) {
        if (IsSamePhrase(*entry.first, phrase)) {
            return true;
        }
    }
    return false;
}

void PortixVoiceDownloader::EnsurePhrasesCached(const PhraseTexts& phrases) {
    // The setup is brought to the language manager's current language before the base class
    // receives the lines, as their texts come already translated. The cast throws std::bad_cast if
    // Setup is another implementation of the interface.
    if (const Ptr<DataAndAPI::LanguageManager> languages = _languageManager.Get(); languages && Setup) {
        auto& settings = dynamic_cast<Zemra::Zarar::Settings::Setup&>(*Setup);
        if (settings.GetLanguage() != languages->GetCurrentLanguageCode()) {
            settings.GetModel().Language = languages->GetCurrentLanguageCode();
        }
        languages->UpdateSetupLanguage(settings);
    }
    std::vector<Ref<VoicedPhrase>> list;
    for (const auto& [id, text] : phrases) {
        list.push_back(MakePhrase(id, text));
    }
    Super::EnsurePhrasesCached(list);
}

void PortixVoiceDownloader::DownloadUrls() {
    // One request for every line that still needs its audio; the others wait in the queue.
    std::vector<Ref<VoicedPhrase>> batch;
    std::deque<Ref<VoicedPhrase>> waiting;
    // Moving empties the entries of PhrasesToCache, so the queue must be replaced by the waiting
    // lines before anything reads it again. These keep their order.
    for (Ref<VoicedPhrase>& phrase : PhrasesToCache) {
        if (ShouldCache(phrase)) {
            batch.push_back(std::move(phrase));
        } else {
            waiting.push_back(std::move(phrase));
        }
    }
    PhrasesToCache = std::move(waiting);
    if (!batch.empty()) {
        Predownload(batch);
    }
}

void PortixVoiceDownloader::AudioDownloadCompleted(ILoadRequest& loadRequest) {
    // The line that the engine downloader saves the file for, so that its name, its preferences entry and its clip
    // are one line's, also when the service gave several lines this address.
    const Ref<VoicedPhrase> phrase = FindPhraseForDownload(loadRequest);
    if (!phrase) {
        // Counted as finished before it fails with "No phrases for url".
        Super::AudioDownloadCompleted(loadRequest);
        return;
    }
    const bool isEmpty = loadRequest.HasError() || loadRequest.GetResultAsBytes().empty();
    // Taken before a clip is added below: asked afterwards it would be true for the line just
    // stored, and its address would not be forgotten.
    const bool hasClip = HasClipFor(*phrase);
    if (!isEmpty && !hasClip && Setup) {
        // LoadSavedPhrases reads this entry to learn whose line the file holds. Without it, the
        // next start that reads the cache would find no id and delete the file.
        Kelvo::PlayerPrefs::SetString(VoiceOverExtensions::GetHashedFilename(*phrase, *Setup), phrase->Id.value_or(""));
        _phraseAudioClips.emplace_back(phrase, loadRequest.GetResultAsAudio());
    }
    // The download is counted as finished in every case, so that the queue goes on; only the first clip is kept.
    Super::AudioDownloadCompleted(loadRequest);
    if (!isEmpty && !hasClip) {
        ForgetAddress(*phrase);
    }
}

// A file that is already gone or cannot be removed raises no error, and its preferences entry is
// deleted either way.
void PortixVoiceDownloader::DeleteCachedFile(const std::string& fileName) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(GetCacheFolder()) / fileName, ignored);
    Kelvo::PlayerPrefs::DeleteKey(fileName);
}

// Works from the file list that Init made, and each file must lead back to a line: its preferences
// entry gives the id, and the id gives the text. A file without an entry, or whose id is not among
// the phrases, is deleted together with its entry. DeleteCachedFile leaves _cachedFiles alone, so
// the loop may call it.
void PortixVoiceDownloader::LoadSavedPhrases(const PhraseTexts& phrases) {
    for (const std::string& fileName : _cachedFiles) {
        const std::string id = Kelvo::PlayerPrefs::GetString(fileName, "");
        if (id.empty()) {
            DebugHelper::LogWarning(LogCategory::General, "No phrase found for file name : " + fileName);
        }
        const std::string* text = id.empty() ? nullptr : phrases.Find(id);
        if (!text) {
            DeleteCachedFile(fileName);
            continue;
        }
        const Ref<VoicedPhrase> phrase = MakePhrase(id, *text);
        const Ref<ILoadRequest> request = CreateCachedFileLoadRequest(*phrase);
        // The callback holds the phrase itself, since it may run after this loop has moved on.
        // HasClipFor is asked on arrival, not on queueing, because the same line may have got a
        // clip meanwhile; a failed read leaves the line without one.
        Enqueue(*request, {*this, [this, phrase](ILoadRequest& loaded) {
                               if (!HasClipFor(*phrase) && !loaded.HasError()) {
                                   _phraseAudioClips.emplace_back(phrase, loaded.GetResultAsAudio());
                               }
                           }});
    }
}

void PortixVoiceDownloader::ClearAllPhrases() {
    // A reply, a clip or a saved file that was on its way belongs to the lines as they were asked for before: let
    // in, it would speak a line in the language that it had then, or write it to the cache again.
    CancelRequestsInFlight();
    // The folder is listed afresh because _cachedFiles dates from Init and lacks the files saved
    // since.
    for (const std::string& fileName :
         Zemra::Zarar::Helpers::FileIoHelper::Default().GetAllFilenamesWithSpecificExtensions(GetCacheFolder(),
                                                                                              ".mp3")) {
        DeleteCachedFile(fileName);
    }
    // The packaged clips go too, and only Init loads them, so PlayPhrase finds no clip until new
    // audio arrives.
    _phraseAudioClips.clear();
    _cachedFiles.clear();
    _textToUrlDictionary.clear();
    _urlToPhrase.clear();
    UrlsToDownload.clear();
    UrlsToDownloadDictionary = {};
    PhrasesToCache.clear();
    ForgetInProgress();
}

void VoiceOverManager::Describe(TypeBuilder<VoiceOverManager>& type) {
    type.Method("RefreshAllPhrases", &VoiceOverManager::RefreshAllPhrases)
        .Method("ResetAllPhrases", &VoiceOverManager::ResetAllPhrases);
}

// Filled before OnStart, which already translates the lines for the saved clips.
void VoiceOverManager::OnCreate() {
    for (const auto& [name, sentence] : MenuLines) {
        _phrases[name] = std::string(sentence);
    }
}

void VoiceOverManager::OnStart() {
    auto& languages = DataAndAPI::LanguageManager::Instance();
    const bool isLanguageChosen = languages.IsLanguageSet();
    auto& settings = Zemra::Zarar::Settings::Setup::Default();
    if (IsSpeechServiceConfigured()) {
        languages.UpdateSetupLanguage(settings);
    } else {
        DebugHelper::LogWarning(LogCategory::General,
                                "No text-to-speech service is configured: the menu speaks only its packaged lines.");
    }
    const Ptr<Zemra::Zarar::Interfaces::ILoadController> queue = Zemra::Zarar::Ministrapper::GetLoadController();
    // The downloader then stays null: PlayPhrase finds no clip, and refreshing and resetting have
    // nothing to work on.
    if (!queue) {
        DebugHelper::LogWarning(LogCategory::General, "The menu's voice-overs have no download queue.");
        return;
    }
    // The last argument is preloadDefaults: with no language chosen the packaged clips are loaded,
    // otherwise the saved ones are read below. The two are not mixed at the start.
    _portixVoiceDownloader = Make<PortixVoiceDownloader>(
        &settings, languages, *queue, *Make<Zemra::Zarar::Core::VoiceOvers::RequestProcessor>(), !isLanguageChosen);
    if (isLanguageChosen) {
        _portixVoiceDownloader->LoadSavedPhrases(GetLocalizedPhrases());
    }
}

// Each call translates anew, so the result fits the language in force at that moment and must be
// fetched again after a change. PhrasesName::Three gives the id "Three" and the translation of
// "3.".
PortixVoiceDownloader::PhraseTexts VoiceOverManager::GetLocalizedPhrases() const {
    PortixVoiceDownloader::PhraseTexts localized;
    for (const auto& [name, sentence] : _phrases) {
        localized[TypeOf<PhrasesName>().FormatEnum(static_cast<int64_t>(name))] =
            Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize(sentence);
    }
    return localized;
}

// The line is looked up under two keys: the enum value in _phrases tells whether the menu knows
// it, and the enum's name finds the clip. If either fails, a warning is logged and the source
// keeps what it was playing.
void VoiceOverManager::PlayPhrase(PhrasesName phrase, Kelvo::AudioSource& audioSource) {
    const std::string name = TypeOf<PhrasesName>().FormatEnum(static_cast<int64_t>(phrase));
    if (!_phrases.Find(phrase)) {
        DebugHelper::LogWarning(LogCategory::General,
                                Format("Phrase {0} is not added to _phrases, thus will not be played", name));
        return;
    }
    const Ptr<Kelvo::AudioClip> clip =
        _portixVoiceDownloader ? _portixVoiceDownloader->GetPhraseAudioClip(name) : nullptr;
    if (!clip) {
        DebugHelper::LogWarning(LogCategory::General,
                                Format("Phrase {0} does not return an audio clip. It is either not yet downloaded or "
                                       "not requested for download",
                                       name));
        return;
    }
    audioSource.SetClip(clip);
    audioSource.Play();
}

// Both are needed: an address without a token, or a token without an address, counts as no
// service.
bool VoiceOverManager::IsSpeechServiceConfigured() {
    const Quintor::Portix::LauncherSettings& settings = Quintor::Portix::LauncherSettings::Current();
    return !settings.TtsUrl.empty() && !settings.SetupToken.empty();
}

void VoiceOverManager::RefreshAllPhrases() {
    if (_portixVoiceDownloader && IsSpeechServiceConfigured()) {
        _portixVoiceDownloader->EnsurePhrasesCached(GetLocalizedPhrases());
    }
}

// Clearing has to come before asking, since a line that has a clip with the same id and text is
// not requested again. A text such as "3." may read the same in two languages, and without the
// clearing it would keep the voice of the language before.
void VoiceOverManager::ResetAllPhrases() {
    if (_portixVoiceDownloader) {
        _portixVoiceDownloader->ClearAllPhrases();
    }
    RefreshAllPhrases();
}

} // namespace Portix::Menu::Scripts::Translations
