/*
 * Gathers the details of each reported event as pairs of key and value and writes them as one JSON
 * text. Every signal ends in AnalyticsGroup::Send, which makes a short-lived event with the group
 * as its parent and passes it to the manager together with the text. The manager then decides by
 * level whether it goes out. The groups keep nothing between signals, so each call reads the
 * engine, the view models or the system anew.
 */
#include "engine/analytics/AnalyticsEvents.h"

#include "engine/analytics/AnalyticsEventManager.h"
#include "engine/managers/ClickCounter.h"
#include "engine/services/IPerformanceController.h"
#include "foundation/Exceptions.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "platform/system/Application.h"
#include "platform/system/SystemInfo.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::Helpers::Analytics {

namespace {

/// The server expects a blank after each comma and nowhere else.
std::string WriteData(AnalyticsGroup::Data data) {
    // A value that is not null becomes text first and is then written as a JSON string, so a score
    // of 3 goes out as "Score":"3", with quotes. A null value stays a bare null.
    const auto writeMember = [](const auto& member) {
        const auto& [key, value] = member;
        return WriteJson(std::string(key)) + ":" + (value.IsNull() ? "null" : WriteJson(ToText(value)));
    };
    // No pairs give an empty string rather than "{}"; the manager then leaves the data field out
    // of the record.
    return data.size() == 0 ? "" : "{" + Text::Join(", ", data, writeMember) + "}";
}

// An empty id is reported as null, not as an empty string.
Value IdOrNull(const DependencyObject& viewModel) {
    return viewModel.GetId().empty() ? Value() : Value(viewModel.GetId());
}

} // namespace

void AnalyticsEvent::Init(int value, Ptr<AnalyticsEvent> parent, AnalyticsLevel level) {
    // A member without a level would slip past the manager's level filter unnoticed, so it is
    // refused here. A group has no parent and may keep None.
    if (parent && level == AnalyticsLevel::None) {
        throw PlatformException("Analytics Event member should have severity level defined.");
    }
    _value = value;
    _parent = parent;
    _level = level;
}

AnalyticsEvent& AnalyticsEvent::AddChild(int value, AnalyticsLevel level) {
    // The child is owned by _children, and the returned reference is to the event itself, not to
    // its slot in the vector.
    return *_children.emplace_back(Make<AnalyticsEvent>(value, this, level));
}

void AnalyticsGroup::Init(Core::AnalyticsEventManager& manager, int value) {
    Super::Init(value, nullptr, AnalyticsLevel::None);
    _manager = manager;
}

void AnalyticsGroup::Send(Kind member, Data data) {
    // The event lives only for this call and is not added to the group's children. The data is
    // written before the manager compares levels, so even an event that is then dropped costs its
    // gathering and its text.
    _manager->SendToAnalyticsServerApi(*Make<AnalyticsEvent>(member.Code, this, member.Level), WriteData(data));
}

IEngine& AnalyticsGroup::GetEngine() const {
    return _manager->GetEngine();
}

void PlatformEvent::SendSystemInfo() {
    const Kelvo::SystemInfo& system = Kelvo::SystemInfo::Current();
    // The pairs are written in the order listed. The offset is that of the present moment while
    // the name is the standard one, so during summer time the two need not agree.
    Send(Info, {{"KelvoPlatform", Kelvo::Application::GetPlatform()},
                {"KelvoVersion", Kelvo::Application::GetVersion()},
                {"DeviceModel", system.DeviceModel},
                {"DeviceType", system.Type},
                {"DeviceUniqueIdentifier", system.DeviceUniqueIdentifier},
                {"GraphicsDeviceID", system.GraphicsDeviceID},
                {"GraphicsDeviceName", system.GraphicsDeviceName},
                {"GraphicsDeviceType", system.GraphicsDeviceType},
                {"GraphicsDeviceVendor", system.GraphicsDeviceVendor},
                {"GraphicsDeviceVersion", system.GraphicsDeviceVersion},
                {"GraphicsMemorySize", system.GraphicsMemorySize},
                {"GraphicsShaderLevel", system.GraphicsShaderLevel},
                {"OperatingSystem", system.OperatingSystem},
                {"ProcessorCount", system.ProcessorCount},
                {"ProcessorFrequency", system.ProcessorFrequency},
                {"ProcessorType", system.ProcessorType},
                {"SystemMemorySize", system.SystemMemorySize},
                {"TimeZoneName", Clock::Current().GetStandardZoneName()},
                {"TimeZoneOffset", DateTime::Now().GetUtcOffset().ToString()}});
}

void PlatformEvent::SendPerformanceStatus() {
    const auto controller = GetEngine().GetPerformanceController();
    // Without a controller the event is still sent, with the default frame rates.
    const auto rates = controller ? controller->GetFrameRates() : Interfaces::IPerformanceController::FrameRates();
    Send(PerfStats, {{"MinFPS", Format("{0:F2}", rates.LowestFps)},
                     {"AvgFPS", Format("{0:F2}", rates.Fps)},
                     {"MaxFPS", Format("{0:F2}", rates.HighestFps)}});
}

void SimStateEvent::SendSceneUiFocusSignal(Ptr<ViewModels::Scene> currentScene,
                                           Ptr<ViewModels::Element> focusedElement) {
    if (!currentScene) {
        return;
    }
    std::string path;
    // Climbs from the focused element to the scene, putting each focusable ancestor in front. With
    // scene "Lab" and "Knob" inside "Panel" the result is "Scene/Lab/Panel/Knob", or
    // "Scene/Lab/Knob" if the panel is not focusable. Without a focused element it is "Scene/Lab".
    // An element outside the scene is followed up to its root.
    for (auto element = focusedElement; element && element != currentScene; element = element->GetParentElement()) {
        if (element->IsFocusableAdjusted()) {
            path.insert(0, "/" + element->GetId());
        }
    }
    Send(UIFocus, {{"UIFocus", "Scene/" + currentScene->GetId() + path}});
}

void SimStateEvent::SendKivtabUiFocusSignal(const std::string& pageId) {
    // A page "MapScreen" is reported as "Tablet/Map", and no page as "Tablet".
    Send(UIFocus, {{"UIFocus", pageId.empty() ? "Tablet" : "Tablet/" + Text::Replace(pageId, "Screen", "")}});
}

void SimStateEvent::SendMediaUiFocusSignal() {
    Send(UIFocus, {{"UIFocus", "Media"}});
}

void SimStateEvent::SendTaskStateSignal(const Id& missionId, const Id& taskId) {
    Send(Task, {{"Mission", missionId}, {"Task", taskId}});
}

void SimStateEvent::SendMissionStateSignal(const Id& missionId) {
    Send(Mission, {{"Mission", missionId}});
}

void SimStateEvent::SendQuizBlockStateSignal(const Id& quizBlockId) {
    Send(QuizBlock, {{"QuizBlock", quizBlockId}});
}

void SimStateEvent::SendQuizStateSignal(const Id& quizBlockId, const Id& quizId) {
    Send(Quiz, {{"Quiz", quizId}, {"QuizBlock", quizBlockId}});
}

void SimEvent::SendEngineInfo(ViewModels::Engine& engine) {
    const ViewModels::Engine::FileMetaData& file = engine.GetMetaData();
    Send(Info, {{"EngineXMLDate", file.Date}, {"EngineXMLSize", file.Size}, {"EngineXMLEtag", file.Etag}});
}

void SimEvent::SendTaskSummary(ViewModels::Task& task, Interfaces::IClickCounter& clickCounter) {
    // The mission is taken to be two levels above the task; if either level is absent, the mission
    // is reported as null.
    const Ptr<IViewModel> mission = task.GetParent() ? task.GetParent()->GetParent() : nullptr;
    Send(TaskSummary, {{"Task", task.GetId()},
                       {"Mission", mission ? Kit::Value(mission->GetId()) : Kit::Value()},
                       {"ElementClicks", clickCounter.GetElementClicks()},
                       {"TheoryClicks", clickCounter.GetTheoryClicks()},
                       {"TotalClicks", clickCounter.GetClicks()}});
}

void SimEvent::SendConversationOption(ViewModels::ConversationOption& option) {
    const auto dialogue = option.GetCurrentGUIDialogue();
    // Both branches are wrapped in Kit::Value because the conditional needs one common type; an
    // option outside a dialogue gives a null conversation.
    Send(ConversationOption, {{"Conversation", dialogue ? Kit::Value(dialogue->GetLastConversationId()) : Kit::Value()},
                              {"Option", IdOrNull(option)},
                              {"Sentence", option.GetSentence()}});
}

void SimEvent::SendQuizAnswer(ViewModels::ConversationOption& option,
                              ViewModels::GUI::Dialogue::MultipleChoiceQuiz& quiz, int score) {
    // The total is read from the engine during this call, so whether it already includes `score`
    // depends on when the caller reports the answer.
    Send(QuizAnswer, {{"QuizBlock", GetEngine().GetQuizBlockReferences()->GetCurrentQuizBlockId()},
                      {"Quiz", quiz.GetId()},
                      {"Option", IdOrNull(option)},
                      {"Sentence", option.GetSentence()},
                      {"Score", score},
                      {"TotalScore", GetEngine().GetScoreCurrent()}});
}

void DeveloperEvent::SendLastActivatedCheatCode(const std::string& cheatCode, const std::string& cheatState) {
    Send(Cheat, {{"Cheat", cheatCode}, {"Enabled", cheatState}});
}

} // namespace Zemra::Zarar::Helpers::Analytics
