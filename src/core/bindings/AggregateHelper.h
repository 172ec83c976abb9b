#pragma once

#include "core/collections/IObservableCollection.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

ENUM(Aggregate, None, Sum, Product, Max, Min, Average, AllTrue, AllFalse, AnyTrue, AnyFalse, Count, Any, Single, First,
     Last);

namespace AggregateHelper {

/// Reduces a collection to one value. Numbers stay integers as long as every item is one.
Value CalculateAggregatedValue(Interfaces::IObservableCollection& collection, Aggregate aggregate);

/// Whether the items as they stand give the aggregate a value: a function of the items' numbers or truths needs a value
/// of every item, and one that has nothing to give for no items needs one. A shelf that is still being filled, or an
/// item whose own binding has not given it a value yet, does not.
bool HasItemsFor(const Interfaces::IObservableCollection& collection, Aggregate aggregate);

} // namespace AggregateHelper

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
