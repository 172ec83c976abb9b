#pragma once

#include "core/collections/IObservableCollection.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

ENUM(Aggregate, None, Sum, Product, Max, Min, Average, AllTrue, AllFalse, AnyTrue, AnyFalse, Count, Any, Single, First,
     Last);

namespace AggregateHelper {

/// Reduces a collection to one value. Numbers stay integers as long as every item is one.
Value CalculateAggregatedValue(Interfaces::IObservableCollection& collection, Aggregate aggregate);

} // namespace AggregateHelper

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
