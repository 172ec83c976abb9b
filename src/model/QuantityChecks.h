#pragma once

#include "kit/Kit.h"

namespace Kit {
class XmlElement;
}

namespace Zemra::Zarar::Model {

/// Refuses an amount, a number of moles or a capacity that no container can hold, and a recording's interval that is
/// no number of seconds, with the attribute and the line of the element that the model was just read from: not a
/// number, or below nothing, or for moles and intervals infinite. A lab would else run on it without a word: a
/// capacity that is not a number takes every amount, and such an interval samples at every step for good.
void CheckQuantities(const Object& model, const Kit::XmlElement& element);

} // namespace Zemra::Zarar::Model
