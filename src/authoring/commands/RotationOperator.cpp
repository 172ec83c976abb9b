/*
 * Turns the pointer's sideways travel into a setter of the element's rotation. Start notes the
 * pointer's x and the starting angle, and Update measures from those two numbers, so Start has to
 * run before the first Update. Both return early once the weakly held element is gone.
 */
#include "authoring/commands/RotationOperator.h"

#include "authoring/commands/SetterCommand.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/scene/elements/ElementView.h"

#include <cmath>

namespace Zemra::Zarar::Builder::Commands::Operators {

void RotationOperator::Init(Ptr<ViewModels::Element> element) {
    _element = element;
}

// A rotation that is not a number is not set: the start is the angle the scene object shows.
void RotationOperator::Start() {
    _startPositionX = Kelvo::Input::GetMousePosition().x;
    _startElementRotation = 0;
    const Ptr<ViewModels::Element> element = _element;
    if (!element) {
        return;
    }
    if (!std::isnan(element->GetRotation())) {
        _startElementRotation = element->GetRotation();
    } else if (const auto view = Cast<Views::ElementView>(element->GetView())) {
        if (const Ptr<Kelvo::Transform> transform = view->GetTransform()) {
            _startElementRotation = transform->GetLocalEulerAngles().y;
        }
    }
}

void RotationOperator::Update(Interfaces::IOperatorUpdateArguments&) {
    const Ptr<ViewModels::Element> element = _element;
    if (!element) {
        return;
    }
    // The floor of 1 keeps the division defined when the screen reports no width. From 10 degrees,
    // 480 pixels to the right on a 1920-pixel screen give 10 + 480 / 1920 * -300 = -65.
    const float width = static_cast<float>(std::max(1, Kelvo::Screen::GetWidth()));
    const float angle =
        _startElementRotation + (Kelvo::Input::GetMousePosition().x - _startPositionX) / width * -RotationStep;
    _command = Make<SetterCommand>(*element, ViewModels::Element::RotationProperty, Kit::Value(angle));
}

} // namespace Zemra::Zarar::Builder::Commands::Operators
