/*
 * Speaks a script's text through the screen reader or a chosen voice, and holds up the action list
 * until it has been spoken. An invocation or a resume begins with WaitForInstructions, which
 * resets the reading and may subscribe to the end of the task's instructions. Play then asks for
 * audio, and InternalUpdate repeats this until there is some or the waiting time is over. Every
 * ending goes through Finish, as more than one of them can arrive for the same reading.
 */
#include "viewmodels/actions/media/ReadOutText.h"

#include "engine/IEngine.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/actions/MediaActionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/progression/quests/Task.h"

namespace Zemra::Zarar::Interfaces {
namespace {

struct CurrentScreenReader {
    Weak<IScreenReader> Instance;
};

} // namespace

Ptr<IScreenReader> IScreenReader::GetInstance() {
    return Global<CurrentScreenReader>().Instance;
}

void IScreenReader::SetInstance(Ptr<IScreenReader> instance) {
    Global<CurrentScreenReader>().Instance = instance;
}

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> ReadOutText::TextProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
const Property<std::string> ReadOutText::VoiceIdProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::Internal}};

void ReadOutText::Describe(TypeBuilder<ReadOutText>& type) {
    type.Property("Text", TextProperty).Property("VoiceId", VoiceIdProperty);
}

Ref<ReadOutText> ReadOutText::Create(Ptr<IViewModel> parent) {
    return Make<ReadOutText>(*Make<Model::Actions::ReadOutTextModel>(), parent);
}

void ReadOutText::Init(Model::Actions::ReadOutTextModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Play tells the two speakers apart by this id. Left empty, it would differ from
    // ScreenReaderVoiceId and send the text to the voice manager with no voice named.
    if (Text::IsNullOrEmpty(model.VoiceId)) {
        SetVoiceId(std::string(ScreenReaderVoiceId));
    }
    GetEngineRoot()->GetReadOutTexts().emplace_back(this);
}

void ReadOutText::DoInvoke() {
    const bool isWaitingForInstructions = WaitForInstructions();
    Super::DoInvoke();
    // Without accessibility mode the action ends at once. While instructions are awaited nothing
    // is played here: OnInstructionsSpoken or InternalUpdate starts the reading later.
    if (!GetEngineRoot()->GetSetup()->IsAccessibilityMode()) {
        Finish();
    } else if (!isWaitingForInstructions) {
        Play();
    }
}

// A lab saved while it read the text out reads it again from its start once resumed, at its first step, and its list
// goes on only once it has been said: a learner who follows the lab by ear hears the whole of what it was saying.
bool ReadOutText::TryResume() {
    // The result is not needed, since InternalUpdate checks the same flag and calls Play once
    // there is nothing to wait for.
    WaitForInstructions();
    return true;
}

bool ReadOutText::WaitForInstructions() {
    _secondsWithoutAudio = 0;
    // Still true after an earlier reading. Without this reset a second run would neither play, as
    // Play returns early, nor time out, and so would not end.
    _hasAudio = false;
    _isWaitingForInstructions = GetEngineRoot()->GetSetup()->IsAccessibilityMode() && FollowsSpokenInstructions();
    if (_isWaitingForInstructions) {
        GetEngineRoot()->GetVoiceManager()->SubscribeToOnFinishPlaying({this, &ReadOutText::OnInstructionsSpoken});
    }
    return _isWaitingForInstructions;
}

void ReadOutText::InternalUpdate(double deltaTime) {
    // Checked at each update, so that a reading also ends when the mode is switched off halfway.
    if (!GetEngineRoot()->GetSetup()->IsAccessibilityMode()) {
        Finish();
        return;
    }
    if (_isWaitingForInstructions) {
        // Instructions that were never spoken have no end to be told of.
        if (GetEngineRoot()->GetVoiceManager()->AreInstructionsPending()) {
            // Returns before the time is added, so waiting for instructions does not use up the
            // seconds allowed for audio.
            return;
        }
        _isWaitingForInstructions = false;
    }
    // Asks again at each update until audio is obtained; from then on the call returns at once.
    Play();
    _secondsWithoutAudio += deltaTime;
    // With updates of 0.5 seconds and no audio, the 30th brings the sum to 15 and the script goes
    // on. Once there is audio its length does not matter, and the end comes from the callback.
    if (!_hasAudio && _secondsWithoutAudio >= SecondsToWaitForAudio) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("ReadOutText got no audio for '{0}', and goes on without it.", GetText()));
        Finish();
    }
}

bool ReadOutText::FollowsSpokenInstructions() const {
    const Ptr<Task> task = GetParent<Task>();
    if (!task || !task->GetStartActions()) {
        return false;
    }
    // Climbs through all enclosing lists, because the text may be nested. For a list inside the
    // task's start actions, the first pass sees the inner list and the second finds the match. A
    // text in another list of the task runs out of parents and does not wait.
    for (auto list = GetParent<CompositeAction>(); list; list = list->GetParent<CompositeAction>()) {
        if (list == task->GetStartActions()) {
            return GetEngineRoot()->GetVoiceManager()->ShouldVoiceInstructionsForTask(task);
        }
    }
    return false;
}

void ReadOutText::OnInstructionsSpoken() {
    _isWaitingForInstructions = false;
    // Does nothing if InternalUpdate has already started the reading or the action has ended, as
    // Play checks for both.
    Play();
}

void ReadOutText::Play() {
    if (_hasAudio || !IsRunning()) {
        return;
    }
    const Callback onSpoken{this, &ReadOutText::Finish};
    if (GetVoiceId() != ScreenReaderVoiceId) {
        _hasAudio = GetEngineRoot()->GetVoiceManager()->ReadOutText(GetText(), GetVoiceId(), onSpoken);
    } else if (const auto screenReader = Interfaces::IScreenReader::GetInstance()) {
        _hasAudio = screenReader->PlayReadOutText(*this, onSpoken);
    }
}

void ReadOutText::Finish() {
    // The end of the audio, the timeout and the loss of accessibility mode may follow one another;
    // the first completes the action and the rest are ignored.
    if (IsRunning()) {
        Complete();
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
