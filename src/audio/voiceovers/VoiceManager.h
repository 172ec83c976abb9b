#pragma once

#include "audio/voiceovers/VoiceInterfaces.h"
#include "audio/voiceovers/VoicedPhrase.h"
#include "engine/services/IVoiceManager.h"
#include "engine/services/ServiceFactories.h"

#include <unordered_map>

namespace Zemra::Zarar::Core::Bindings {
class Binding;
}

namespace Zemra::Zarar::ViewModels {
class Action;
struct ActionEventArgs;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Core::VoiceOvers {

class VoiceMapper;

/// Speaks the texts of a simulation: the instructions of tasks, conversations, quiz feedback, messages and
/// read-out texts. It has their audio fetched ahead of use, the first phrase before the lab is shown, and decides
/// what interrupts what and who hears of the end of a voice.
class VoiceManager : public Object, public Interfaces::IVoiceManager {
    PLAIN_OBJECT(VoiceManager, Object)

public:
    static constexpr std::string_view KivtabAlertMessageId = "KivtabAlertMessage";
    static constexpr double FirstPhraseTimerSeconds = 10;
    static constexpr std::string_view CurrentTaskBindingText =
        "{Binding ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0, ElementId=Engine}";
    static constexpr std::array<std::string_view, 6> ConversationGUIDialogueIdsToPlayVoiceOvers{
        "Conversation_Kivtab_Summary", "Conversation_PopUpTransparant", "SubtitleConversation",
        "SubtitleConversationSimple",  "Conversation_Kivtab",           "Conversation_Instruction"};

    /// The switch of the trace log of voice-overs, for the whole process.
    static bool IsLogEnabled();

    void Init(Zarar::Interfaces::IEngine& engine, Interfaces::IVoiceAudioManager& audioManager,
              Interfaces::IVoiceMapper& voiceMapper, Interfaces::IVoiceDownloader& voiceDownloader,
              Model::VoiceManagerDataModel& model);

    std::string GetDefaultVoiceId() const override { return DefaultVoiceId; }
    bool IsEnabled() const override { return Enabled; }
    bool IsFirstConversationCached() const override;
    bool GetWaitForFirstPhraseToBeCached() const override;
    bool IsTtsServerAvailable() const override;
    bool GetPlayingVoice() const override;
    uint64_t GetVoicesStarted() const override { return _voicesStarted; }
    const std::vector<Ref<ViewModels::Voice>>& GetVoices() const override { return _voices; }
    Ptr<Interfaces::IVoiceMapper> GetVoiceMapper() const override { return _voiceMapper; }
    Ptr<VoicedPhrase> GetLastPlayedPhrase() const override { return _lastPlayedPhrase; }

    void InitializeVoices(Model::VoiceManagerDataModel& model) override;
    void RefreshVoices(Model::VoiceManagerDataModel& model) override;
    void CacheFirstVoiceablePhrase() override;
    void CacheAllVoicablePhrases() override;
    void CacheAllFixedAccessibilityPhrases() override;
    bool ConversationStarted(ViewModels::GUI::Dialogue::Conversation& conversation, const std::string& guiDialogueId,
                             bool isMuted, const Callback& onFinishPlaying) override;
    void ConversationEnded(const std::string& target) override;
    void IsVoiceEnabledChanged() override;
    void MessageShown(const std::string& text, const std::string& voiceId, const Callback& onFinishPlaying) override;
    bool ShouldVoiceInstructionsForTask(Ptr<ViewModels::Task> task) override;
    bool AreInstructionsPending() const override;
    void Update(double deltaTime) override;
    void RepeatPhrase(const std::string& phrase, const std::string& voiceId) override;
    bool ReadOutText(const std::string& text, const std::string& voiceId, const Callback& onFinishPlaying) override;
    void SubscribeToOnFinishPlaying(const Callback& onFinishPlaying) override;

    /// Interleaves the two lists: the first's item, then the second's, at each place.
    static std::vector<Ref<VoicedPhrase>> Mix(const std::vector<Ref<VoicedPhrase>>& first,
                                              const std::vector<Ref<VoicedPhrase>>& second);

    /// Settable, as the authoring tool replaces voices.
    std::string DefaultVoiceId;
    bool Enabled = false;

    void ReleaseReferences() override;

private:
    void SetDefaultVoice(Model::VoiceManagerDataModel& model);
    Ptr<ViewModels::Voice> VoiceForVoiceId(const std::string& voiceId) const;
    std::string MakeTextReadable(const std::string& text) const;
    Ref<VoicedPhrase> CreateVoicedPhrase(const std::string& text, Ptr<ViewModels::Voice> voice,
                                         std::optional<std::string> id) const;
    Ref<VoicedPhrase> PhraseForTask(ViewModels::Task& task) const;
    Ref<VoicedPhrase> PhraseForConversation(ViewModels::GUI::Dialogue::Conversation& conversation) const;
    Ref<VoicedPhrase> GetDescriptionVoicedPhrase(ViewModels::Task& task) const;
    std::vector<Ref<VoicedPhrase>> GetPhrasesFromTask() const;
    std::vector<Ref<VoicedPhrase>> GetPhrasesFromAction(Ptr<ViewModels::Action> action) const;
    std::vector<Ref<VoicedPhrase>> GetReadOutTextPhrases() const;
    std::vector<Ref<VoicedPhrase>> GetQuizPhrases();
    void AddToQuizPhrasesDictionary(Ptr<VoicedPhrase> sentence, Ptr<VoicedPhrase> wrongMessage);

    void CurrentTaskChangedHandler();
    void ProcessTask();
    /// Tells whether a voice started. A phrase that arrives by `ReadOutText` does not wait for read-out texts.
    bool Play(Ptr<VoicedPhrase> phrase, VoiceType voiceType, const Callback& onFinishPlaying,
              bool isReadOutText = false);
    bool IsAnyFullScreenPopupOpen() const;
    void OnActionCompleted(const ViewModels::ActionEventArgs& args);
    void OnFinishPlaying();

    /// A conversation that waits for a running read-out text to complete.
    struct DeferredPlay {
        Weak<ViewModels::Action> Action;
        Ref<VoicedPhrase> Phrase;
        VoiceOvers::VoiceType VoiceType = VoiceOvers::VoiceType::Conversation;
        Callback OnFinishPlaying;
    };
    void Log(const std::string& message) const;

    Weak<Zarar::Interfaces::IEngine> _engine;
    Ref<Interfaces::IVoiceAudioManager> _audioManager;
    Ref<Interfaces::IVoiceDownloader> _downloader;
    Ref<Interfaces::IVoiceMapper> _voiceMapper;
    std::vector<Ref<ViewModels::Voice>> _voices;
    OrderedMap<std::string, Ref<ViewModels::Voice>> _voiceDictionary;
    Ref<Object> _currentTaskBinding;
    Weak<ViewModels::Task> _currentTask;
    bool _taskProcessed = true;
    Ref<VoicedPhrase> _firstConversationPhrase;
    double _firstPhraseTimer = 0;
    bool _firstPhraseTimerEnabled = false;
    double _noPopupsTimer = 0;
    Ref<VoicedPhrase> _lastPlayedPhrase;
    uint64_t _voicesStarted = 0;
    VoiceType _currentPlayingVoiceType = VoiceType::Instruction;
    Ref<VoicedPhrase> _storedInstructionPhrase;
    std::string _currentConversationGUIDialogueId;
    std::vector<Weak<ViewModels::GUI::Dialogue::Conversation>> _playedVoiceOnceConversations;
    std::unordered_map<Ref<VoicedPhrase>, std::vector<Ref<VoicedPhrase>>, VoicedPhraseHash, VoicedPhraseEqual>
        _quizPhrasesDictionary;
    std::vector<Callback> _onFinishPlayingActions;
    std::vector<DeferredPlay> _deferredPlays;
};

/// Makes the voice manager of an engine with its playback, mapper and cached downloader, all owned by it.
class VoiceManagerFactory : public Object, public Zarar::Interfaces::IVoiceManagerFactory {
    PLAIN_OBJECT(VoiceManagerFactory, Object)

public:
    /// Where the engine's downloader keeps its files, below the content root.
    static constexpr std::string_view CacheFolder = "Cache/Tts/";

    Ref<Interfaces::IVoiceManager> CreateVoiceManager(Zarar::Interfaces::IEngine& engine) override;
};

} // namespace Zemra::Zarar::Core::VoiceOvers
