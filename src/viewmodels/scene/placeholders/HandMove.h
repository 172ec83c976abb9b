#pragma once

namespace Zemra::Zarar::ViewModels {

/// What a hand that the learner's click sent does as it gets there: with an element at a placeholder, or with what
/// one container holds over another, simple contents or layers of mixtures.
enum class HandMove { PickUp, Drop, Trash, Pour, PourMixtures };

} // namespace Zemra::Zarar::ViewModels
