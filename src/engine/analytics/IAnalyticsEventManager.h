/*
 * Lets the rest of the program report events without knowing how they are numbered, filtered or
 * sent. A caller takes one of the four groups from IAnalyticsEventManager and calls the signal
 * that fits. The signals return nothing, so a caller is not told whether the level setting held an
 * event back.
 */
#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels {
class ConversationOption;
class Engine;
namespace GUI::Dialogue {
class MultipleChoiceQuiz;
}
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Interfaces {

// System details and frame rates are gathered by the signal itself; the caller passes nothing.
class IPlatformEvent {
public:
    virtual ~IPlatformEvent() = default;

    virtual void SendSystemInfo() = 0;
    virtual void SendPerformanceStatus() = 0;
    virtual void SendPauseSignal() = 0;
    virtual void SendResumeSignal() = 0;
};

// Tells where the user is now, by ids that may be absent or by the focused element.
class ISimStateEvent {
public:
    virtual ~ISimStateEvent() = default;

    /// Sends nothing without a scene.
    virtual void SendSceneUiFocusSignal(Ptr<ViewModels::Scene> currentScene,
                                        Ptr<ViewModels::Element> focusedElement) = 0;
    // An empty id stands for the tablet itself, with no page open.
    virtual void SendKivtabUiFocusSignal(const std::string& pageId) = 0;
    virtual void SendMediaUiFocusSignal() = 0;
    virtual void SendTaskStateSignal(const std::optional<std::string>& missionId,
                                     const std::optional<std::string>& taskId) = 0;
    virtual void SendMissionStateSignal(const std::optional<std::string>& missionId) = 0;
    virtual void SendQuizBlockStateSignal(const std::optional<std::string>& quizBlockId) = 0;
    // The block comes before the quiz. Both have the same type, so swapped arguments would still
    // compile.
    virtual void SendQuizStateSignal(const std::optional<std::string>& quizBlockId,
                                     const std::optional<std::string>& quizId) = 0;
};

class ISimEvent {
public:
    virtual ~ISimEvent() = default;

    virtual void SendEngineInfo(ViewModels::Engine& engine) = 0;
    virtual void SendMissionReset() = 0;
    // The counts are read during the call, so reset the counter only afterwards.
    virtual void SendTaskSummary(ViewModels::Task& task, IClickCounter& clickCounter) = 0;
    virtual void SendConversationOption(ViewModels::ConversationOption& option) = 0;
    // `score` belongs to this answer; the total is added from the engine.
    virtual void SendQuizAnswer(ViewModels::ConversationOption& option,
                                ViewModels::GUI::Dialogue::MultipleChoiceQuiz& quiz, int score) = 0;
};

class IDeveloperEvent {
public:
    virtual ~IDeveloperEvent() = default;

    virtual void SendLastActivatedCheatCode(const std::string& cheatCode, const std::string& cheatState) = 0;
};

/// The four groups of events through which a run is reported to the server.
class IAnalyticsEventManager {
public:
    virtual ~IAnalyticsEventManager() = default;

    // AnalyticsEventManager makes its groups in Init, so ask for them only after that.
    virtual Ptr<IPlatformEvent> GetPlatform() const = 0;
    virtual Ptr<ISimStateEvent> GetSimState() const = 0;
    virtual Ptr<ISimEvent> GetSimEvent() const = 0;
    virtual Ptr<IDeveloperEvent> GetDevEvent() const = 0;
};

} // namespace Zemra::Zarar::Interfaces
