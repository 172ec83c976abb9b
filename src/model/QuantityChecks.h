#pragma once

#include "kit/Kit.h"

namespace Kit {
class XmlElement;
}

namespace Zemra::Zarar::Model {

/// Refuses an amount, a number of moles or a capacity that no container can hold, with the attribute and the line
/// of the element that the model was just read from: not a number, or below nothing, or for moles infinite. A lab
/// would else run on it without a word, and a capacity that is not a number takes every amount.
void CheckQuantities(const Object& model, const Kit::XmlElement& element);

} // namespace Zemra::Zarar::Model
