/*
 * Turns the texts of tasks, conversations, quizzes and read-out texts into phrases, has their
 * audio fetched ahead, and decides which voice wins when several compete. The caching methods
 * gather phrases for the downloader, while Play passes one phrase at a time to the audio manager.
 * A change of task merely sets a flag; Update then starts the instruction, or later a stored one
 * that had to wait. These paths share the last played phrase, its type and the single stored
 * instruction. Init comes first, then InitializeVoices or RefreshVoices, because no phrase can be
 * built without a voice.
 */
#include "audio/voiceovers/VoiceManager.h"

#include "audio/voiceovers/VoiceAudioManager.h"
#include "audio/voiceovers/VoiceDownloader.h"
#include "audio/voiceovers/VoiceMapper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/markup/MarkupExtension.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/PopupManager.h"
#include "engine/managers/TaskManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/PhrasePreparer.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "model/media/AudioModels.h"
#include "net/queue/ILoadController.h"
#include "settings/ISetup.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/actions/dialogue/ConversationActions.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/media/ReadOutText.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/text/MarkupHelper.h"
#include "viewmodels/progression/media/Voice.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::Core::VoiceOvers {

using Helpers::Logging::LogCategory;
using ViewModels::Task;
using ViewModels::Voice;
using ViewModels::GUI::Dialogue::Conversation;

namespace {

// One flag shared by all managers, off until an Init copies the model's setting into it; a later
// Init overwrites it.
struct VoiceLog {
    bool IsEnabled = false;
};

std::string MessageInDoubleQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

bool VoiceManager::IsLogEnabled() {
    return Global<VoiceLog>().IsEnabled;
}

void VoiceManager::Log(const std::string& message) const {
    if (IsLogEnabled()) {
        Helpers::Logging::DebugHelper::Log(LogCategory::Platform, message);
    }
}

// Sets the default voice id but loads no voices, so InitializeVoices or RefreshVoices has to
// follow before a phrase is built.
void VoiceManager::Init(Zarar::Interfaces::IEngine& engine, Interfaces::IVoiceAudioManager& audioManager,
                        Interfaces::IVoiceMapper& voiceMapper, Interfaces::IVoiceDownloader& voiceDownloader,
                        Model::VoiceManagerDataModel& model) {
    Super::Init();
    _engine = engine;
    _voiceMapper = voiceMapper;
    Enabled = model.IsEnabled;
    // Looks at the model's own switch, so a default is chosen, or the exception thrown, even in
    // builder mode, which turns Enabled off just below.
    SetDefaultVoice(model);
    _downloader = voiceDownloader;
    const Ptr<Zarar::Interfaces::ISetup> setup = engine.GetSetup();
    Enabled = Enabled && !(setup && setup->IsBuilderMode());
    _audioManager = audioManager;
    Global<VoiceLog>().IsEnabled = model.IsLogEnabled;
    ViewModels::Action::WhenCompleted() += {this, &VoiceManager::OnActionCompleted};
    // Without this binding no task change arrives, so a disabled manager does not follow the
    // current task.
    if (Enabled) {
        if (const auto factory = engine.GetMarkupExtensionFactory()) {
            const auto binding = factory->Create(Value(&engine), CurrentTaskBindingText);
            binding->Changed += {this, &VoiceManager::CurrentTaskChangedHandler};
            _currentTaskBinding = binding;
        }
    }
}

// Callbacks and deferred plays are dropped here without being run, so a caller still waiting for
// the end of a voice hears nothing more.
void VoiceManager::ReleaseReferences() {
    _currentTaskBinding = nullptr;
    _onFinishPlayingActions.clear();
    _deferredPlays.clear();
    _voiceDictionary.Clear();
    _voices.clear();
    _quizPhrasesDictionary.clear();
    Super::ReleaseReferences();
}

// An absent id and an empty one count alike: with voices "a" and "b" and no default, "a" is taken.
// A disabled model leaves DefaultVoiceId as it was.
void VoiceManager::SetDefaultVoice(Model::VoiceManagerDataModel& model) {
    if (!model.IsEnabled) {
        return;
    }
    DefaultVoiceId = model.DefaultVoiceId.value_or("");
    if (DefaultVoiceId.empty()) {
        // An enabled simulation without a default names its first voice; without voices it cannot start.
        if (model.Voices->GetCount() == 0) {
            throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of "
                                              "the collection.\nParameter name: index");
        }
        DefaultVoiceId = (*model.Voices)[0]->GetId();
    }
}

// Voices

void VoiceManager::InitializeVoices(Model::VoiceManagerDataModel& model) {
    for (const auto voiceModel : *model.Voices) {
        const auto voice = Make<Voice>(*voiceModel, Cast<IViewModel>(_engine.Get()));
        // The dictionary and the list must hold the same voices, so a repeated id stops the load
        // before the second voice reaches either of them.
        if (!_voiceDictionary.TryAdd(voice->GetId(), voice)) {
            throw ArgumentException("An item with the same key has already been added. Key: " + voice->GetId());
        }
        _voices.push_back(voice);
    }
}

// Replaces the voices and leaves DefaultVoiceId alone, so the new model must still contain the
// voice of that id. A mapper of another class than VoiceMapper is not refreshed.
void VoiceManager::RefreshVoices(Model::VoiceManagerDataModel& model) {
    if (const auto mapper = Cast<VoiceMapper>(_voiceMapper)) {
        mapper->Refresh(model);
    }
    // Both are emptied first, since an id kept from the earlier load would make InitializeVoices
    // throw for a duplicate.
    _voiceDictionary.Clear();
    _voices.clear();
    InitializeVoices(model);
}

// An empty id means the default voice and is not logged. An unknown id is logged as an error, with
// the exception attached but not thrown, and the default voice speaks instead. The default itself
// must be among the loaded voices, as there is nothing further to fall back on.
Ptr<Voice> VoiceManager::VoiceForVoiceId(const std::string& voiceId) const {
    if (voiceId.empty()) {
        return _voiceDictionary.At(DefaultVoiceId);
    }
    if (const auto* voice = _voiceDictionary.Find(voiceId)) {
        return *voice;
    }
    Helpers::Logging::DebugHelper::LogError(LogCategory::ContentOrArt,
                                            "Voice " + MessageInDoubleQuotes(voiceId) +
                                                " is not defined, falling back to " +
                                                MessageInDoubleQuotes(DefaultVoiceId),
                                            std::make_exception_ptr(PlatformException("Undefined Voice Id")));
    return _voiceDictionary.At(DefaultVoiceId);
}

// Phrases

std::string VoiceManager::MakeTextReadable(const std::string& text) const {
    std::string shown = Helpers::Extensions::StringExtensions::Localize(text);
    if (const auto setup = _engine ? _engine->GetSetup() : nullptr) {
        shown = Helpers::MarkupSupport::MarkupHelper::GetBasicTextOrAsWritten(
            shown, Helpers::Extensions::SetupExtensions::GetPlatformMode(*setup));
    }
    return PhrasePreparer::GetReadablePhrase(shown, false, false);
}

// Gives null when nothing readable is left of the text, so callers that collect phrases must drop
// nulls before they reach the downloader. The voice must not be null.
Ref<VoicedPhrase> VoiceManager::CreateVoicedPhrase(const std::string& text, Ptr<Voice> voice,
                                                   std::optional<std::string> id) const {
    std::string readable = MakeTextReadable(text);
    if (readable.empty()) {
        return nullptr;
    }
    const auto phrase = Make<VoicedPhrase>(std::move(readable), *voice);
    phrase->Id = std::move(id);
    return phrase;
}

Ref<VoicedPhrase> VoiceManager::PhraseForTask(Task& task) const {
    const std::string instructions = task.GetInstructions();
    const std::string title = task.GetTitle();
    // Instructions win over the title, and a text of blanks counts as missing. If both are blank
    // the text is empty and the phrase comes out null. The conditional yields a temporary string,
    // which the reference keeps alive to the end of the method.
    const std::string& text = !Text::IsBlank(instructions) ? instructions : !Text::IsBlank(title) ? title : "";
    return CreateVoicedPhrase(text, VoiceForVoiceId(task.GetVoiceId()), task.GetId());
}

Ref<VoicedPhrase> VoiceManager::PhraseForConversation(Conversation& conversation) const {
    return CreateVoicedPhrase(conversation.GetSentence(), VoiceForVoiceId(conversation.GetVoiceId()),
                              conversation.GetId());
}

// Descriptions are spoken by the default voice and carry no id, unlike the phrase that
// PhraseForTask makes for the same task.
Ref<VoicedPhrase> VoiceManager::GetDescriptionVoicedPhrase(Task& task) const {
    const std::string description = task.GetDescriptionDisplay();
    if (description.empty()) {
        return nullptr;
    }
    return CreateVoicedPhrase(description, VoiceForVoiceId(""), std::nullopt);
}

// Looks one level into a composite action: a composite inside a composite is not opened. The
// result may hold nulls, from conversations without readable text.
std::vector<Ref<VoicedPhrase>> VoiceManager::GetPhrasesFromAction(Ptr<ViewModels::Action> action) const {
    std::vector<Ref<VoicedPhrase>> phrases;
    if (!action) {
        return phrases;
    }
    std::vector<Ptr<ViewModels::Actions::StartConversation>> candidates;
    if (const auto composite = Cast<ViewModels::Actions::CompositeAction>(action)) {
        if (const auto children = composite->GetActions()) {
            for (const auto child : *children) {
                if (const auto start = Cast<ViewModels::Actions::StartConversation>(child)) {
                    candidates.push_back(start);
                }
            }
        }
    } else if (const auto start = Cast<ViewModels::Actions::StartConversation>(action)) {
        candidates.push_back(start);
    }
    for (const auto candidate : candidates) {
        const auto conversation = candidate->GetConversation();
        // Muting either the action or its conversation is enough to keep the sentence out.
        if (!candidate->IsMuted() && conversation && !conversation->IsMuted()) {
            phrases.push_back(PhraseForConversation(*conversation));
        }
    }
    return phrases;
}

// The order matters to CacheFirstVoiceablePhrase, which takes the first phrase that is not null:
// the conversations that a task starts come before the task's own instructions, and earlier tasks
// before later ones.
std::vector<Ref<VoicedPhrase>> VoiceManager::GetPhrasesFromTask() const {
    std::vector<Ref<VoicedPhrase>> phrases;
    const auto taskManager = _engine->GetTaskManager();
    if (!taskManager) {
        return phrases;
    }
    for (const auto task : taskManager->GetTasksStartingFromFirstAvailable()) {
        // An action that is absent is harmless here, because GetPhrasesFromAction answers null
        // with an empty list.
        for (const Ptr<ViewModels::Action> actions :
             {task->GetStartActions(), task->GetAutoPlayActions(), task->GetCompletedActions(),
              task->GetFailedActions(), task->GetSkippedActions()}) {
            for (auto& phrase : GetPhrasesFromAction(actions)) {
                phrases.push_back(std::move(phrase));
            }
        }
        if (!task->IsMuted()) {
            phrases.push_back(PhraseForTask(*task));
        }
    }
    return phrases;
}

std::vector<Ref<VoicedPhrase>> VoiceManager::GetReadOutTextPhrases() const {
    std::vector<Ref<VoicedPhrase>> phrases;
    for (const auto& weak : _engine->GetReadOutTexts()) {
        const auto action = weak.Get();
        // The list holds weak references, so an action may be gone by now. Texts meant for the
        // screen reader's voice are left out before the lookup, which would otherwise treat that
        // id as an ordinary voice.
        if (!action || action->GetVoiceId() == ViewModels::Actions::ReadOutText::ScreenReaderVoiceId) {
            continue;
        }
        phrases.push_back(
            CreateVoicedPhrase(action->GetText(), VoiceForVoiceId(action->GetVoiceId()), action->GetId()));
    }
    return phrases;
}

void VoiceManager::AddToQuizPhrasesDictionary(Ptr<VoicedPhrase> sentence, Ptr<VoicedPhrase> wrongMessage) {
    if (!sentence) {
        return;
    }
    _quizPhrasesDictionary[sentence].push_back(wrongMessage);
}

// Besides returning the phrases, this fills the dictionary from which Play learns which wrong
// message belongs to which sentence. Until it has run, Play's quiz rule finds no entry.
std::vector<Ref<VoicedPhrase>> VoiceManager::GetQuizPhrases() {
    std::vector<Ref<VoicedPhrase>> phrases;
    const auto references = _engine->GetQuizBlockReferences();
    if (!references) {
        return phrases;
    }
    for (const auto reference : *references) {
        for (const auto quiz : reference->GetQuizList()) {
            if (!quiz) {
                continue;
            }
            const Ptr<Voice> voice = VoiceForVoiceId(quiz->GetVoiceId());
            const std::string id = quiz->GetId();
            const auto sentence = CreateVoicedPhrase(quiz->GetSentence(), voice, id);
            // The suffix keeps the three phrases of one quiz apart: a quiz "q1" gives "q1",
            // "q1_CorrectMessage" and "q1_WrongMessage".
            const auto correct = CreateVoicedPhrase(quiz->GetCorrectMessage(), voice, id + "_CorrectMessage");
            const auto wrong = CreateVoicedPhrase(quiz->GetWrongMessage(), voice, id + "_WrongMessage");
            phrases.push_back(sentence);
            phrases.push_back(correct);
            phrases.push_back(wrong);
            AddToQuizPhrasesDictionary(sentence, wrong);
        }
    }
    return phrases;
}

// Takes one from each list in turn and appends what is left of the longer: {a, b, c} and {x} give
// a, x, b, c. Nulls are passed on and hold their place.
std::vector<Ref<VoicedPhrase>> VoiceManager::Mix(const std::vector<Ref<VoicedPhrase>>& first,
                                                 const std::vector<Ref<VoicedPhrase>>& second) {
    std::vector<Ref<VoicedPhrase>> mixed;
    mixed.reserve(first.size() + second.size());
    for (size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size()) {
            mixed.push_back(first[i]);
        }
        if (i < second.size()) {
            mixed.push_back(second[i]);
        }
    }
    return mixed;
}

// Caching

void VoiceManager::CacheFirstVoiceablePhrase() {
    if (!Enabled) {
        return;
    }
    for (const auto& phrase : GetPhrasesFromTask()) {
        if (phrase) {
            _firstConversationPhrase = phrase;
            _downloader->EnsurePhrasesCached({phrase});
            _firstPhraseTimer = 0;
            _firstPhraseTimerEnabled = true;
            return;
        }
    }
}

void VoiceManager::CacheAllVoicablePhrases() {
    if (!Enabled) {
        return;
    }
    const Ptr<Zarar::Interfaces::ISetup> setup = _engine->GetSetup();
    const bool isVR = setup && setup->IsOVRMode();
    const std::vector<Ref<VoicedPhrase>> alert{
        CreateVoicedPhrase(isVR ? "Click the app button to raise your Kivtab for more information."
                                : "Click on the Kivtab for more information.",
                           VoiceForVoiceId(""), std::string(KivtabAlertMessageId))};
    const std::vector<Ref<VoicedPhrase>> tasks = GetPhrasesFromTask();
    std::vector<Ref<VoicedPhrase>> conversations;
    if (const auto manager = _engine->GetConversationManager()) {
        if (const auto list = manager->GetConversationsWithoutQuizzes()) {
            for (const auto conversation : *list) {
                if (!conversation->IsMuted()) {
                    conversations.push_back(PhraseForConversation(*conversation));
                }
            }
        }
    }
    std::vector<Ref<VoicedPhrase>> quizzes = GetQuizPhrases();
    if (setup && setup->IsAccessibilityMode()) {
        quizzes = Mix(quizzes, GetReadOutTextPhrases());
    }
    // The nesting sets the shares in the queue. Alert A, tasks t1 t2 t3, conversations c1 c2 and
    // quizzes q1 q2 come out as A, t1, c1, t2, q1, t3, c2, q2, so tasks get every second place
    // after the alert while they last.
    std::vector<Ref<VoicedPhrase>> all = Mix(alert, Mix(tasks, Mix(conversations, quizzes)));
    std::erase_if(all, [](const auto& phrase) { return !phrase; });
    // CacheFirstVoiceablePhrase has already asked for this phrase, so one equal entry is taken
    // out. Nulls are gone by now, so the comparison always gets a real phrase from the list.
    if (const auto first = std::ranges::find_if(
            all, [&](const auto& phrase) { return VoicedPhrase::Equals(phrase, _firstConversationPhrase); });
        first != all.end()) {
        all.erase(first);
    }
    _downloader->EnsurePhrasesCached(all);
}

void VoiceManager::CacheAllFixedAccessibilityPhrases() {
    if (!Enabled) {
        return;
    }
    std::vector<Ref<VoicedPhrase>> descriptions;
    if (const auto taskManager = _engine->GetTaskManager()) {
        for (const auto task : taskManager->GetTasksStartingFromFirstAvailable()) {
            if (auto phrase = GetDescriptionVoicedPhrase(*task)) {
                descriptions.push_back(std::move(phrase));
            }
        }
    }
    std::vector<Ref<VoicedPhrase>> all = Mix(descriptions, GetReadOutTextPhrases());
    std::erase_if(all, [](const auto& phrase) { return !phrase; });
    _downloader->EnsurePhrasesCached(all);
}

bool VoiceManager::IsFirstConversationCached() const {
    return _firstConversationPhrase && _audioManager->HasAudioForPhrase(_firstConversationPhrase);
}

// Measures time alone and does not look at whether the audio has come; IsFirstConversationCached
// answers that. Update stops the clock once it is past the limit, and the value stays there, so
// the answer remains false until a new first phrase resets it.
bool VoiceManager::GetWaitForFirstPhraseToBeCached() const {
    return _firstConversationPhrase && _firstPhraseTimer <= FirstPhraseTimerSeconds;
}

// Tells that an address is configured; no request is made to find out whether the server answers.
bool VoiceManager::IsTtsServerAvailable() const {
    const auto setup = _engine ? _engine->GetSetup() : nullptr;
    return setup && setup->GetServer() && !setup->GetServer()->GetTts().GetTtsServerUrl().value_or("").empty();
}

bool VoiceManager::GetPlayingVoice() const {
    return _audioManager->GetPlayingVoice();
}

// Tasks

void VoiceManager::CurrentTaskChangedHandler() {
    const auto binding = Cast<MarkupExtensions::MarkupExtension>(_currentTaskBinding);
    if (!binding) {
        return;
    }
    const Value value = binding->GetValue();
    // A null value leaves the current task and its stored instruction as they are. A value that is
    // something other than a task passes this test and clears both.
    if (value.IsNull()) {
        return;
    }
    const Ptr<Task> task = value.TryAs<Ptr<Task>>().value_or(nullptr);
    if (task && task == _currentTask) {
        return;
    }
    _storedInstructionPhrase = nullptr;
    _currentTask = task;
    if (const auto setup = _engine->GetSetup(); task && setup && setup->IsDebugMode()) {
        const auto phrase = PhraseForTask(*task);
        const std::string text = phrase ? phrase->Phrase : "";
        Log("Phrase of task: " + text);
        if (task->IsMuted()) {
            Log("Muted task, not playing: " + text);
        }
    }
    // The voice is left to the next Update. If the task changes from A to B and then C between two
    // updates, C alone is processed.
    _taskProcessed = false;
}

// A task for which GetCompletedWhen gives nothing is not voiced, even when it has instructions.
bool VoiceManager::ShouldVoiceInstructionsForTask(Ptr<Task> task) {
    return task && !task->IsMuted() && task->GetCompletedWhen();
}

// Covers the three stages of an instruction: task change not yet processed, phrase stored for
// later, and phrase being spoken.
bool VoiceManager::AreInstructionsPending() const {
    return !_taskProcessed || _storedInstructionPhrase ||
           (_audioManager->GetPlayingVoice() && _currentPlayingVoiceType == VoiceType::Instruction);
}

void VoiceManager::ProcessTask() {
    _taskProcessed = true;
    const Ptr<Task> task = _currentTask.Get();
    if (!task) {
        return;
    }
    const Ref<VoicedPhrase> phrase = PhraseForTask(*task);
    if (_audioManager->GetPlayingVoice()) {
        // A conversation is not cut off by a new task; the instruction waits in the store until
        // Update finds silence. An instruction of the earlier task is stopped instead, even if the
        // new task is muted and nothing replaces it.
        if (_currentPlayingVoiceType == VoiceType::Conversation) {
            if (ShouldVoiceInstructionsForTask(task)) {
                _storedInstructionPhrase = phrase;
            }
            return;
        }
        _audioManager->StopVoice();
    }
    if (ShouldVoiceInstructionsForTask(task)) {
        Play(phrase, VoiceType::Instruction, {});
    }
}

// Playing

bool VoiceManager::IsAnyFullScreenPopupOpen() const {
    const auto popups = _engine->GetPopupManager();
    return popups && popups->IsAnyFullScreenPopup();
}

// True means that the voice has started. False also covers a play that was deferred or stored and
// may still come later. The tests above the call to StopVoice leave a voice that is already
// playing untouched, so their order decides what may interrupt it.
bool VoiceManager::Play(Ptr<VoicedPhrase> phrase, VoiceType voiceType, const Callback& onFinishPlaying,
                        bool isReadOutText) {
    if (voiceType == VoiceType::Conversation && !isReadOutText) {
        for (const auto& weak : _engine->GetReadOutTexts()) {
            if (const auto action = weak.Get(); action && action->IsRunning()) {
                // Waits for this read-out text to complete; OnActionCompleted then calls Play
                // again, which may defer the phrase once more if another read-out text is running.
                _deferredPlays.push_back({action, phrase, voiceType, onFinishPlaying});
                return false;
            }
        }
    }
    if (!_engine->GetAudioCenter()) {
        return false;
    }
    // A null phrase changes nothing, whereas an empty one goes on and silences the current voice
    // further down.
    if (!phrase) {
        return false;
    }
    if (VoicedPhrase::Equals(phrase, _lastPlayedPhrase) && !phrase->IsEmpty() && _audioManager->GetPlayingVoice()) {
        return false;
    }
    // There is a single place for a waiting instruction, so a later one replaces it. Update plays
    // it after the popup has closed.
    if (voiceType == VoiceType::Instruction && IsAnyFullScreenPopupOpen()) {
        _storedInstructionPhrase = phrase;
        return false;
    }
    const auto setup = _engine->GetSetup();
    // Keeps a quiz sentence from being spoken again straight after itself or its wrong message:
    // sentence, wrong message, sentence gives two voices, not three. Any other phrase in between
    // lifts the rule, and accessibility mode turns it off.
    if (!(setup && setup->IsAccessibilityMode())) {
        if (const auto wrongs = _quizPhrasesDictionary.find(Ref<VoicedPhrase>(phrase));
            wrongs != _quizPhrasesDictionary.end() && _lastPlayedPhrase) {
            const bool afterFeedback = VoicedPhrase::Equals(_lastPlayedPhrase, phrase) ||
                                       std::ranges::any_of(wrongs->second, [&](const auto& wrong) {
                                           return VoicedPhrase::Equals(wrong, _lastPlayedPhrase);
                                       });
            if (afterFeedback) {
                return false;
            }
        }
    }
    if (_audioManager->GetPlayingVoice()) {
        // An instruction interrupted within its first half second has hardly been heard, so it is
        // stored to be spoken again after the conversation. One that began two seconds ago is
        // simply cut. At this point _lastPlayedPhrase is still the voice being stopped.
        if (_currentPlayingVoiceType == VoiceType::Instruction && voiceType == VoiceType::Conversation &&
            _audioManager->GetJustStartedPlaying()) {
            _storedInstructionPhrase = _lastPlayedPhrase;
        }
        _audioManager->StopVoice();
    }
    if (phrase->IsEmpty()) {
        return false;
    }
    // Remembers whether this call added the callback, so that a declined play does not remove one
    // that was already waiting through SubscribeToOnFinishPlaying or an earlier play.
    const bool isNewCallback =
        onFinishPlaying && std::ranges::find(_onFinishPlayingActions, onFinishPlaying) == _onFinishPlayingActions.end();
    if (isNewCallback) {
        _onFinishPlayingActions.push_back(onFinishPlaying);
    }
    if (!_audioManager->Play(*phrase, {this, &VoiceManager::OnFinishPlaying})) {
        // Declined: the caller would otherwise hear of the end of some later, unrelated voice.
        if (isNewCallback) {
            std::erase(_onFinishPlayingActions, onFinishPlaying);
        }
        return false;
    }
    // Updated after success only, so a refused phrase does not count as the last one for the
    // repeat and quiz rules above.
    _lastPlayedPhrase = phrase;
    _currentPlayingVoiceType = voiceType;
    ++_voicesStarted;
    return true;
}

void VoiceManager::OnActionCompleted(const ViewModels::ActionEventArgs& args) {
    if (_deferredPlays.empty()) {
        return;
    }
    // Due plays are moved out before any of them runs, because Play may add to _deferredPlays
    // while the list would still be walked. An entry whose action no longer exists is due too,
    // since its completion could not be reported any more.
    std::vector<DeferredPlay> due;
    std::erase_if(_deferredPlays, [&](DeferredPlay& play) {
        if (!play.Action || play.Action == &args.Action) {
            due.push_back(std::move(play));
            return true;
        }
        return false;
    });
    for (const DeferredPlay& play : due) {
        Play(play.Phrase, play.VoiceType, play.OnFinishPlaying);
    }
}

// Callbacks serve once: whoever wants to hear of the next end as well has to subscribe again.
void VoiceManager::OnFinishPlaying() {
    // Taken first: a callback may start the next voice, whose callbacks must survive for its own end.
    const std::vector<Callback> callbacks = std::exchange(_onFinishPlayingActions, {});
    for (const Callback& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

// Processes a new task before looking at stored instructions, so a fresh instruction gets its
// chance first.
void VoiceManager::Update(double deltaTime) {
    if (!_taskProcessed) {
        ProcessTask();
    }
    if (_firstPhraseTimerEnabled) {
        _firstPhraseTimer += deltaTime;
        // Must be strictly greater, to match the "<=" in GetWaitForFirstPhraseToBeCached: stopping
        // the clock exactly at the limit would leave that wait true for good.
        if (_firstPhraseTimer > FirstPhraseTimerSeconds) {
            _firstPhraseTimerEnabled = false;
        }
    }
    const bool isPopupOpen = IsAnyFullScreenPopupOpen();
    _noPopupsTimer = isPopupOpen ? 0 : _noPopupsTimer + deltaTime;
    _audioManager->ResetCurrentAudioSourceIfNotPlaying();
    // Leaves a short gap after a popup. With steps of 0.1 the timer reads 0.1, 0.2, 0.3 after it
    // closes, and the third step speaks.
    if (!_audioManager->GetPlayingVoice() && _storedInstructionPhrase && _noPopupsTimer > 0.2 && !isPopupOpen) {
        // Emptied before the call, because Play may fill the store again and that phrase must
        // survive.
        const Ref<VoicedPhrase> stored = std::exchange(_storedInstructionPhrase, nullptr);
        Play(stored, VoiceType::Instruction, {});
    }
}

// Conversations, messages and read-out texts

bool VoiceManager::ConversationStarted(Conversation& conversation, const std::string& guiDialogueId, bool isMuted,
                                       const Callback& onFinishPlaying) {
    if (!Enabled || std::ranges::find(ConversationGUIDialogueIdsToPlayVoiceOvers, guiDialogueId) ==
                        ConversationGUIDialogueIdsToPlayVoiceOvers.end()) {
        return false;
    }
    if (isMuted) {
        Log("Conversation started as muted: " + conversation.GetSentence());
        return false;
    }
    // Muted conversations and dialogues outside the list have returned already, so they do not use
    // up the one time. Conversations are compared by identity, and entries of those that no longer
    // exist are cleared out first.
    if (conversation.GetVoiceOnce()) {
        std::erase_if(_playedVoiceOnceConversations, [](const auto& played) { return !played; });
        if (std::ranges::any_of(_playedVoiceOnceConversations,
                                [&](const auto& played) { return played == &conversation; })) {
            return false;
        }
        _playedVoiceOnceConversations.emplace_back(conversation);
    }
    // Lets ConversationEnded recognize the owner of the voice: when dialogue A ends after a
    // conversation has started in dialogue B, B goes on speaking.
    _currentConversationGUIDialogueId = guiDialogueId;
    return Play(PhraseForConversation(conversation), VoiceType::Conversation, onFinishPlaying);
}

void VoiceManager::ConversationEnded(const std::string& target) {
    if (Enabled && _currentPlayingVoiceType == VoiceType::Conversation && target == _currentConversationGUIDialogueId) {
        _audioManager->StopVoice();
    }
}

void VoiceManager::IsVoiceEnabledChanged() {
    if (Enabled) {
        _audioManager->UpdateVolume();
    }
}

// Builds the phrase directly instead of through CreateVoicedPhrase, so a text with nothing
// readable gives an empty phrase rather than null, and Play then stops the current voice.
void VoiceManager::MessageShown(const std::string& text, const std::string& voiceId, const Callback& onFinishPlaying) {
    if (!Enabled) {
        return;
    }
    Play(Make<VoicedPhrase>(MakeTextReadable(text), *VoiceForVoiceId(voiceId)), VoiceType::Conversation,
         onFinishPlaying);
}

void VoiceManager::RepeatPhrase(const std::string& phrase, const std::string& voiceId) {
    MessageShown(phrase, voiceId.empty() ? DefaultVoiceId : voiceId, {});
}

// Counts as a conversation, so the instruction of a task that changes meanwhile waits for its end
// instead of cutting it off.
bool VoiceManager::ReadOutText(const std::string& text, const std::string& voiceId, const Callback& onFinishPlaying) {
    if (!Enabled) {
        return false;
    }
    // The read-out text that asks is running itself: its own phrase must not wait for its end.
    return Play(Make<VoicedPhrase>(MakeTextReadable(text), *VoiceForVoiceId(voiceId)), VoiceType::Conversation,
                onFinishPlaying, true);
}

// Shares the list with the callbacks of Play, so it fires at the next end of a voice, whichever
// that is. A callback already in the list is not added twice.
void VoiceManager::SubscribeToOnFinishPlaying(const Callback& onFinishPlaying) {
    if (onFinishPlaying &&
        std::ranges::find(_onFinishPlayingActions, onFinishPlaying) == _onFinishPlayingActions.end()) {
        _onFinishPlayingActions.push_back(onFinishPlaying);
    }
}

// The engine's manager

Ref<Interfaces::IVoiceManager> VoiceManagerFactory::CreateVoiceManager(Zarar::Interfaces::IEngine& engine) {
    Ref<Interfaces::IVoiceAudioManager> audioManager;
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        audioManager = Make<HAL::VoiceAudioManager>(engine);
    } else {
        audioManager = Make<HAL::VoiceAudioManagerStub>();
    }
    const auto model = engine.GetModel();
    const Ref<Model::VoiceManagerDataModel> settings = model && model->VoiceManagerData
                                                           ? Ref<Model::VoiceManagerDataModel>(model->VoiceManagerData)
                                                           : Make<Model::VoiceManagerDataModel>();
    const auto processor = Make<RequestProcessor>();
    const auto mapper = Make<VoiceMapper>(*settings);
    std::string cacheFolder(CacheFolder);
    if (const auto loader = engine.GetLoaderHelper()) {
        cacheFolder = loader->GenerateRootPath(CacheFolder);
    }
    // The downloader and the manager get the same audio manager: clips that the one delivers are
    // those that the other plays.
    const auto downloader =
        Make<CachedVoiceDownloader>(engine.GetSetup(), audioManager, *processor, *engine.GetLoadController(),
                                    cacheFolder, engine.GetLoaderHelper());
    return Make<VoiceManager>(engine, *audioManager, *mapper, *downloader, *settings);
}

} // namespace Zemra::Zarar::Core::VoiceOvers
