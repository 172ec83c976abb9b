/*
 * Turns what the author does with objects in the 3D scene into selections, focus changes and
 * edits. GetViewableToSelect finds what a click should select, ApplySelectionTo3dScene hands the
 * selection to the managers made in Init, and GetViewableToFocus and Focus find the object to
 * focus. Edits take two ways: Move and Rotate set a property at once through a SetterCommand,
 * while StartMoving and StartRotating start an operator in the command service, which Drag then
 * updates. Init has to run first, since it sets the builder and the managers.
 */
#include "authoring/remote/InteractivityCommunicationService.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/MoveOperators.h"
#include "authoring/commands/RotationOperator.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/SmallCommunicationServices.h"
#include "authoring/remote/ViewableInputHelper.h"
#include "authoring/services/ConversationManager.h"
#include "authoring/services/GUIManager.h"
#include "authoring/services/GUIScreenServices.h"
#include "authoring/services/HighlightManager.h"
#include "authoring/services/SelectionServices.h"
#include "kit/text/Format.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/base/FocusableView.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

using Components::ViewableInputHelper::CanMoveOrRotate;
using Components::ViewableInputHelper::GetGameObjectByViewable;
using ViewModels::Element;
using ViewModels::GUIBase;
using ViewModels::Surface;

namespace {

/// Whether walking up from `inner` through GUI widgets reaches `widget`.
bool LiesInWidget(Ptr<GUIBase> inner, const GUIBase& widget) {
    // The first parent that is not a GUI widget ends the climb, and a widget counts as lying in
    // itself.
    for (; inner; inner = Cast<GUIBase>(inner->GetParent())) {
        if (inner == &widget) {
            return true;
        }
    }
    return false;
}

int CountSurfaces(const Element& element) {
    int count = 0;
    if (const Ptr<BaseCollection<Element>> elements = element.GetElements()) {
        for (const Ptr<DependencyObject>& child : elements->GetBaseItems()) {
            count += Is<Surface>(child) ? 1 : 0;
        }
    }
    return count;
}

// A surface gives way to its parent when it is the only surface there, so a click on an element
// with one surface selects the element. With two or more, the surface itself is selected, as the
// parent would not tell which one was meant. Only direct children of the parent are counted.
Ptr<Element> SelectFromSurface(Surface& surface) {
    Ptr<Element> current = &surface;
    while (Is<Surface>(current)) {
        const Ptr<Element> parent = current->GetParentElement();
        if (!parent || CountSurfaces(*parent) != 1) {
            break;
        }
        current = parent;
    }
    return current;
}

Ptr<Element> SelectFromElement(Element& element, Ptr<DependencyObject> currentSelected) {
    if (const Ptr<ViewModels::Viewable> selected = Cast<ViewModels::Viewable>(currentSelected);
        selected && element.IsParentOnSurface(selected)) {
        return &element;
    }
    Ptr<Element> current = &element;
    // The climb ends at the outermost element below a surface, or just below the current
    // selection. With A holding B and B holding C, a click on C that gets this far selects B if A
    // is selected, so the selection can go down level by level.
    for (;;) {
        const Ptr<Element> parent = current->GetParentElement();
        if (!parent || Is<Surface>(parent) || parent == currentSelected) {
            return current;
        }
        current = parent;
    }
}

// The element's own rotation is left out, because the result serves to turn a movement into its
// parent's frame. Parents at 30, NaN and 20 give 50; adding the NaN would make the whole sum NaN.
float ParentsRotation(const Element& element) {
    float sum = 0;
    for (Ptr<Element> parent = element.GetParentElement(); parent; parent = parent->GetParentElement()) {
        if (!std::isnan(parent->GetRotation())) {
            sum += parent->GetRotation();
        }
    }
    return sum;
}

// The turn snaps to a quarter: 100 degrees counts as 90 and turns (0, 1) clockwise into (1, 0),
// while 30 leaves it as it is. The angle has to lie between 0 and 360, as NormalizeAngle gives it,
// because the ranges are tested in rising order without wrapping.
Model::Vector2 TurnByQuadrant(Model::Vector2 vector, float angle, bool clockwise) {
    const float x = vector.X;
    const float y = vector.Y;
    if (angle >= 315 || angle < 45) {
        return vector;
    }
    if (angle < 135) {
        return clockwise ? Model::Vector2{y, -x} : Model::Vector2{-y, x};
    }
    if (angle < 225) {
        return {-x, -y};
    }
    return clockwise ? Model::Vector2{-y, x} : Model::Vector2{y, -x};
}

} // namespace

void InteractivityCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
    _stateManager = Make<Managers::StateManager>();
    // These three managers are made only when there is a builder; the state manager does not
    // depend on one.
    if (builder) {
        _highlightManager = Make<Managers::HighlightManager>();
        _conversationManager = Make<Managers::ConversationManager>(*builder);
        _guiManager = Make<Managers::GUIManager>(*builder);
    }
}

Interfaces::IBuilder& InteractivityCommunicationService::GetBuilder() const {
    return RequireBuilder(_builder, "Interactivity");
}

float InteractivityCommunicationService::NormalizeAngle(float degrees) {
    // std::fmod keeps the sign of its first argument, so -90 stays -90 and the addition makes it
    // 270; 725 becomes 5.
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0) {
        angle += 360;
    }
    return angle;
}

Model::Vector2 InteractivityCommunicationService::TurnMovement(Model::Vector2 movement, float cameraHeading,
                                                               float parentsRotation) {
    // The camera's heading turns the movement from the author's view into the scene, and the
    // parents' rotation is then taken back out to reach the frame of the element's position. With
    // both at 90, (0, 1) becomes (1, 0) and then (0, 1) again.
    const Model::Vector2 byCamera = TurnByQuadrant(movement, NormalizeAngle(cameraHeading), true);
    return TurnByQuadrant(byCamera, NormalizeAngle(parentsRotation), false);
}

Ptr<DependencyObject> InteractivityCommunicationService::GetViewableToSelect(
    Ptr<DependencyObject> viewableSelectedByUser, Ptr<DependencyObject> currentSelected) {
    if (!viewableSelectedByUser) {
        return nullptr;
    }
    if (const Ptr<GUIBase> widget = Cast<GUIBase>(viewableSelectedByUser)) {
        // If the selection is the clicked widget or lies inside it, the clicked widget is taken,
        // so a click on a container leads back out to it. Otherwise the climb stops at the
        // outermost widget or just below the selection: with A around B around C, repeated clicks
        // on C select A, then B, then C.
        if (LiesInWidget(Cast<GUIBase>(currentSelected), *widget)) {
            return widget;
        }
        Ptr<GUIBase> current = widget;
        for (;;) {
            const Ptr<GUIBase> parent = Cast<GUIBase>(current->GetParent());
            if (!parent || parent == currentSelected) {
                return current;
            }
            current = parent;
        }
    }
    // A Surface is itself an Element, so this test has to come before the one for elements.
    if (const Ptr<Surface> surface = Cast<Surface>(viewableSelectedByUser)) {
        return SelectFromSurface(*surface);
    }
    if (const Ptr<Element> element = Cast<Element>(viewableSelectedByUser)) {
        return SelectFromElement(*element, currentSelected);
    }
    return viewableSelectedByUser;
}

void InteractivityCommunicationService::ApplySelectionTo3dScene(Ptr<DependencyObject> viewModel,
                                                                bool isGUIEditingMode) {
    Interfaces::IBuilder& builder = GetBuilder();
    // Anything that is not an IViewModel becomes null here, and the managers are still called with
    // it, so an empty selection takes the same way as a real one.
    const Ptr<IViewModel> selection = Cast<IViewModel>(viewModel);
    _highlightManager->HighlightFor(selection);
    _conversationManager->ShowConversationFor(selection);
    _stateManager->UpdateStatesFor(selection);
    _guiManager->UpdateGUIFocus(selection, isGUIEditingMode);
    if (const Ptr<Services::GUIPageVisibilityService> pages = builder.GetGUIPageVisibilityService()) {
        pages->UpdateVisibilityFor(selection, isGUIEditingMode);
    }
}

Ptr<DependencyObject> InteractivityCommunicationService::GetViewableToFocus(
    Ptr<DependencyObject> viewableSelectedByUser) {
    const Ptr<GUIBase> widget = Cast<GUIBase>(viewableSelectedByUser);
    if (!widget) {
        return viewableSelectedByUser;
    }
    // The widget may be the GUIScreen itself, so the cast is tried before the search among the
    // parents. A widget outside any GUIScreen is returned as it is.
    Ptr<ViewModels::GUI::GUIScreen> screen = Cast<ViewModels::GUI::GUIScreen>(widget);
    if (!screen) {
        screen = widget->GetParent<ViewModels::GUI::GUIScreen>();
    }
    if (!screen) {
        return widget;
    }
    return Cast<DependencyObject>(screen->GetScreen());
}

// Climbs from the object through its parents and focuses the first one whose view has a camera.
// Surfaces are passed over even if their view has one, and nothing happens when no object fits.
void InteractivityCommunicationService::Focus(Ptr<DependencyObject> viewable) {
    for (Ptr<ViewModels::Viewable> current = Cast<ViewModels::Viewable>(viewable); current;
         current = current->GetParent<ViewModels::Viewable>()) {
        const Ptr<ViewModels::Focusable> focusable = Cast<ViewModels::Focusable>(current);
        if (!focusable || Is<Surface>(focusable)) {
            continue;
        }
        const Ptr<Views::FocusableView> view = Cast<Views::FocusableView>(focusable->GetView());
        if (view && view->GetCamera()) {
            focusable->Focus(false);
            return;
        }
    }
}

InteractivityCommunicationService::InteractivityResult InteractivityCommunicationService::Move(
    Ptr<DependencyObject> viewModel, Model::Vector2 movement) {
    if (const Ptr<Element> element = Cast<Element>(viewModel)) {
        if (!CanMoveOrRotate(*element)) {
            return InteractivityResult::Fail("This element is not Movable.");
        }
        // Without a main camera the heading counts as 0, so only the parents' rotation turns the
        // movement.
        const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
        const float heading = camera ? camera->GetGameObject().GetTransform().GetEulerAngles().y : 0;
        const Model::Vector2 turned = TurnMovement(movement, heading, ParentsRotation(*element));
        const Ptr<Kelvo::GameObject> object = GetGameObjectByViewable(element);
        // The move starts from the game object's present local position, or from the view model's
        // position if there is no game object. The element's X and Y are the object's x and z; the
        // height y does not enter the new value.
        const Kelvo::Vector3 local = object ? object->GetTransform().GetLocalPosition()
                                            : Kelvo::Vector3{element->GetPosition().X, 0, element->GetPosition().Y};
        SetProperty(*element, Element::PositionProperty,
                    Model::Vector2{local.x + turned.X * MovementMultiplier, local.z + turned.Y * MovementMultiplier});
        return InteractivityResult::Success();
    }
    if (const Ptr<GUIBase> widget = Cast<GUIBase>(viewModel)) {
        // A widget's position is set as text in the form "x,y". The vertical part is subtracted
        // here, whereas for elements it is added.
        const Model::Vector2 actual = widget->GetActualPosition();
        SetProperty(
            *widget, GUIBase::PositionProperty,
            Format("{0},{1}", actual.X + movement.X * MovementMultiplier, actual.Y - movement.Y * MovementMultiplier));
        return InteractivityResult::Success();
    }
    return InteractivityResult::Fail("There is nothing to Move.");
}

InteractivityCommunicationService::InteractivityResult InteractivityCommunicationService::Rotate(
    Ptr<DependencyObject> viewModel, double degrees) {
    const Ptr<Element> element = Cast<Element>(viewModel);
    if (!element) {
        return InteractivityResult::Fail("There is nothing to Rotate.");
    }
    if (!CanMoveOrRotate(*element)) {
        return InteractivityResult::Fail("This element is not Rotatable.");
    }
    const Ptr<Kelvo::GameObject> object = GetGameObjectByViewable(element);
    // The turn is added to the present angle about y and the sum is not wrapped: a turn of 20 from
    // 350 gives 370.
    const float current = object ? object->GetTransform().GetLocalEulerAngles().y : element->GetRotation();
    SetProperty(*element, Element::RotationProperty, static_cast<float>(degrees * RotationMultiplier) + current);
    return InteractivityResult::Success();
}

InteractivityCommunicationService::InteractivityResult InteractivityCommunicationService::StartMoving(
    Ptr<DependencyObject> viewModel) {
    using Commands::Operators::ElementMoveOperator;
    const Ptr<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(viewModel);
    if (!viewable) {
        return InteractivityResult::Fail("There is nothing to move");
    }
    // Move can work from the view model alone, but an operator needs the game object and, for an
    // element, also the surface it moves on.
    const Ptr<Kelvo::GameObject> object = GetGameObjectByViewable(viewable);
    if (!object) {
        return InteractivityResult::Fail("Cannot find target GameObject");
    }
    Services::CommandService& commands = Require(GetBuilder().GetCommandService(), "commandService");
    if (const Ptr<GUIBase> widget = Cast<GUIBase>(viewable)) {
        if (!Components::ViewableInputHelper::CanMove(*widget)) {
            return InteractivityResult::Fail("Cannot move GUI Element");
        }
        commands.StartOperator(*Make<Commands::Operators::GUIMoveOperator>(*widget, *object));
    } else if (const Ptr<Element> element = Cast<Element>(viewable)) {
        if (!CanMoveOrRotate(*element)) {
            return InteractivityResult::Fail("Cannot move Element");
        }
        const Ptr<Kelvo::GameObject> surface = ElementMoveOperator::GetTargetSurfaceGameObject(element);
        if (!surface) {
            return InteractivityResult::Fail("Cannot find Surface to move in");
        }
        commands.StartOperator(*Make<ElementMoveOperator>(*element, *object, *surface));
    } else {
        return InteractivityResult::Fail("Unexpected moving target type");
    }
    return InteractivityResult::Success();
}

InteractivityCommunicationService::InteractivityResult InteractivityCommunicationService::StartRotating(
    Ptr<DependencyObject> viewModel) {
    if (!Is<ViewModels::Viewable>(viewModel)) {
        return InteractivityResult::Fail("There is nothing to rotate");
    }
    // A viewable that is not an element, such as a GUI widget, gets past the check above and fails
    // here with a message of its own.
    const Ptr<Element> element = Cast<Element>(viewModel);
    if (!element) {
        return InteractivityResult::Fail("Unexpected rotation target type");
    }
    if (!CanMoveOrRotate(*element)) {
        return InteractivityResult::Fail("Cannot rotate Element");
    }
    Require(GetBuilder().GetCommandService(), "commandService")
        .StartOperator(*Make<Commands::Operators::RotationOperator>(element));
    return InteractivityResult::Success();
}

// The operator gets both the caller's delta and the pointer position read at this moment, with z
// at 0. StartMoving or StartRotating comes before this, as it supplies the operator to update.
void InteractivityCommunicationService::Drag(Model::Vector2 delta) {
    const Kelvo::Vector2 pointer = Kelvo::Input::GetMousePosition();
    Core::DragOperatorUpdateArguments arguments;
    arguments.Delta = delta;
    arguments.TargetPosition = Model::Vector3{pointer.x, pointer.y, 0};
    Require(GetBuilder().GetCommandService(), "commandService").UpdateCurrentOperator(arguments);
}

void InteractivityCommunicationService::ToggleHiddenElementVisibility(bool isEnabled) {
    Components::BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(isEnabled);
}

void InteractivityCommunicationService::SetProperty(DependencyObject& target, const DependencyProperty& property,
                                                    Kit::Value value) {
    const auto setter = Make<Commands::SetterCommand>(target, property, std::move(value));
    // A value equal to the present one ends here, so a change that alters nothing never reaches
    // the command service.
    if (setter->AreValuesEqual()) {
        return;
    }
    Require(GetBuilder().GetCommandService(), "commandService").Execute(*setter);
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
