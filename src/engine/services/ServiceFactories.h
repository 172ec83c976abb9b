#pragma once

#include "engine/Forward.h"
#include "engine/services/IPlayHistoryReplayer.h"

namespace Kit {
class XmlDocument;
}

// The services that higher layers bring to an engine. Each factory is an instance in the type registry,
// `registry.RegisterInstanceFor<IVoiceManagerFactory>().To(Make<...>())`; the engine runs without any of them.
namespace Zemra::Zarar::Interfaces {

/// Makes the recording and replaying services. The engine is still being constructed when it asks.
class IPlayHistoryFactory {
public:
    virtual ~IPlayHistoryFactory() = default;

    virtual Ref<IPlayHistoryRecorder> CreateRecorder(IEngine& engine) = 0;
    /// Asked in record mode, once the engine has its recorder.
    virtual Ref<Core::PlayHistory::ActionBased::IRecording> StartRecording(IEngine& engine) = 0;
    /// Asked in replay mode. The engine starts an action-based replayer at once, and a legacy one with the player.
    virtual Ref<IPlayHistoryReplayer> CreateReplayer(IEngine& engine, bool isLegacy) = 0;
    virtual Ref<IPlayHistorySaver> CreateSaver(IEngine& engine,
                                               Ptr<Core::PlayHistory::ActionBased::IRecording> recording) = 0;
};

class IVoiceManagerFactory {
public:
    virtual ~IVoiceManagerFactory() = default;

    virtual Ref<Core::VoiceOvers::Interfaces::IVoiceManager> CreateVoiceManager(IEngine& engine) = 0;
};

/// Makes and destroys the keyboard navigation and the screen reader.
class IAccessibilitySwitch {
public:
    virtual ~IAccessibilitySwitch() = default;

    virtual void Enable(IEngine& engine) = 0;
    virtual void Disable() = 0;
    /// Whether the player takes the keyboard from the page that shows it.
    virtual void SetWebGLKeyboard(bool captureAllInput) = 0;
};

/// Keeps the comments of a document for the authoring tool, which writes them back when it saves.
class ICommentMover {
public:
    virtual ~ICommentMover() = default;

    virtual void MoveCommentsIntoAttributes(XmlDocument& document) = 0;
};

} // namespace Zemra::Zarar::Interfaces
