/*
 * Stands in for two services with objects that do nothing, so that an engine can call them without
 * a test for their absence. The recorder declares no overrides and rests on what its interface
 * supplies. The voice manager answers each question with false, zero, empty or null, and drops
 * each request together with its callback.
 */
#pragma once

#include "engine/services/IPlayHistoryRecorder.h"
#include "engine/services/IVoiceManager.h"

// What an engine uses in a program that brings no play history or no voice-overs.
namespace Zemra::Zarar::Core {

/// Forgets every report.
class IdleRecorder : public Object, public Interfaces::IPlayHistoryRecorder {
    PLAIN_OBJECT(IdleRecorder, Object)
};

/// Behaves as the voice manager of a simulation whose voice-overs are switched off.
class SilentVoiceManager : public Object, public VoiceOvers::Interfaces::IVoiceManager {
    PLAIN_OBJECT(SilentVoiceManager, Object)

public:
    std::string GetDefaultVoiceId() const override { return {}; }
    bool IsEnabled() const override { return false; }
    bool IsFirstConversationCached() const override { return false; }
    bool GetWaitForFirstPhraseToBeCached() const override { return false; }
    bool IsTtsServerAvailable() const override { return false; }
    bool GetPlayingVoice() const override { return false; }
    uint64_t GetVoicesStarted() const override { return 0; }
    // The result is a reference, so the list has to live as long as the manager; nothing here adds
    // to it, and it stays empty.
    const std::vector<Ref<ViewModels::Voice>>& GetVoices() const override { return _voices; }
    // Null although the manager itself exists, so a caller has to test this pointer too.
    Ptr<VoiceOvers::Interfaces::IVoiceMapper> GetVoiceMapper() const override { return nullptr; }
    Ptr<VoiceOvers::VoicedPhrase> GetLastPlayedPhrase() const override { return nullptr; }

    void InitializeVoices(Model::VoiceManagerDataModel&) override {}
    void RefreshVoices(Model::VoiceManagerDataModel&) override {}
    void CacheFirstVoiceablePhrase() override {}
    void CacheAllVoicablePhrases() override {}
    void CacheAllFixedAccessibilityPhrases() override {}

    // The callback is neither kept nor called: a caller learns from the false alone that there is
    // no speech to wait for.
    bool ConversationStarted(ViewModels::GUI::Dialogue::Conversation&, const std::string&, bool,
                             const Callback&) override {
        return false;
    }
    void ConversationEnded(const std::string&) override {}
    void IsVoiceEnabledChanged() override {}
    // Gives no result and drops the callback, so a step that hangs on the callback alone does not
    // come.
    void MessageShown(const std::string&, const std::string&, const Callback&) override {}
    bool ShouldVoiceInstructionsForTask(Ptr<ViewModels::Task>) override { return false; }
    bool AreInstructionsPending() const override { return false; }
    void Update(double) override {}
    void RepeatPhrase(const std::string&, const std::string&) override {}
    bool ReadOutText(const std::string&, const std::string&, const Callback&) override { return false; }
    void SubscribeToOnFinishPlaying(const Callback&) override {}

private:
    std::vector<Ref<ViewModels::Voice>> _voices;
};

} // namespace Zemra::Zarar::Core
