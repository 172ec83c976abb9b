#pragma once

#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"

#include <map>

namespace Kelvo {
class AudioSource;
class UIButton;
class UILabel;
class UISprite;
class UIWidget;
class WebRequest;
} // namespace Kelvo

// Small behaviours of the menu's scene objects: the on-screen keyboard, hover and click feedback, the loading and
// page-transition animations, material values and a few helpers. Each works on its own object.
namespace Quintor::Portix::Menu::Scripts {

class KeyboardController : public Kelvo::Component {
    PLAIN_OBJECT(KeyboardController, Kelvo::Component)
};

ENUM(KeyboardUsage, SearchSimulation, EnterEmail, EnterPassword);

/// Keeps a short typed text centred, and lets a long one grow to the left from the right edge.
class KeyboardTextController : public Kelvo::Component {
    OBJECT(KeyboardTextController, Kelvo::Component)

public:
    static constexpr float ShortWidth = 300;
    static constexpr float Shift = 148;

    bool IsShortMode() const { return _isShortMode; }

protected:
    void OnUpdate() override;

private:
    bool _isShortMode = true;
};

/// Lifts a key of the on-screen keyboard towards the user while the pointer is over it.
class KeyboardCanvasOnHover : public Kelvo::Component {
    OBJECT(KeyboardCanvasOnHover, Kelvo::Component)

public:
    float HoverMoveZ = 0.02f;

    void ToggleHover(bool isHover);

protected:
    void OnStart() override;

private:
    void OnHover(Kelvo::GameObject& object, bool isOver);

    Weak<Kelvo::UIWidget> _background;
};

/// The blinking caret of a typed text.
class InsertionPointController : public Kelvo::Component {
    OBJECT(InsertionPointController, Kelvo::Component)

public:
    Weak<Kelvo::UILabel> caretLabel;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Blink();

    bool _isActive = false;
};

/// Moves a button towards the user while the pointer is over it, and back when it leaves.
class AnimButtonOnHover : public Kelvo::Component {
    OBJECT(AnimButtonOnHover, Kelvo::Component)

public:
    float zOffset = -0.25f;
    float TransitionTime = 0.2f;
    Kelvo::EaseType EasingIn = Kelvo::EaseType::OutCubic;
    Kelvo::EaseType EasingOut = Kelvo::EaseType::OutCubic;

    void Initialize();
    void OnPointerEnter();
    void OnPointerExit();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHover(Kelvo::GameObject& object, bool isOver);
    void TweenTo(Kelvo::Vector3 target, Kelvo::EaseType ease);

    Kelvo::Vector3 _startPosition;
    Kelvo::Vector3 _offsetPosition;
    bool _isInitialized = false;
};

/// The four feedback sounds of the menu.
class MenuAudioLibrary : public Kelvo::Component, public KelvoBehaviourSingleton<MenuAudioLibrary> {
    OBJECT(MenuAudioLibrary, Kelvo::Component)

public:
    Weak<Kelvo::AudioSource> CardOnHover;
    Weak<Kelvo::AudioSource> CardOnClick;
    Weak<Kelvo::AudioSource> BtnOnHover;
    Weak<Kelvo::AudioSource> BtnOnClick;
};

/// Plays the library's click and hover sounds for the button on its object.
class ButtonSoundsTrigger : public Kelvo::Component {
    OBJECT(ButtonSoundsTrigger, Kelvo::Component)

public:
    NESTED_ENUM(ElementType, Default, Btn, Card);

    ElementType Type = ElementType::Default;

    void AddListener();

protected:
    void OnStart() override;

private:
    void OnHover(Kelvo::GameObject& object, bool isOver);
    void OnClicked();

    Weak<Kelvo::AudioSource> _clickSound;
    Weak<Kelvo::AudioSource> _hoverSound;
};

/// Colours a text while the pointer is over its object.
class TextColorController : public Kelvo::Component {
    OBJECT(TextColorController, Kelvo::Component)

public:
    Kelvo::Color inactiveColor = Kelvo::Color::White;
    Kelvo::Color activeColor{0.2f, 0.7f, 1};
    Weak<Kelvo::UILabel> textToChange;

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    void SetActiveLook(bool isActive);
};

/// Collapses a window while something loads, and shows a symbol in its place.
class LoadingAnimController : public Kelvo::Component {
    OBJECT(LoadingAnimController, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> mainWindow;
    Weak<Kelvo::GameObject> loadingSymbol;
    Kelvo::EaseType easeType = Kelvo::EaseType::InOutCubic;
    float windowInTime = 0.3f;
    float windowOutTime = 0.3f;

    bool IsAnimationActive() const { return _isAnimationActive; }
    void SetAnimationActive(bool value) { _isAnimationActive = value; }

    void InitiateAnimation();
    void StopAnimation();

private:
    bool _isAnimationActive = false;
};

/// Collapses a window, lets its content be switched, and opens it again.
class TransitionAnimationHelper : public Kelvo::Component {
    OBJECT(TransitionAnimationHelper, Kelvo::Component)

public:
    static constexpr float CollapseSeconds = 0.4f;

    Weak<Kelvo::GameObject> mainWindow;
    Weak<Kelvo::GameObject> transitionSymbol;

    void AnimOut(std::function<void()> callback);
    void StartAnimIn();
    Routine AnimIn();
    void OnAnimOutEnds();

private:
    std::function<void()> _callback;
    bool _isCollapsed = false;
    int _transitionCount = 0;
};

namespace Components {

/// Writes its two colours into the renderer's own values, without copying the shared material.
class MaterialColorChanger : public Kelvo::Component {
    OBJECT(MaterialColorChanger, Kelvo::Component)

public:
    Kelvo::Color SpecularColor = Kelvo::Color::White;
    Kelvo::Color EmissionColor = Kelvo::Color::Black;

protected:
    void OnUpdate() override;

private:
    std::optional<std::pair<Kelvo::Color, Kelvo::Color>> _written;
};

class MaterialHighlightChanger : public Kelvo::Component {
    OBJECT(MaterialHighlightChanger, Kelvo::Component)

public:
    Kelvo::Color HighlightColor{0, 0, 0, 0};
    float HighlightAmount = 0;

protected:
    void OnUpdate() override;

private:
    Kelvo::Color _writtenColor{0, 0, 0, 0};
    float _writtenAmount = 0;
};

} // namespace Components

/// Holds its object on the x axis of its parent.
class PosFixer : public Kelvo::Component {
    OBJECT(PosFixer, Kelvo::Component)

protected:
    void OnLateUpdate() override { Fix(); }
    void OnPreRender() override { Fix(); }

private:
    void Fix();
};

class TempButton : public Kelvo::Component {
    OBJECT(TempButton, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> objectToDisable;
    Weak<Kelvo::GameObject> objectToEnable;

    void DoTransition();
};

/// Hides the menu's three player rigs; the scene shows the one it wants.
class UniversalPlayerSwitcher : public Kelvo::Component {
    OBJECT(UniversalPlayerSwitcher, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> DaydreamPlayer;
    Weak<Kelvo::GameObject> ZurozuPlayer;
    Weak<Kelvo::GameObject> PicoPlayer;

protected:
    void OnCreate() override;
};

namespace Extensions {

/// "?" and the pairs as key=value in key order, joined by "&", unescaped; empty without pairs.
std::string GenerateBody(const Kelvo::WebRequest& request, const std::map<std::string, std::string>& sortedPairs);

} // namespace Extensions

} // namespace Quintor::Portix::Menu::Scripts
