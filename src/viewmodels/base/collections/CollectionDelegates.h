#pragma once

#include <span>

#include "core/properties/DependencyProperty.h"
#include "engine/Forward.h"

namespace Tirnel {

using ChangedItems = std::span<const Ptr<Zemra::Zarar::DependencyObject>>;

/// Hears of one insertion or removal; the other side is empty.
using OnChangeDelegate = Delegate<void(CollectionBase& sender, ChangedItems itemsAdded, ChangedItems itemsRemoved)>;

} // namespace Tirnel
