/*
 * Serves as both the voice manager and the factory that hands it out, so the engine gets the very
 * object that the test holds.
 */
#pragma once

#include "core/IoCContainer.h"
#include "engine/services/IdleServices.h"
#include "engine/services/ServiceFactories.h"

namespace Testing {

/// A voice that speaks every line until the test says that it has ended.
class ScriptedVoice : public Zemra::Zarar::Core::SilentVoiceManager,
                      public Zemra::Zarar::Interfaces::IVoiceManagerFactory {
    PLAIN_OBJECT(ScriptedVoice, Zemra::Zarar::Core::SilentVoiceManager)

public:
    Ref<IVoiceManager> CreateVoiceManager(Zemra::Zarar::IEngine&) override { return this; }
    bool IsEnabled() const override { return true; }
    bool ConversationStarted(Zemra::Zarar::ViewModels::GUI::Dialogue::Conversation&, const std::string&, bool,
                             const Callback& onFinishPlaying) override {
        _onFinishPlaying = onFinishPlaying;
        return true;
    }

    void Finish() {
        // The callback is taken out before it runs, so one that starts the next line can store its
        // own without losing it, and a second `Finish` in a row does nothing.
        if (const Callback onFinishPlaying = std::exchange(_onFinishPlaying, nullptr)) {
            onFinishPlaying();
        }
    }

private:
    Callback _onFinishPlaying;
};

} // namespace Testing
