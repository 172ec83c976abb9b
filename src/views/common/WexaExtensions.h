#pragma once

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::Helpers::Extensions::WexaExtensions {

/// Lets the wheel scroll on over a clickable widget. Tells whether the object is one, and lies in a scroll view.
bool CheckAndAddUIScrollWheelView(Kelvo::GameObject& object);

} // namespace Zemra::Zarar::Helpers::Extensions::WexaExtensions
