/*
 * Declares the events that can be reported and the numbers that identify them. A signal of a group
 * picks one of its Kind constants and goes through Send to the manager, where the group's value
 * becomes the category and the member's code the type. Codes repeat between groups, as 300 does in
 * three of them, so a type means something only together with its category. A group has to be
 * given its manager through Init before it can send.
 */
#pragma once

#include "engine/analytics/IAnalyticsEventManager.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Core {
class AnalyticsEventManager;
}

/// The vocabulary in which a run is reported: four groups, each with its numbered members.
namespace Zemra::Zarar::Helpers::Analytics {

using Model::Enums::AnalyticsLevel;

/// A group of events, or a member of one. Only a member has a level.
class AnalyticsEvent : public Object {
    PLAIN_OBJECT(AnalyticsEvent, Object)

public:
    // Throws a PlatformException if there is a parent but the level is None.
    void Init(int value, Ptr<AnalyticsEvent> parent, AnalyticsLevel level);

    int GetValue() const { return _value; }
    AnalyticsLevel GetLevel() const { return _level; }
    Ptr<AnalyticsEvent> GetParent() const { return _parent; }
    const std::vector<Ref<AnalyticsEvent>>& GetChildren() const { return _children; }

    // Makes a member that stays in this event's list, unlike those that AnalyticsGroup::Send makes
    // for a single call.
    AnalyticsEvent& AddChild(int value, AnalyticsLevel level);

private:
    int _value = 0;
    AnalyticsLevel _level = AnalyticsLevel::None;
    // Weak because a parent owns the children in its list; a strong reference back would keep both
    // alive.
    Weak<AnalyticsEvent> _parent;
    std::vector<Ref<AnalyticsEvent>> _children;
};

/// A group that sends its members through the manager that owns it.
class AnalyticsGroup : public AnalyticsEvent {
    PLAIN_OBJECT(AnalyticsGroup, AnalyticsEvent)

public:
    // The code and the level of a member, kept together so that a signal cannot send one without
    // the other.
    struct Kind {
        int Code;
        AnalyticsLevel Level;
    };

    /// Each value travels as a JSON text, or as null.
    using Data = std::initializer_list<std::pair<std::string_view, Kit::Value>>;

    // Sets the group up with no parent and level None; `value` is the category of all it sends.
    void Init(Core::AnalyticsEventManager& manager, int value);

protected:
    // The data is an initializer list, whose elements live only until the end of the calling
    // expression, so it must be used up within the call and not stored.
    void Send(Kind member, Data data = {});
    IEngine& GetEngine() const;

private:
    // Weak because the manager holds its groups by strong references, which would otherwise form a
    // cycle.
    Weak<Core::AnalyticsEventManager> _manager;
};

// The program and its machine, under category 100. Pause and resume carry no data and have the
// level Minimum, while the frame rates are Verbose.
class PlatformEvent : public AnalyticsGroup, public Interfaces::IPlatformEvent {
    PLAIN_OBJECT(PlatformEvent, AnalyticsGroup)

public:
    void Init(Core::AnalyticsEventManager& manager) { Super::Init(manager, 100); }

    void SendSystemInfo() override;
    void SendPerformanceStatus() override;
    void SendPauseSignal() override { Send(Pause); }
    void SendResumeSignal() override { Send(Running); }

private:
    // Equal to the group's own number without a clash: one is sent as the type, the other as the
    // category.
    static constexpr Kind Info{100, AnalyticsLevel::Normal};
    static constexpr Kind PerfStats{150, AnalyticsLevel::Verbose};
    static constexpr Kind Pause{400, AnalyticsLevel::Minimum};
    static constexpr Kind Running{450, AnalyticsLevel::Minimum};
};

// Where the user is in the run, under category 400: the current mission, task, quiz block or quiz,
// and what has the focus.
class SimStateEvent : public AnalyticsGroup, public Interfaces::ISimStateEvent {
    PLAIN_OBJECT(SimStateEvent, AnalyticsGroup)

public:
    using Id = std::optional<std::string>;

    void Init(Core::AnalyticsEventManager& manager) { Super::Init(manager, 400); }

    void SendSceneUiFocusSignal(Ptr<ViewModels::Scene> currentScene, Ptr<ViewModels::Element> focusedElement) override;
    void SendKivtabUiFocusSignal(const std::string& pageId) override;
    void SendMediaUiFocusSignal() override;
    void SendTaskStateSignal(const Id& missionId, const Id& taskId) override;
    void SendMissionStateSignal(const Id& missionId) override;
    void SendQuizBlockStateSignal(const Id& quizBlockId) override;
    void SendQuizStateSignal(const Id& quizBlockId, const Id& quizId) override;

private:
    // The server keeps 500 for conversations.
    static constexpr Kind Mission{300, AnalyticsLevel::Minimum};
    static constexpr Kind Task{400, AnalyticsLevel::Minimum};
    static constexpr Kind QuizBlock{600, AnalyticsLevel::Minimum};
    static constexpr Kind Quiz{650, AnalyticsLevel::Minimum};
    // Shared by three signals, which differ in how the reported path begins: "Scene/", "Tablet" or
    // "Media".
    static constexpr Kind UIFocus{700, AnalyticsLevel::Normal};
};

// What happens in the run, under category 500: summaries, choices and answers, as opposed to the
// current position that SimStateEvent reports.
class SimEvent : public AnalyticsGroup, public Interfaces::ISimEvent {
    PLAIN_OBJECT(SimEvent, AnalyticsGroup)

public:
    void Init(Core::AnalyticsEventManager& manager) { Super::Init(manager, 500); }

    void SendEngineInfo(ViewModels::Engine& engine) override;
    void SendMissionReset() override { Send(MissionReset); }
    void SendTaskSummary(ViewModels::Task& task, Interfaces::IClickCounter& clickCounter) override;
    void SendConversationOption(ViewModels::ConversationOption& option) override;
    void SendQuizAnswer(ViewModels::ConversationOption& option, ViewModels::GUI::Dialogue::MultipleChoiceQuiz& quiz,
                        int score) override;

private:
    static constexpr Kind Info{100, AnalyticsLevel::Verbose};
    static constexpr Kind MissionReset{300, AnalyticsLevel::Minimum};
    static constexpr Kind TaskSummary{450, AnalyticsLevel::Normal};
    static constexpr Kind ConversationOption{550, AnalyticsLevel::Verbose};
    static constexpr Kind QuizAnswer{650, AnalyticsLevel::Minimum};
};

// Cheat codes, under category 800. The state is passed on as the text the caller gives.
class DeveloperEvent : public AnalyticsGroup, public Interfaces::IDeveloperEvent {
    PLAIN_OBJECT(DeveloperEvent, AnalyticsGroup)

public:
    void Init(Core::AnalyticsEventManager& manager) { Super::Init(manager, 800); }

    void SendLastActivatedCheatCode(const std::string& cheatCode, const std::string& cheatState) override;

private:
    static constexpr Kind Cheat{300, AnalyticsLevel::Normal};
};

} // namespace Zemra::Zarar::Helpers::Analytics
