/*
 * Watches the input and the frame time once per frame, carries out developer shortcuts, and
 * publishes frame-rate figures at short intervals. Init has to run first, because it creates the
 * shortcut state that the frame update uses, and InitializeFrameRateControl has to supply the
 * engine before OnUpdate does anything. Shortcut codes go through Dispatch, which acts on the
 * engine's services and then tells analytics. The measurements live in global statistics, which
 * outlast the component and also feed the device report. The helpers for static scenery and for
 * swapping shaders work on the scene alone and take no part in the frame update.
 */
#include "views/performance/PerformanceController.h"

#include "core/debugging/ExpressionDebugger.h"
#include "engine/IEngine.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/analytics/TOLVStatistics.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/PopupManager.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/time/Clock.h"
#include "kit/time/DateTime.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/text/Font.h"
#include "settings/ISetup.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/performance/DeveloperShortcuts.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Components {
namespace {

using namespace Helpers::Logging;
using Kelvo::KeyCode;
using Model::Enums::GraphicsLevel;
namespace Input = Kelvo::Input;

constexpr float SpeedIncrement = 0.5f;
constexpr float MinGameSpeed = 0.5f;
constexpr float MaxGameSpeed = 5;
/// Kept from an earlier frame-rate policy; nothing reads them.
[[maybe_unused]] constexpr int MIN_FILLRATE = 2000;
[[maybe_unused]] constexpr int MED_FILLRATE1 = 5000;
[[maybe_unused]] constexpr int MED_FILLRATE2 = 10000;
[[maybe_unused]] constexpr int MED_FILLRATE3 = 12000;

bool AnyWentDown(std::initializer_list<KeyCode> keys) {
    return std::ranges::any_of(keys, [](KeyCode key) { return Input::GetKeyDown(key); });
}

bool AnyWentUp(std::initializer_list<KeyCode> keys) {
    return std::ranges::any_of(keys, [](KeyCode key) { return Input::GetKeyUp(key); });
}

// The flag changes only in a frame with a press or a release and keeps its value in between, so it
// has to live outside the frame, in the shortcut state.
void FollowModifier(bool& flag, std::initializer_list<KeyCode> keys) {
    if (AnyWentDown(keys)) {
        flag = true;
    } else if (AnyWentUp(keys)) {
        flag = false;
    }
}

std::string StateText(bool state) {
    return state ? "True" : "False";
}

void SendDeveloperEvent(IEngine& engine, CheatCode code, bool state) {
    if (!ViewModels::Engine::HasDefault()) {
        return;
    }
    if (const auto analytics = engine.GetAnalyticsManager(); analytics && analytics->GetDevEvent()) {
        analytics->GetDevEvent()->SendLastActivatedCheatCode(ToText(code), StateText(state));
    }
}

// Steps one level down and wraps from the lowest to the highest, so that one key can reach them
// all. The cast relies on the levels having consecutive values with Low as the smallest.
GraphicsLevel LowerGraphicsLevel(GraphicsLevel level) {
    return level == GraphicsLevel::Low ? GraphicsLevel::Highest
                                       : static_cast<GraphicsLevel>(static_cast<int>(level) - 1);
}

/// One decimal, halves to even, within the limits of the game speed.
float NextGameSpeed(float timeScale, float step) {
    // A scale of 1.25 and a step of 0.5 make 17.5 tenths, which round to 18, so the speed is 1.8.
    // A result such as 5.3 is then cut to 5.
    const float rounded = static_cast<float>(std::nearbyint((timeScale + step) * 10.0) / 10.0);
    return std::clamp(rounded, MinGameSpeed, MaxGameSpeed);
}

std::string GetLocalDateText() {
    return DateTime::Now().ToString("G") + " " + Clock::Current().GetStandardZoneName();
}

std::string InnerMessageOf(const Kit::Exception& failure) {
    if (!failure.GetInnerException()) {
        return "";
    }
    // An exception pointer does not give access to its message, so the failure is thrown again and
    // caught by type. One that is no std::exception yields an empty text.
    try {
        std::rethrow_exception(failure.GetInnerException());
    } catch (const std::exception& inner) {
        return inner.what();
    } catch (...) {
        return "";
    }
}

// Leaves out what animation or physics may move, what is tagged to be left out, and what is static
// already.
bool IsSkippedByBatching(const Kelvo::GameObject& child) {
    return child.IsStatic() || child.GetComponent<Kelvo::Animation>() || child.GetComponent<Kelvo::Rigidbody>() ||
           child.CompareTag("DoNotMarkStatic");
}

void CollectScenery(const Kelvo::Transform& parent, std::vector<Ptr<Kelvo::GameObject>>& taken) {
    for (const auto transform : parent.GetChildren()) {
        Kelvo::GameObject& child = transform->GetGameObject();
        // A skipped child takes its whole branch with it, since the walk goes down only after both
        // checks.
        if (IsSkippedByBatching(child)) {
            continue;
        }
        const auto element = child.GetComponent<QuintorElement>();
        // An object without a QuintorElement counts as scenery; with one, it has to be static and
        // no container.
        if (element && (element->Type == QuintorElement::ElementTypes::Container || !element->IsStatic)) {
            continue;
        }
        taken.push_back(&child);
        CollectScenery(*transform, taken);
    }
}

} // namespace

void PerformanceController::Describe(TypeBuilder<PerformanceController>& type) {
    type.Implements<Interfaces::IPerformanceController>();
}

void PerformanceController::Init() {
    Super::Init();
    _shortcuts = Make<DeveloperShortcuts>();
    // On from the start, so that builder mode's earlier "off" is not undone when the component starts.
    ShortcutsEnabled = true;
}

// Only the text is reset here: the highest and lowest rates of an earlier run stay and go on being
// compared.
void PerformanceController::OnStart() {
    Statistics& statistics = GetStatistics();
    statistics.IsMeasuring = true;
    _shortcuts->IsFrameRateShown = true;
    _timeToMeasurement = FpsUpdateInterval;
    statistics.FrameRate = "Please wait, calculating frame rate...";
}

// Each source is optional and is skipped where it is absent. A handler added here needs its
// counterpart in OnDestroy, so that no source keeps a callback to a destroyed component.
void PerformanceController::InitializeFrameRateControl(IEngine& engine) {
    _engine = engine;
    if (const auto player = engine.GetPlayer()) {
        if (const auto property = player->FindProperty("IsHandAnimating")) {
            player->AddHandler(*property, {this, &PerformanceController::AdjustFrameRateLimit});
        }
    }
    if (const auto mediaCenter = Cast<ViewModels::MediaCenter>(engine.GetMediaCenter())) {
        mediaCenter->AddHandler(ViewModels::MediaCenter::IsShowMediaProperty,
                                {this, &PerformanceController::AdjustFrameRateLimit});
    }
    if (const auto popups = Cast<Core::PopupManager>(engine.GetPopupManager())) {
        popups->AddHandler(Core::PopupManager::IsAnyFullScreenPopupProperty,
                           {this, &PerformanceController::AdjustFrameRateLimit});
    }
    Kelvo::Application::SetTargetFrameRate(-1);
}

void PerformanceController::OnDestroy() {
    const Ptr<IEngine> engine = _engine;
    if (!engine) {
        return;
    }
    if (const auto player = engine->GetPlayer()) {
        if (const auto property = player->FindProperty("IsHandAnimating")) {
            player->RemoveHandler(*property, {this, &PerformanceController::AdjustFrameRateLimit});
        }
    }
    if (const auto mediaCenter = Cast<ViewModels::MediaCenter>(engine->GetMediaCenter())) {
        mediaCenter->RemoveHandler(ViewModels::MediaCenter::IsShowMediaProperty,
                                   {this, &PerformanceController::AdjustFrameRateLimit});
    }
    if (const auto popups = Cast<Core::PopupManager>(engine->GetPopupManager())) {
        popups->RemoveHandler(Core::PopupManager::IsAnyFullScreenPopupProperty,
                              {this, &PerformanceController::AdjustFrameRateLimit});
    }
}

void PerformanceController::AdjustFrameRateLimit() {
    Kelvo::Application::SetTargetFrameRate(-1);
}

void PerformanceController::AdjustAntiAliasing() {
    Kelvo::QualitySettings::Current().AntiAliasing = 0;
}

bool PerformanceController::IsHardwareAccelerationOn() const {
    // SwiftShader is a renderer that runs on the processor, so its name here means that no
    // graphics hardware is in use. Any other name, even an empty one, counts as hardware.
    return Kelvo::SystemInfo::Current().GraphicsDeviceName.find("SwiftShader") == std::string::npos;
}

void PerformanceController::IncreaseFrameRateForAnimation(const Object& sender) {
    // The serial is stored once per call, so an object that starts two animations is listed twice
    // and has to be taken off twice.
    _animatingObjects.push_back(sender.GetSerial());
    Kelvo::Application::SetTargetFrameRate(-1);
}

void PerformanceController::DecreaseFrameRateAfterAnimation(const Object& sender) {
    const auto found = std::ranges::find(_animatingObjects, sender.GetSerial());
    if (found == _animatingObjects.end()) {
        return;
    }
    _animatingObjects.erase(found);
    if (_animatingObjects.empty()) {
        Kelvo::Application::SetTargetFrameRate(-1);
    }
}

void PerformanceController::OnUpdate() {
    const Ptr<IEngine> engine = _engine;
    if (!engine || !ShortcutsEnabled) {
        return;
    }
    DeveloperShortcuts& keys = *_shortcuts;
    // The modifiers come before the shortcuts that read them, so Ctrl and a letter pressed in the
    // same frame already count together.
    FollowModifier(keys.IsCtrlHeld,
                   {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftCommand, KeyCode::RightCommand});
    FollowModifier(keys.IsShiftHeld, {KeyCode::LeftShift, KeyCode::RightShift});

    if ((Input::GetKeyDown(KeyCode::F) && keys.IsCtrlHeld) || Input::GetKeyDown(KeyCode::F11)) {
        const auto pause = engine->GetPauseManager();
        // The pause state decides, not the screen: a frozen game goes to full screen and plays on,
        // while any other state leaves full screen and freezes.
        if (pause->GetState() == Helpers::PauseState::Freeze) {
            Kelvo::Screen::SetFullScreen(true);
            pause->SetState(Helpers::PauseState::Play);
        } else {
            Kelvo::Screen::SetFullScreen(false);
            pause->SetState(Helpers::PauseState::Freeze);
        }
    }
    // These act when the letter is released, so Ctrl must still be held at that moment.
    if (keys.IsCtrlHeld) {
        if (Input::GetKeyUp(KeyCode::K)) {
            Kelvo::Font::RebuildTextures();
        }
        if (Input::GetKeyUp(KeyCode::J)) {
            keys.IsInfoShown = !keys.IsInfoShown;
        }
        if (Input::GetKeyUp(KeyCode::I)) {
            // Changes only the recorded level, which SendSystemData reports as the quality.
            GetStatistics().GraphicsLevel = LowerGraphicsLevel(GetStatistics().GraphicsLevel);
        }
    }
    Dispatch(keys.DetectTouch());
    if (keys.IsSecondAnswerGestureDone()) {
        if (const auto conversations = engine->GetConversationManager()) {
            conversations->SetIsCorrectAnswerShown(!conversations->IsCorrectAnswerShown());
        }
        SendDeveloperEvent(*engine, CheatCode::ToggleCorrectAnswerShowing, true);
    }
    if (Input::GetKeyUp(KeyCode::V)) {
        engine->ToggleAllAssetsInAssetRoot();
    }
    if (keys.AreGameSpeedKeysOn) {
        StepGameSpeed();
    }
    if (keys.IsCtrlHeld && keys.IsShiftHeld && Input::GetKeyUp(KeyCode::S)) {
        engine->SaveGame();
    }
    // The early return above covers this too: while the shortcuts are off, frames are not
    // measured, and the sums gathered so far wait.
    MeasureFrame();
    if (Input::GetKeyDown(KeyCode::F6)) {
        Core::MarkupExtensions::ExpressionDebugging::ExpressionDebuggerManager::
            WriteDebugDataForAllRegisteredExpressions();
    }
}

void PerformanceController::SetStatus(std::string status) {
    _shortcuts->Status = std::move(status);
    // Unscaled, so that the age of the status does not depend on the game speed.
    _shortcuts->StatusTime = Kelvo::Time::GetUnscaledTime();
}

void PerformanceController::Dispatch(CheatCode code) {
    const Ptr<IEngine> engine = _engine;
    if (code == CheatCode::None || !engine) {
        return;
    }
    DeveloperShortcuts& keys = *_shortcuts;
    // Goes to analytics with the code. It stays true for plain actions, and the switches that
    // assign it report their new setting.
    bool state = true;
    switch (code) {
    case CheatCode::SkipQuizBlock:
        if (const auto quizBlocks = engine->GetQuizBlockReferences()) {
            quizBlocks->SkipCurrentQuizBlock();
        }
        SetStatus("QUIZBLOCK SKIPPED");
        break;
    case CheatCode::ToggleCorrectAnswerShowing:
        if (const auto conversations = engine->GetConversationManager()) {
            state = !conversations->IsCorrectAnswerShown();
            conversations->SetIsCorrectAnswerShown(state);
        }
        SetStatus(state ? "CORRECT ANSWER SHOWN" : "CORRECT ANSWER HIDDEN");
        break;
    case CheatCode::ToggleFpsShowing:
        state = keys.IsFrameRateShown = !keys.IsFrameRateShown;
        break;
    case CheatCode::SkipAnimation:
        if (const auto media = engine->GetMediaCenter()) {
            media->StopAnimation();
        }
        SetStatus("ANIMATION SKIPPED");
        break;
    case CheatCode::TogglePlayHistorySaving:
        if (const auto saver = engine->GetPlayHistorySaver()) {
            saver->TogglePlayHistoryDownload();
            SetStatus(saver->IsDownloadEnabled() ? "PLAY HISTORY SAVING ENABLED" : "PLAY HISTORY SAVING DISABLED");
        }
        break;
    case CheatCode::ToggleGameSpeed:
        state = keys.AreGameSpeedKeysOn = !keys.AreGameSpeedKeysOn;
        SetStatus(Format("GAME SPEED SETTING IS {0}", state ? "ENABLED" : "DISABLED"));
        break;
    case CheatCode::SavePlayHistory:
        if (const auto saver = engine->GetPlayHistorySaver(); saver && !saver->TryDownload()) {
            SetStatus("PLAY HISTORY SAVING IS DISABLED");
        }
        break;
    case CheatCode::ToggleAutomaticReplay:
        break;
    case CheatCode::ToggleAccessibilityMode:
        if (const auto setup = engine->GetSetup()) {
            state = !setup->IsAccessibilityMode();
            setup->SetIsAccessibilityMode(state);
        }
        if (const auto sound = state ? ToggleOnSound.Get() : ToggleOffSound.Get()) {
            sound->Play();
        }
        SetStatus(state ? "ACCESSIBILITY MODE ENABLED" : "ACCESSIBILITY MODE DISABLED");
        break;
    case CheatCode::UseStaticFonts:
        if (const auto gui = engine->GetGUI()) {
            gui->UseStaticFonts();
        }
        SetStatus("USE STATIC FONTS.");
        break;
    case CheatCode::None:
        break;
    }
    SendDeveloperEvent(*engine, code, state);
}

void PerformanceController::StepGameSpeed() {
    const float timeScale = Kelvo::Time::GetTimeScale();
    float step = 0;
    // At most one step is taken per frame, the up arrow first. At a limit the arrow towards it
    // gives no step, and so no status either.
    if (Input::GetKeyUp(KeyCode::UpArrow) && timeScale < MaxGameSpeed) {
        step = SpeedIncrement;
    } else if (Input::GetKeyUp(KeyCode::DownArrow) && timeScale > MinGameSpeed) {
        step = -SpeedIncrement;
    } else if (Input::GetKeyUp(KeyCode::LeftArrow)) {
        // The difference leads straight to the lower limit: at 3 it is -2.5. At 0.5 it is exactly
        // 0, so the test below ends the method.
        step = MinGameSpeed - timeScale;
    }
    if (step == 0) {
        return;
    }
    const float speed = NextGameSpeed(timeScale, step);
    Kelvo::Time::SetTimeScale(speed);
    SetStatus("GAME SPEED : " + ToText(speed));
}

void PerformanceController::MeasureFrame() {
    Statistics& statistics = GetStatistics();
    if (!statistics.IsMeasuring) {
        return;
    }
    const float deltaTime = Kelvo::Time::GetDeltaTime();
    // Both countdowns run in scaled time: at double speed the half second passes in a quarter of a
    // real one.
    _timeToMeasurement -= deltaTime;
    _timeToReport -= deltaTime;
    // A frozen frame lasts no scaled time and says nothing of the frame rate.
    if (deltaTime > 0) {
        // The frame time is scaled, so multiplying by the scale gives the real rate: at scale 2, a
        // frame of 0.02 real seconds lasts 0.04, and 2 / 0.04 is 50.
        _frameRateSum += Kelvo::Time::GetTimeScale() / deltaTime;
        ++_frameCount;
    }
    if (_timeToMeasurement <= 0) {
        PublishMeasurement();
    }
}

void PerformanceController::PublishMeasurement() {
    Statistics& statistics = GetStatistics();
    FrameRates& rates = statistics.Rates;
    // The mean of the single rates, not frames over time: one frame at 100 and one at 50 give 75.
    // With no frame counted, the rate is 0 and the division is avoided.
    rates.Fps = _frameCount == 0 ? 0 : _frameRateSum / static_cast<float>(_frameCount);
    // A lowest rate of 0 means that none is known yet; without the second test it would stay the
    // lowest for good.
    if (rates.Fps < rates.LowestFps || rates.LowestFps <= 0) {
        rates.LowestFps = rates.Fps;
    }
    if (rates.Fps > rates.HighestFps) {
        rates.HighestFps = rates.Fps;
    }
    statistics.FrameRate = Format("{0:F2} Fps; Highest:{1:F2}; Lowest:{2:F2}; Target:{3:F0}", rates.Fps,
                                  rates.HighestFps, rates.LowestFps, Kelvo::Application::GetTargetFrameRate());
    const Ptr<IEngine> engine = _engine;
    // The countdown starts at 0, so the first measurement with an engine is reported at once, and
    // the next report waits for the first measurement after 30 scaled seconds.
    if (_timeToReport <= 0 && engine) {
        if (const auto analytics = engine->GetAnalyticsManager(); analytics && analytics->GetPlatform()) {
            analytics->GetPlatform()->SendPerformanceStatus();
        }
        _timeToReport = FpsSendInterval;
        Helpers::TOLVStatistics::LogFPS(*engine, rates.Fps, rates.HighestFps, rates.LowestFps);
    }
    _frameRateSum = 0;
    _frameCount = 0;
    // Set anew instead of added to, so a frame of 2 seconds leads to one measurement and not to
    // several in a row.
    _timeToMeasurement = FpsUpdateInterval;
    if (engine) {
        engine->SetFrameRate(rates.Fps);
    }
}

void PerformanceController::OnOverlay() {}

// Being static, it works with the default engine and not with the one given to a component.
// Without that engine, a server or a setup, it sends nothing.
void PerformanceController::SendSystemData() {
    if (!ViewModels::Engine::HasDefault()) {
        return;
    }
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    const Ptr<IServer> server = engine.GetServer();
    const Ptr<Interfaces::ISetup> setup = engine.GetSetup();
    if (!server || !setup) {
        return;
    }
    const Kelvo::SystemInfo& system = Kelvo::SystemInfo::Current();
    Interfaces::Server::Fields fields;
    fields["DeviceId"] = setup->GetDeviceUniqueIdentifier();
    fields["UserId"] = server->GetAuthentication().GetToken();
    fields["MissionId"] = ToText(server->GetLabId());
    fields["FrameRate"] = GetStatistics().FrameRate;
    fields["Quality"] = ToText(GetStatistics().GraphicsLevel);
    fields["Type"] = ToText(system.Type);
    fields["OS"] = system.OperatingSystem;
    fields["RAM"] = ToText(system.SystemMemorySize);
    fields["Processor"] = system.DeviceModel;
    fields["Cores"] = ToText(system.ProcessorCount);
    fields["GPU"] = system.GraphicsDeviceName + "; " + system.GraphicsDeviceVersion;
    fields["Memory"] = ToText(system.GraphicsMemorySize);
    fields["ShaderLevel"] = ToText(system.GraphicsShaderLevel);
    fields["Date"] = GetLocalDateText();
    fields["Misc"] = "N/A";
    server->GetAnalytics().SendGameProgressToServer(Model::Enums::Api::DeviceInfo, fields);
}

// The list is complete before the first object is marked, and root itself is not in it. On a
// second call, objects already marked are skipped with all below them, so scenery added under them
// later stays unmarked. A Kit::Exception is logged and not passed on, and what was marked before
// it stays marked.
void PerformanceController::MarkAsStatic(Kelvo::GameObject& root) {
    try {
        for (const Ptr<Kelvo::GameObject> object : GetAllChild(root.GetTransform())) {
            object->SetStatic(true);
        }
    } catch (const Kit::Exception& failure) {
        DebugHelper::LogError(LogCategory::Platform, Format("Static batching failed! Error Message: {0}\n{1}",
                                                            failure.GetMessage(), InnerMessageOf(failure)));
    }
}

std::vector<Ptr<Kelvo::GameObject>> PerformanceController::GetAllChild(const Kelvo::Transform& parent) {
    std::vector<Ptr<Kelvo::GameObject>> taken;
    CollectScenery(parent, taken);
    return taken;
}

void PerformanceController::ChangeAllShadersTo(std::string_view shaderName, bool changeToVL) {
    // The name has to be found even when the first shaders are to be given back; an unknown name
    // changes nothing.
    if (const auto shader = Kelvo::Shader::Find(shaderName)) {
        ChangeAllShadersTo(*shader, changeToVL);
    }
}

void PerformanceController::ChangeAllShadersTo(Kelvo::Shader& shader, bool changeToVL) {
    const auto sceneRoot = Kelvo::GameObject::Find("SceneRoot");
    if (!sceneRoot) {
        return;
    }
    for (const auto renderer : sceneRoot->GetComponentsInChildren<Kelvo::Renderer>(true)) {
        Kelvo::Material& material = renderer->GetMaterial();
        // try_emplace keeps an entry that exists, so the shader seen first is the one remembered,
        // and it has to be noted before SetShader replaces it. From A to B to C, the entry stays
        // A, and a call with changeToVL off gives A back.
        const auto [first, isNew] = _firstShaders.try_emplace(renderer->GetSerial(), &material.GetShader());
        material.SetShader(changeToVL ? shader : *first->second);
    }
}

} // namespace Zemra::Zarar::Components
