#include "launcher/menu/MenuComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UIEventListener.h"
#include "platform/widgets/graphics/UIBasicSprite.h"
#include "platform/widgets/graphics/UILabel.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
using Zemra::Zarar::Helpers::Logging::LogCategory;

constexpr std::string_view HoverTweenName = "ButtonHover";

void ScaleWindow(Kelvo::GameObject& window, float to, float seconds, Kelvo::EaseType ease, Callback onComplete) {
    Kelvo::Tween::StopByName(window, "WindowScale");
    const float from = window.GetTransform().GetLocalScale().x;
    Kelvo::Tween::ValueTo(
        window, from, to,
        {window, [&window](float scale) { window.GetTransform().SetLocalScale({scale, scale, scale}); }},
        {.Name = "WindowScale", .Time = seconds, .Ease = ease, .OnComplete = std::move(onComplete)});
}

} // namespace

void KeyboardTextController::Describe(TypeBuilder<KeyboardTextController>& /*type*/) {}

void KeyboardTextController::OnUpdate() {
    const Ptr<Kelvo::UIWidget> label = GetComponent<Kelvo::UIWidget>();
    if (!label) {
        return;
    }
    const float width = label->GetLocalSize().x;
    Kelvo::Transform& transform = GetTransform();
    if (width <= ShortWidth && !_isShortMode) {
        label->SetPivot(Kelvo::Pivot::Center);
        transform.SetLocalPosition(transform.GetLocalPosition() - Kelvo::Vector3{Shift, 0, 0});
        _isShortMode = true;
    } else if (width > ShortWidth && _isShortMode) {
        label->SetPivot(Kelvo::Pivot::Right);
        transform.SetLocalPosition(transform.GetLocalPosition() + Kelvo::Vector3{Shift, 0, 0});
        _isShortMode = false;
    }
}

void KeyboardCanvasOnHover::Describe(TypeBuilder<KeyboardCanvasOnHover>& type) {
    type.Field("HoverMoveZ", &KeyboardCanvasOnHover::HoverMoveZ)
        .Method("ToggleHover", &KeyboardCanvasOnHover::ToggleHover);
}

void KeyboardCanvasOnHover::OnStart() {
    _background = GetComponentInChildren<Kelvo::UIBasicSprite>(true);
    Kelvo::UIEventListener::Get(GetGameObject()).Hovered += {*this, &KeyboardCanvasOnHover::OnHover};
}

void KeyboardCanvasOnHover::OnHover(Kelvo::GameObject& /*object*/, bool isOver) {
    ToggleHover(isOver);
}

void KeyboardCanvasOnHover::ToggleHover(bool isHover) {
    if (_background) {
        _background->SetColor(Kelvo::Color::White.WithAlpha(isHover ? 1 : 0.9f));
    }
    Kelvo::Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.GetLocalPosition() + Kelvo::Vector3{0, 0, isHover ? -HoverMoveZ : HoverMoveZ});
}

void InsertionPointController::Describe(TypeBuilder<InsertionPointController>& type) {
    type.Field("caretLabel", &InsertionPointController::caretLabel);
}

void InsertionPointController::OnEnable() {
    _isActive = true;
    (void)StartRoutine(Blink());
}

void InsertionPointController::OnDisable() {
    _isActive = false;
    StopAllRoutines();
}

Routine InsertionPointController::Blink() {
    while (_isActive) {
        for (const char* text : {"|", ""}) {
            if (caretLabel) {
                caretLabel->SetText(text);
            }
            const float until = Kelvo::Time::GetUnscaledTime() + 0.5f;
            while (Kelvo::Time::GetUnscaledTime() < until) {
                co_yield NextFrame;
            }
        }
    }
}

void AnimButtonOnHover::Describe(TypeBuilder<AnimButtonOnHover>& type) {
    type.Field("zOffset", &AnimButtonOnHover::zOffset)
        .Field("TransitionTime", &AnimButtonOnHover::TransitionTime)
        .Field("EasingIn", &AnimButtonOnHover::EasingIn)
        .Field("EasingOut", &AnimButtonOnHover::EasingOut);
}

void AnimButtonOnHover::OnStart() {
    Kelvo::UIEventListener::Get(GetGameObject()).Hovered += {*this, &AnimButtonOnHover::OnHover};
}

void AnimButtonOnHover::OnHover(Kelvo::GameObject& /*object*/, bool isOver) {
    if (isOver) {
        OnPointerEnter();
    } else {
        OnPointerExit();
    }
}

void AnimButtonOnHover::Initialize() {
    _startPosition = GetTransform().GetLocalPosition();
    _offsetPosition = _startPosition + Kelvo::Vector3{0, 0, zOffset};
    _isInitialized = true;
}

void AnimButtonOnHover::TweenTo(Kelvo::Vector3 target, Kelvo::EaseType ease) {
    Kelvo::Tween::StopByName(GetGameObject(), HoverTweenName);
    const Kelvo::Vector3 from = GetTransform().GetLocalPosition();
    Kelvo::Tween::VectorTo(GetGameObject(), from, target,
                           {*this, [this](Kelvo::Vector3 position) { GetTransform().SetLocalPosition(position); }},
                           {.Name = std::string(HoverTweenName), .Time = TransitionTime, .Ease = ease});
}

void AnimButtonOnHover::OnPointerEnter() {
    if (!_isInitialized) {
        Initialize();
    }
    TweenTo(_offsetPosition, EasingIn);
}

void AnimButtonOnHover::OnPointerExit() {
    if (_isInitialized) {
        TweenTo(_startPosition, EasingOut);
    }
}

void AnimButtonOnHover::OnEnable() {
    if (_isInitialized) {
        GetTransform().SetLocalPosition(_startPosition);
    }
}

void AnimButtonOnHover::OnDisable() {
    if (_isInitialized) {
        Kelvo::Tween::StopByName(GetGameObject(), HoverTweenName);
        GetTransform().SetLocalPosition(_startPosition);
    }
}

void MenuAudioLibrary::Describe(TypeBuilder<MenuAudioLibrary>& type) {
    type.Field("CardOnHover", &MenuAudioLibrary::CardOnHover)
        .Field("CardOnClick", &MenuAudioLibrary::CardOnClick)
        .Field("BtnOnHover", &MenuAudioLibrary::BtnOnHover)
        .Field("BtnOnClick", &MenuAudioLibrary::BtnOnClick);
}

void ButtonSoundsTrigger::Describe(TypeBuilder<ButtonSoundsTrigger>& type) {
    type.Field("Type", &ButtonSoundsTrigger::Type);
}

void ButtonSoundsTrigger::OnStart() {
    AddListener();
}

void ButtonSoundsTrigger::AddListener() {
    if (Type == ElementType::Default) {
        const std::string message = "Cannot trigger sounds without specyfing element type first!";
        DebugHelper::LogError(LogCategory::Platform, message, std::make_exception_ptr(std::logic_error(message)));
        return;
    }
    const MenuAudioLibrary& library = MenuAudioLibrary::Instance();
    _clickSound = Type == ElementType::Btn ? library.BtnOnClick : library.CardOnClick;
    _hoverSound = Type == ElementType::Btn ? library.BtnOnHover : library.CardOnHover;
    if (const Ptr<Kelvo::UIButton> button = GetComponent<Kelvo::UIButton>()) {
        button->Clicked += {*this, &ButtonSoundsTrigger::OnClicked};
    }
    Kelvo::UIEventListener::Get(GetGameObject()).Hovered += {*this, &ButtonSoundsTrigger::OnHover};
}

void ButtonSoundsTrigger::OnClicked() {
    if (_clickSound) {
        _clickSound->Play();
    }
}

void ButtonSoundsTrigger::OnHover(Kelvo::GameObject& /*object*/, bool isOver) {
    if (isOver && _hoverSound) {
        _hoverSound->Play();
    }
}

void TextColorController::Describe(TypeBuilder<TextColorController>& type) {
    type.Field("inactiveColor", &TextColorController::inactiveColor)
        .Field("activeColor", &TextColorController::activeColor)
        .Field("textToChange", &TextColorController::textToChange);
}

void TextColorController::OnStart() {
    Kelvo::UIEventListener& listener = Kelvo::UIEventListener::Get(GetGameObject());
    listener.Hovered += {*this, [this](Kelvo::GameObject&, bool isOver) { SetActiveLook(isOver); }};
    listener.Pressed += {*this, [this](Kelvo::GameObject&, bool isPressed) {
                             if (!isPressed) {
                                 SetActiveLook(false);
                             }
                         }};
}

void TextColorController::OnDisable() {
    SetActiveLook(false);
}

void TextColorController::SetActiveLook(bool isActive) {
    if (textToChange) {
        textToChange->SetColor(isActive ? activeColor : inactiveColor);
    }
}

void LoadingAnimController::Describe(TypeBuilder<LoadingAnimController>& type) {
    type.Field("mainWindow", &LoadingAnimController::mainWindow)
        .Field("loadingSymbol", &LoadingAnimController::loadingSymbol)
        .Field("easeType", &LoadingAnimController::easeType)
        .Field("windowInTime", &LoadingAnimController::windowInTime)
        .Field("windowOutTime", &LoadingAnimController::windowOutTime);
}

void LoadingAnimController::InitiateAnimation() {
    DebugHelper::Log(LogCategory::Platform, "Started anim");
    _isAnimationActive = true;
    if (mainWindow) {
        ScaleWindow(*mainWindow, 0, windowOutTime, easeType, {*this, [this] {
                                                                  if (_isAnimationActive && loadingSymbol) {
                                                                      loadingSymbol->SetActive(true);
                                                                  }
                                                              }});
    }
}

void LoadingAnimController::StopAnimation() {
    DebugHelper::Log(LogCategory::Platform, "Finished anim");
    if (loadingSymbol) {
        loadingSymbol->SetActive(false);
    }
    _isAnimationActive = false;
    if (mainWindow) {
        ScaleWindow(*mainWindow, 1, windowInTime, easeType, {});
    }
}

void TransitionAnimationHelper::Describe(TypeBuilder<TransitionAnimationHelper>& type) {
    type.Field("mainWindow", &TransitionAnimationHelper::mainWindow)
        .Field("transitionSymbol", &TransitionAnimationHelper::transitionSymbol)
        .Method("StartAnimIn", &TransitionAnimationHelper::StartAnimIn)
        .Method("OnAnimOutEnds", &TransitionAnimationHelper::OnAnimOutEnds);
}

void TransitionAnimationHelper::AnimOut(std::function<void()> callback) {
    _callback = std::move(callback);
    _isCollapsed = false;
    const int transition = ++_transitionCount;
    if (!mainWindow) {
        OnAnimOutEnds();
        return;
    }
    ScaleWindow(*mainWindow, 0, CollapseSeconds, Kelvo::EaseType::Linear, {*this, [this, transition] {
                                                                               if (transition == _transitionCount) {
                                                                                   OnAnimOutEnds();
                                                                               }
                                                                           }});
}

void TransitionAnimationHelper::OnAnimOutEnds() {
    if (transitionSymbol) {
        transitionSymbol->SetActive(true);
    }
    _isCollapsed = true;
}

void TransitionAnimationHelper::StartAnimIn() {
    (void)StartRoutine(AnimIn());
}

Routine TransitionAnimationHelper::AnimIn() {
    while (!_isCollapsed) {
        co_yield NextFrame;
    }
    if (const auto callback = std::exchange(_callback, nullptr)) {
        callback();
    }
    if (transitionSymbol) {
        transitionSymbol->SetActive(false);
    }
    if (mainWindow) {
        ScaleWindow(*mainWindow, 1, CollapseSeconds, Kelvo::EaseType::Linear, {});
    }
}

namespace Components {

void MaterialColorChanger::Describe(TypeBuilder<MaterialColorChanger>& type) {
    type.Field("SpecularColor", &MaterialColorChanger::SpecularColor)
        .Field("EmissionColor", &MaterialColorChanger::EmissionColor);
}

void MaterialColorChanger::OnUpdate() {
    if (_written && _written->first == SpecularColor && _written->second == EmissionColor) {
        return;
    }
    const Ptr<Kelvo::Renderer> renderer = GetComponent<Kelvo::Renderer>();
    if (!renderer) {
        return;
    }
    Kelvo::MaterialPropertyBlock block = renderer->GetPropertyBlock();
    block.SetColor("_Color", SpecularColor);
    block.SetColor("_EmissionColor", EmissionColor);
    renderer->SetPropertyBlock(block);
    _written = std::pair{SpecularColor, EmissionColor};
}

void MaterialHighlightChanger::Describe(TypeBuilder<MaterialHighlightChanger>& type) {
    type.Field("HighlightColor", &MaterialHighlightChanger::HighlightColor)
        .Field("HighlightAmount", &MaterialHighlightChanger::HighlightAmount);
}

void MaterialHighlightChanger::OnUpdate() {
    if (_writtenColor == HighlightColor && _writtenAmount == HighlightAmount) {
        return;
    }
    const Ptr<Kelvo::Renderer> renderer = GetComponent<Kelvo::Renderer>();
    if (!renderer) {
        return;
    }
    Kelvo::MaterialPropertyBlock block = renderer->GetPropertyBlock();
    block.SetColor("_HiColor", HighlightColor);
    block.SetFloat("_Highlight", HighlightAmount);
    renderer->SetPropertyBlock(block);
    _writtenColor = HighlightColor;
    _writtenAmount = HighlightAmount;
}

} // namespace Components

void PosFixer::Describe(TypeBuilder<PosFixer>& /*type*/) {}

void PosFixer::Fix() {
    Kelvo::Transform& transform = GetTransform();
    transform.SetLocalPosition({transform.GetLocalPosition().x, 0, 0});
}

void TempButton::Describe(TypeBuilder<TempButton>& type) {
    type.Field("objectToDisable", &TempButton::objectToDisable)
        .Field("objectToEnable", &TempButton::objectToEnable)
        .Method("DoTransition", &TempButton::DoTransition);
}

void TempButton::DoTransition() {
    if (objectToDisable) {
        objectToDisable->SetActive(false);
    }
    if (objectToEnable) {
        objectToEnable->SetActive(true);
    }
}

void UniversalPlayerSwitcher::Describe(TypeBuilder<UniversalPlayerSwitcher>& type) {
    type.Field("DaydreamPlayer", &UniversalPlayerSwitcher::DaydreamPlayer)
        .Field("ZurozuPlayer", &UniversalPlayerSwitcher::ZurozuPlayer)
        .Field("PicoPlayer", &UniversalPlayerSwitcher::PicoPlayer);
}

void UniversalPlayerSwitcher::OnCreate() {
    for (const Weak<Kelvo::GameObject>& rig : {DaydreamPlayer, ZurozuPlayer, PicoPlayer}) {
        if (rig) {
            rig->SetActive(false);
        }
    }
}

std::string Extensions::GenerateBody(const Kelvo::WebRequest& /*request*/,
                                     const std::map<std::string, std::string>& sortedPairs) {
    std::string body;
    for (const auto& [key, value] : sortedPairs) {
        body += (body.empty() ? "?" : "&") + key + "=" + value;
    }
    return body;
}

} // namespace Quintor::Portix::Menu::Scripts
