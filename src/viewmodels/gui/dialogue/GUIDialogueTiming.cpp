/*
 * Paces the dialogue by three separate clocks: the end of the voice, the answer countdown and the
 * fade-out that is left to the view. Starting a voice can arm a callback; when the voice ends, the
 * dialogue moves on after a short pause, or once a raised tablet is lowered. _continuesAfterVoice
 * decides whether that callback still counts, while _isCountingDown keeps a second countdown from
 * starting beside the first.
 */
#include "engine/IEngine.h"
#include "engine/services/IVoiceManager.h"
#include "kit/text/Text.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::GUI {

// What the dialogue does by itself: it speaks, goes on after speaking, and counts down.

namespace {

constexpr float PauseAfterVoice = 0.6f;
constexpr float ReadingSecondsPerCharacter = 0.06f;
constexpr float ShortestReadingTime = 2;

} // namespace

void GUIDialogue::StartVoiceOver(Dialogue::Conversation& conversation, bool isMuted) {
    // Armed before the voice starts, so that even a callback during the call below counts. The
    // refresh afterwards leaves this voice armed, because OnFinishPlaying tests
    // _continuesAfterVoice and not the refreshed flag.
    const Callback onFinishPlaying = ArmAutoContinue();
    _hasAudioClip =
        GetEngineRoot()->GetVoiceManager()->ConversationStarted(conversation, GetId(), isMuted, onFinishPlaying);
    if (onFinishPlaying) {
        RefreshAutoContinue();
    }
}

void GUIDialogue::StopVoiceOver() {
    GetEngineRoot()->GetVoiceManager()->ConversationEnded(GetId());
}

void GUIDialogue::ShowQuizMessage(const std::string& sentence, const std::string& nextConversationId,
                                  const std::string& voiceId) {
    // Emptied first, so that the same message twice in a row is still a change.
    SetSentence("");
    _options->Clear();
    SetSentence(sentence);
    SetNextButton(true);
    // Needs a current conversation, so a message can be shown only after one.
    ClearExplorable(_currentConversation->GetId());
    SetNextConvId(nextConversationId);
    SetConversationAtlas("");
    SetConversationImage("");
    GetEngineRoot()->GetVoiceManager()->MessageShown(sentence, voiceId, ArmAutoContinue());
}

void GUIDialogue::RefreshAutoContinue() {
    const Ptr<IEngine> engine = GetEngineRoot();
    const Ptr<ISetup> setup = engine->GetSetup();
    const Ptr<Player> player = engine->GetPlayer();
    const bool isHandsFree =
        setup->IsOVRMode() || (player && player->IsFreeLook() && engine->GetVoiceManager()->IsEnabled());
    const bool hasPlayHistory = setup->IsPlayHistoryRecordMode() || setup->IsPlayHistoryReplayMode();
    // A question has to wait for its answer, hence no options may be listed. A run that is
    // recorded or replayed does not move on by itself either.
    _isConversationAutoContinue =
        isHandsFree && _options->IsEmpty() && GetParent<GUIScreen>() && GetAllowAutoContinue() && !hasPlayHistory;
}

Callback GUIDialogue::ArmAutoContinue() {
    if (!_isConversationAutoContinue) {
        return nullptr;
    }
    _continuesAfterVoice = true;
    return {this, &GUIDialogue::OnFinishPlaying};
}

void GUIDialogue::CancelAutoContinue() {
    RemoveIsKivtabEnlargedChangedHandler();
    _continuesAfterVoice = false;
    GetEngineRoot()->StopCoroutine(std::exchange(_waitAfterVoice, {}));
}

void GUIDialogue::OnFinishPlaying() {
    if (!_continuesAfterVoice || !GetEngineRoot()->GetAudioCenter()->IsVoiceEnabled()) {
        return;
    }
    if (Ptr<Hand> hand; IsChildOfKivtabAndKivtabIsEnlarged(hand)) {
        RemoveIsKivtabEnlargedChangedHandler();
        _watchedHand = hand;
        hand->AddHandler(Hand::IsKivtabEnlargedProperty, {this, &GUIDialogue::IsKivtabEnlargedChangedHandler});
    } else {
        // A second voice end within the pause restarts it; two waiting routines would move on
        // twice.
        GetEngineRoot()->StopCoroutine(std::exchange(_waitAfterVoice, WaitAfterVoice()));
        GetEngineRoot()->StartCoroutine(_waitAfterVoice);
    }
}

Routine GUIDialogue::WaitAfterVoice() {
    co_yield WaitForSeconds{PauseAfterVoice};
    // Emptied before moving on, so that a CancelAutoContinue during NextConversation does not stop
    // the routine that is running it.
    _waitAfterVoice = {};
    NextConversation();
}

// The hand can be set although the result is false, namely when it holds a tablet that is not
// raised.
bool GUIDialogue::IsChildOfKivtabAndKivtabIsEnlarged(Ptr<Hand>& hand) const {
    const Ptr<Hand> holder = GetParent<Hand>();
    hand = holder && holder->IsHoldingKivtab() ? holder : nullptr;
    return hand && hand->IsKivtabEnlarged();
}

void GUIDialogue::IsKivtabEnlargedChangedHandler(bool isEnlarged) {
    if (!isEnlarged) {
        NextConversation();
    }
}

void GUIDialogue::RemoveIsKivtabEnlargedChangedHandler() {
    if (const Ptr<Hand> hand = std::exchange(_watchedHand, nullptr)) {
        hand->RemoveHandler(Hand::IsKivtabEnlargedProperty, {this, &GUIDialogue::IsKivtabEnlargedChangedHandler});
    }
}

// Counted in UTF-16 units: 50 of them give 3 seconds, while 20 would give 1.2 and are raised to 2.
float GUIDialogue::CalculateDuration(std::string_view sentence) {
    return std::max(ReadingSecondsPerCharacter * static_cast<float>(Text::Utf16Length(sentence)), ShortestReadingTime);
}

void GUIDialogue::StartCountdownTimer(float duration) {
    StopCountdownTimer();
    OnStartCountdownTimer(duration);
}

void GUIDialogue::TimeLimitChangedHandler() {
    SetTimeLeft(GetTimeLimit());
    // A countdown that is running simply goes on from the new time.
    if (!_isCountingDown) {
        GetEngineRoot()->StartCoroutine(CountDown());
    }
}

Routine GUIDialogue::CountDown() {
    _isCountingDown = true;
    while (GetTimeLeft() > 0 && GetTimeLimit() > 0) {
        co_yield WaitForSeconds{1};
        // The limit may have been set to 0 during the wait, which also zeroes the time left; the
        // bound keeps it from falling to -1.
        SetTimeLeft(std::max(GetTimeLeft() - 1, 0));
    }
    // Cleared before the time-out is told, so that a new limit set in response starts a countdown
    // of its own.
    _isCountingDown = false;
    if (GetTimeLimit() < 1) {
        co_return;
    }
    if (OnTimeOut.HasHandlers()) {
        OnTimeOut();
    } else {
        NextConversation();
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
