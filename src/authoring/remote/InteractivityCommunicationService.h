#pragma once

#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Builder::Managers {
class ConversationManager;
class GUIManager;
class HighlightManager;
class StateManager;
} // namespace Zemra::Zarar::Builder::Managers

namespace Zemra::Zarar::Builder::DataContracts::Interactivity {

/// The answer to a move or rotate request; a refusal is an answer, not a failed call.
struct InteractivityResult {
    VALUE_TYPE(InteractivityResult)

    static void Describe(TypeBuilder<InteractivityResult>& type) {
        type.Field("IsSuccess", &InteractivityResult::IsSuccess)
            .Field("ErrorMessage", &InteractivityResult::ErrorMessage);
    }

    static InteractivityResult Success() { return {true, std::nullopt}; }
    static InteractivityResult Fail(std::string errorMessage) { return {false, std::move(errorMessage)}; }

    bool IsSuccess = false;
    std::optional<std::string> ErrorMessage;
};

} // namespace Zemra::Zarar::Builder::DataContracts::Interactivity

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "Interactivity": what the author does with pointer and keyboard in the canvas once the tool has decided on
/// it: which object a click selects, showing the selection, focusing the camera, and moving and rotating
/// elements and GUI widgets by small undoable steps.
class InteractivityCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(InteractivityCommunicationService, Object)

public:
    using InteractivityResult = DataContracts::Interactivity::InteractivityResult;

    static constexpr float MovementMultiplier = 0.1f;
    static constexpr float RotationMultiplier = 10;

    void Init(Ptr<Interfaces::IBuilder> builder);

    Ptr<DependencyObject> GetViewableToSelect(Ptr<DependencyObject> viewableSelectedByUser,
                                              Ptr<DependencyObject> currentSelected);
    void ApplySelectionTo3dScene(Ptr<DependencyObject> viewModel, bool isGUIEditingMode);
    Ptr<DependencyObject> GetViewableToFocus(Ptr<DependencyObject> viewableSelectedByUser);
    void Focus(Ptr<DependencyObject> viewable);
    InteractivityResult Move(Ptr<DependencyObject> viewModel, Model::Vector2 movement);
    InteractivityResult Rotate(Ptr<DependencyObject> viewModel, double degrees);
    /// Starts a move gesture: a GUI widget over its panel, an element over the surface it stands on.
    InteractivityResult StartMoving(Ptr<DependencyObject> viewModel);
    InteractivityResult StartRotating(Ptr<DependencyObject> viewModel);
    /// Continues the gesture under way toward the pointer; nothing happens without one.
    void Drag(Model::Vector2 delta);
    /// Shows hidden elements half transparent and clickable, or hides them again.
    void ToggleHiddenElementVisibility(bool isEnabled);

    /// The movement turned from the camera's heading into the frame of the element's parents.
    static Model::Vector2 TurnMovement(Model::Vector2 movement, float cameraHeading, float parentsRotation);
    /// An angle in [0, 360).
    static float NormalizeAngle(float degrees);

private:
    Interfaces::IBuilder& GetBuilder() const;
    /// Runs a setter through the command service, unless it would change nothing.
    void SetProperty(DependencyObject& target, const DependencyProperty& property, Kit::Value value);

    Weak<Interfaces::IBuilder> _builder;
    Ref<Managers::HighlightManager> _highlightManager;
    Ref<Managers::ConversationManager> _conversationManager;
    Ref<Managers::StateManager> _stateManager;
    Ref<Managers::GUIManager> _guiManager;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
