#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::Model::Actions {
class ReadOutTextModel;
}

namespace Zemra::Zarar::Interfaces {

/// The voice of accessibility mode.
class IScreenReader {
public:
    virtual ~IScreenReader() = default;

    /// Held weakly; there is none outside accessibility mode.
    static Ptr<IScreenReader> GetInstance();
    static void SetInstance(Ptr<IScreenReader> instance);

    /// False while there is no audio for the text.
    virtual bool PlayReadOutText(ViewModels::Actions::ReadOutText& readOutText, const Callback& onFinish) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels::Actions {

/// Speaks a text in accessibility mode, and completes when it has been spoken. Among a task's start actions it
/// lets the instructions be spoken first.
class ReadOutText : public AsyncAction {
    OBJECT(ReadOutText, AsyncAction)

public:
    static constexpr std::string_view ScreenReaderVoiceId = "1F1";
    /// After so long without audio the script goes on.
    static constexpr double SecondsToWaitForAudio = 15;

    static const Property<std::string> TextProperty;
    static const Property<std::string> VoiceIdProperty;

    static Ref<ReadOutText> Create(Ptr<IViewModel> parent);
    void Init(Model::Actions::ReadOutTextModel& model, Ptr<IViewModel> parent);

    std::string GetText() const { return Get(TextProperty); }
    void SetText(const std::string& value) { Set(TextProperty, value); }
    std::string GetVoiceId() const { return Get(VoiceIdProperty); }
    void SetVoiceId(const std::string& value) { Set(VoiceIdProperty, value); }

protected:
    bool TryResume() override;
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;

private:
    bool FollowsSpokenInstructions() const;
    void OnInstructionsSpoken();
    /// Begins a reading; tells whether it waits for the task's instructions to be spoken first.
    bool WaitForInstructions();
    void Play();
    void Finish();

    double _secondsWithoutAudio = 0;
    bool _hasAudio = false;
    bool _isWaitingForInstructions = false;
};

} // namespace Zemra::Zarar::ViewModels::Actions
