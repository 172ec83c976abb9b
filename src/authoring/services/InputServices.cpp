/*
 * Polls keyboard and mouse on the builder's update event and turns them into engine calls, command
 * service calls, player movement or notifications to the tool. One update handles shortcuts first,
 * then the free camera, then the running gesture, so the camera step still sees a gesture that the
 * same update is about to finish. The flags for focusing and for the enlarged tablet arrive
 * through property handlers and, with the held modifiers and the current operator, decide whether
 * the camera may move. The mouse position stored at the end of the camera step is the base for the
 * next look delta. A second service follows the current operator and switches the player's free
 * look.
 */
#include "authoring/services/InputServices.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/MoveOperators.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/Messages.h"
#include "core/debugging/ExpressionDebugger.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "platform/input/Input.h"
#include "platform/math/Geometry.h"
#include "platform/render/components/Camera.h"
#include "platform/system/Screen.h"
#include "platform/widgets/events/UICamera.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Builder::Services {

using Kelvo::KeyCode;
namespace Input = Kelvo::Input;

namespace {

// Command is treated like Control, so the shortcuts work with either key on either side of the
// keyboard.
bool IsControlHeld() {
    return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
           Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand);
}

bool IsShiftHeld() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

// Gives 1, -1 or 0 for keys that went down in this frame, so a held key makes one step, not a
// stream of them. If both go down together, the positive key wins.
int KeyAxis(KeyCode positive, KeyCode negative) {
    if (Input::GetKeyDown(positive)) {
        return 1;
    }
    return Input::GetKeyDown(negative) ? -1 : 0;
}

// Gives 1, -1 or 0 for as long as keys are held. Two keys for the same direction count once, and
// opposite directions cancel out: W with S gives 1 - 1 = 0.
int HeldAxis(KeyCode positive, KeyCode alternative, KeyCode negative, KeyCode negativeAlternative) {
    const int plus = Input::GetKey(positive) || Input::GetKey(alternative) ? 1 : 0;
    const int minus = Input::GetKey(negative) || Input::GetKey(negativeAlternative) ? 1 : 0;
    return plus - minus;
}

} // namespace

void SendSceneActivity(const std::string& type, std::vector<Kit::Value> parameters) {
    DataContracts::Api::MessageFromKelvo message;
    message.Type = DataContracts::Api::MessageFromKelvoType::SceneActivityNotification;
    message.SceneActivityType = type;
    message.SceneActivityParams = std::move(parameters);
    Managers::CommunicationManager::GetInstance().SendMessage(message);
}

void InputService::Describe(TypeBuilder<InputService>& type) {
    type.Member("IsFreeMovementEnabled", &InputService::IsFreeMovementEnabled)
        .Member("IsZoomOutEnabled", &InputService::IsZoomOutEnabled);
}

void InputService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

// Both property handlers are also invoked once on registration, so the flags hold the current
// state from the start and not just after the next change.
void InputService::Initialize() {
    GetBuilder().GetUpdate() += {this, &InputService::UpdateHandler};
    _isSubscribed = true;
    if (const Ptr<Zarar::Interfaces::IFocusManager> focusManager = GetEngine().GetFocusManager()) {
        // Kept weakly so that Destroy can detach from this same object, or skip it if it is gone
        // by then. The hand below is kept for the same reason.
        _focusManager = &focusManager->AsDependencyObject();
        _focusManager->AddHandlerAndInvokeOnce(Zarar::Core::FocusManager::IsFocusInProgressProperty,
                                               {this, &InputService::IsFocusInProgressPropertyChangeHandler});
    }
    // Builder mode also starts without a tablet; the tablet then counts as lowered.
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    if (const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr) {
        _kivtabHand = hand;
        hand->AddHandlerAndInvokeOnce(ViewModels::Hand::IsKivtabEnlargedProperty,
                                      {this, &InputService::IsKivtabEnlargedChangeHandler});
    }
}

// Does nothing unless Initialize has run; clearing the flag first makes a second call return at
// once.
void InputService::Destroy() {
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    GetBuilder().GetUpdate() -= {this, &InputService::UpdateHandler};
    if (const Ptr<DependencyObject> focusManager = _focusManager) {
        focusManager->RemoveHandler(Zarar::Core::FocusManager::IsFocusInProgressProperty,
                                    {this, &InputService::IsFocusInProgressPropertyChangeHandler});
    }
    if (const Ptr<DependencyObject> hand = _kivtabHand) {
        hand->RemoveHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                            {this, &InputService::IsKivtabEnlargedChangeHandler});
    }
}

bool InputService::IsElementManupulationActive() const {
    if (IsControlHeld() || IsShiftHeld()) {
        return true;
    }
    const Ptr<CommandService> commands = GetBuilder().GetCommandService();
    const Ptr<Interfaces::ICommandOperator> current = commands ? commands->GetCurrentOperator() : nullptr;
    // Of the operators, only an element move counts; the others leave the result false.
    return Is<Commands::Operators::ElementMoveOperator>(current);
}

void InputService::UpdateLastMouseData(Model::Vector2 mouseData) {
    _lastFreeMovementMousePosX = mouseData.X;
    _lastFreeMovementMousePosY = mouseData.Y;
}

void InputService::UpdateHandler() {
    if (!GetBuilder().IsInputEnabled()) {
        return;
    }
    if (_isZoomOutEnabled && Input::GetMouseButtonDown(1)) {
        GetEngine().ZoomOut(true);
    }
    if (Input::GetKeyUp(KeyCode::F2)) {
        GetEngine().SaveGame();
    }
    // Undo and redo need a command service, while the other shortcuts work without one. If Z and Y
    // go down in the same frame, only the undo runs.
    if (const Ptr<CommandService> commands = GetBuilder().GetCommandService(); commands && IsControlHeld()) {
        if (Input::GetKeyDown(KeyCode::Z)) {
            commands->Undo();
        } else if (Input::GetKeyDown(KeyCode::Y)) {
            commands->Redo();
        }
    }
    HandleSelectedElementKeyboard();
    HandleFreeMovement();
    if (Input::GetKeyDown(KeyCode::F6)) {
        Zarar::Core::MarkupExtensions::ExpressionDebugging::ExpressionDebuggerManager::
            WriteDebugDataForAllRegisteredExpressions();
    }
    HandleMouse();
}

// The two modifier blocks are independent. With Control and Shift both held, pressing the right
// arrow sends a Move of (1, 0) and then a Rotate of 1.
void InputService::HandleSelectedElementKeyboard() {
    if (IsControlHeld()) {
        const int x = KeyAxis(KeyCode::RightArrow, KeyCode::LeftArrow);
        const int y = KeyAxis(KeyCode::UpArrow, KeyCode::DownArrow);
        if (x != 0 || y != 0) {
            // Left and up pressed in the same frame give x = -1 and y = 1, which go out as a
            // single Move of (-1, 1).
            SendSceneActivity("Move", {Kit::Value(Model::Vector2{x * MovementStep, y * MovementStep})});
        }
        if (Input::GetKeyDown(KeyCode::Delete)) {
            SendSceneActivity("Delete", {});
        }
    }
    if (IsShiftHeld()) {
        if (const int r = KeyAxis(KeyCode::RightArrow, KeyCode::LeftArrow); r != 0) {
            SendSceneActivity("Rotate", {Kit::Value(r * RotationStep)});
        }
    }
}

// The arrow keys serve the camera and the selection alike. The check for an active manipulation
// keeps a press with a modifier from also moving the player.
void InputService::HandleFreeMovement() {
    const int forward = HeldAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    const int side = HeldAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    const Kelvo::Vector2 mouse = Input::GetMousePosition();
    if (_isFreeMovementEnabled && !_isFocusingInProgress && !_isKivtabEnlarged && !IsElementManupulationActive()) {
        CalculateLookingAngle({mouse.x, mouse.y});
        CalculatePosition({static_cast<float>(forward), static_cast<float>(side)});
    }
    // Stored even when the camera may not move. Otherwise the first permitted drag would be
    // measured from an old position and the view would jump.
    UpdateLastMouseData({mouse.x, mouse.y});
}

// Turns the view by the mouse travel since the stored position while the left button is held. A
// pointer over a widget is ignored, so that dragging in the interface does not turn the camera.
void InputService::CalculateLookingAngle(Model::Vector2 mouse) {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    if (!player || !Input::GetMouseButton(0) || Kelvo::UICamera::GetHoveredObject() ||
        Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::RightShift) || IsShiftHeld()) {
        return;
    }
    // Both axes are divided by the height, so the width of the window has no effect on the turn.
    // With a height of 1000, a mouse Y larger by 100 adds 10 degrees of pitch, and a mouse X
    // larger by 100 takes 6.5 degrees off the yaw. The lower bound of 1 prevents a division by
    // zero.
    const float height = static_cast<float>(std::max(1, Kelvo::Screen::GetHeight()));
    const Model::Vector2 look = player->GetCurrentLookAngle();
    float pitch = look.X + (mouse.Y - _lastFreeMovementMousePosY) / height * FreeMovementHorizontalMouseSensitivity;
    // A pitch of 350 means 10 degrees the other way and becomes -10. Without this step the clamp
    // would turn it into 50.
    if (pitch > 180) {
        pitch -= 360;
    }
    pitch = std::clamp(pitch, MinimumRotationY, MaximumRotationY);
    const float yaw = look.Y - (mouse.X - _lastFreeMovementMousePosX) / height * FreeMovementVerticalMouseSensitivity;
    // In the frame of the press the stored position still dates from before the drag, so turning
    // starts with the next frame.
    if (!Input::GetMouseButtonDown(0)) {
        player->SetCurrentLookAngle({pitch, yaw});
    }
}

// X of the argument is forward and Y is sideways, positive to the left because A is the positive
// key. The step is turned by the yaw on the ground plane and the height stays as it is. At yaw 0,
// forward adds 0.1 to Z and left takes 0.1 from X; at yaw 90, forward adds 0.1 to X.
void InputService::CalculatePosition(Model::Vector2 movement) {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    if (!player || (movement.X == 0 && movement.Y == 0)) {
        return;
    }
    const float forward = movement.X;
    const float side = movement.Y;
    // The look angle is in degrees, while sin and cos expect radians.
    const float yaw = player->GetCurrentLookAngle().Y * 0.017453292f;
    const Model::Vector3 position = player->GetCurrentPosition();
    player->SetCurrentPosition({position.X + (forward * std::sin(yaw) - side * std::cos(yaw)) * MovementSpeed,
                                position.Y,
                                position.Z + (side * std::sin(yaw) + forward * std::cos(yaw)) * MovementSpeed});
}

void InputService::HandleMouse() {
    const Ptr<CommandService> commands = GetBuilder().GetCommandService();
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    if (!commands || !commands->GetCurrentOperator() || !camera) {
        return;
    }
    const Kelvo::Vector2 mouse = Input::GetMousePosition();
    if (!camera->GetPixelRect().Contains(mouse)) {
        return;
    }
    // The release ends the gesture without another update, and the return keeps the finished
    // operator from being updated afterwards.
    if (Input::GetMouseButtonUp(0)) {
        commands->FinishCurrentOperator();
        return;
    }
    Core::DragOperatorUpdateArguments arguments;
    arguments.TargetPosition = {mouse.x, mouse.y, 0};
    commands->UpdateCurrentOperator(arguments);
}

// Runs when focusing starts and when it ends, and once during Initialize. The player and its view
// can be absent, so both are checked before the refresh.
void InputService::IsFocusInProgressPropertyChangeHandler(bool newValue) {
    _isFocusingInProgress = newValue;
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    if (const Ptr<Views::PlayerView> view = player ? Cast<Views::PlayerView>(player->GetView()) : nullptr;
        view && player->IsShown()) {
        view->RefreshPositionAndLookingAngle();
    }
}

void InputService::IsKivtabEnlargedChangeHandler(bool newValue) {
    _isKivtabEnlarged = newValue;
}

void PlayerService::Describe(TypeBuilder<PlayerService>& /*type*/) {}

void PlayerService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void PlayerService::Initialize() {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<CommandService> commands = GetBuilder().GetCommandService();
    // Without the free look check, the end of a gesture would switch free look on for a player
    // that started without it.
    if (!player || !commands || !player->IsFreeLook()) {
        return;
    }
    commands->AddHandler(CommandService::CurrentOperatorProperty,
                         {this, &PlayerService::CommandServiceCurrentOperatorChangedHandler});
    _isSubscribed = true;
}

void PlayerService::Destroy() {
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    if (const Ptr<CommandService> commands = GetBuilder().GetCommandService()) {
        commands->RemoveHandler(CommandService::CurrentOperatorProperty,
                                {this, &PlayerService::CommandServiceCurrentOperatorChangedHandler});
    }
}

void PlayerService::CommandServiceCurrentOperatorChangedHandler(DependencyObject& /*sender*/,
                                                                const DependencyPropertyChangedEventArgs& change) {
    if (const Ptr<ViewModels::Player> player = GetEngine().GetPlayer()) {
        // A null value means that no operator is running, so free look comes back; any operator
        // turns it off.
        player->SetIsFreeLook(change.NewValue.IsNull());
    }
}

} // namespace Zemra::Zarar::Builder::Services
