#pragma once

#include "authoring/protocol/Service.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Builder::Services {

/// The author's keyboard and mouse in the canvas, once per frame: the camera flies freely, shortcut keys
/// undo, redo, save, zoom out and dump expressions, arrow keys with a modifier ask the tool to move, rotate or
/// delete the selection, and the mouse drives the gesture that the command service runs.
class InputService : public Service {
    OBJECT(InputService, Service)

public:
    static constexpr float RotationStep = 1.0f;
    static constexpr float MovementStep = 1.0f;
    static constexpr float MinimumRotationY = -50.0f;
    static constexpr float MaximumRotationY = 50.0f;
    static constexpr float MovementSpeed = 0.1f;
    // The two names are swapped against what they turn; the formulas use each as its value says.
    static constexpr float FreeMovementVerticalMouseSensitivity = 65.0f;
    static constexpr float FreeMovementHorizontalMouseSensitivity = 100.0f;

    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    bool IsFreeMovementEnabled() const { return _isFreeMovementEnabled; }
    void SetIsFreeMovementEnabled(bool value) { _isFreeMovementEnabled = value; }
    bool IsZoomOutEnabled() const { return _isZoomOutEnabled; }
    void SetIsZoomOutEnabled(bool value) { _isZoomOutEnabled = value; }

    /// A modifier is held, or an element is being dragged.
    bool IsElementManupulationActive() const;
    void UpdateLastMouseData(Model::Vector2 mouseData);

    void UpdateHandler();

private:
    void HandleSelectedElementKeyboard();
    void HandleFreeMovement();
    void CalculateLookingAngle(Model::Vector2 mouse);
    void CalculatePosition(Model::Vector2 movement);
    void HandleMouse();
    void IsFocusInProgressPropertyChangeHandler(bool newValue);
    void IsKivtabEnlargedChangeHandler(bool newValue);

    bool _isFreeMovementEnabled = true;
    bool _isZoomOutEnabled = true;
    float _lastFreeMovementMousePosX = 0;
    float _lastFreeMovementMousePosY = 0;
    bool _isFocusingInProgress = false;
    bool _isKivtabEnlarged = false;
    bool _isSubscribed = false;
    Weak<DependencyObject> _focusManager;
    Weak<DependencyObject> _kivtabHand;
};

/// Turns the player's free look off while a gesture runs, so that the drag moves the object, not the view.
class PlayerService : public Service {
    OBJECT(PlayerService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

private:
    void CommandServiceCurrentOperatorChangedHandler(DependencyObject& sender,
                                                     const DependencyPropertyChangedEventArgs& change);

    bool _isSubscribed = false;
};

/// Sends the tool a scene-activity notification with its parameters.
void SendSceneActivity(const std::string& type, std::vector<Kit::Value> parameters);

} // namespace Zemra::Zarar::Builder::Services
