/*
 * Reduces a collection to one value by the chosen aggregate. Position and count functions ask the
 * collection directly, while numeric and boolean ones take all its values and check their types
 * first. `HasItemsFor` tells beforehand whether the items are there for the calculation: it looks
 * for nulls and emptiness, not for wrong types. So `AllTrue` over the single item 1 passes there
 * and still throws in `CalculateAggregatedValue`.
 */
#include "core/bindings/AggregateHelper.h"

#include "foundation/Exceptions.h"
#include "kit/object/Convert.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::AggregateHelper {

namespace {

std::string ListItems(const std::vector<Value>& items) {
    return Text::Join("\n", items, [](const Value& item) {
        // A null item is handled first, so that its type is not asked for.
        return item.IsNull() ? "null" : Format("{0} : {1}", item, item.GetType()->GetName());
    });
}

std::optional<double> TryConvertToDouble(const Value& item) {
    try {
        return item.IsNull() ? std::nullopt : std::optional(Convert::ToDouble(item));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

int Combine(int left, int right, Aggregate aggregate) {
    switch (aggregate) {
    case Aggregate::Product:
        return Number::WrappingMultiply(left, right);
    case Aggregate::Max:
        return std::max(left, right);
    case Aggregate::Min:
        return std::min(left, right);
    default:
        // Stands for the sum. `Average` does not get here, as `CalculateNumeric` reduces with
        // `Sum` and divides.
        return Number::WrappingAdd(left, right);
    }
}

/// NaN counts as smaller than any number.
double Combine(double left, double right, Aggregate aggregate) {
    switch (aggregate) {
    case Aggregate::Product:
        return left * right;
    case Aggregate::Max:
        return std::fmax(left, right);
    case Aggregate::Min:
        // Once left is NaN it stays, because no comparison with it is true: 4, NaN, 1 gives NaN.
        // In contrast, `std::fmax` above passes over NaN, so the same items have the maximum 4.
        return right < left || std::isnan(right) ? right : left;
    default:
        return left + right;
    }
}

template <typename T>
T Reduce(const std::vector<T>& numbers, Aggregate aggregate) {
    // Starting from the first number spares a neutral element for each aggregate, but the list
    // must not be empty; `CalculateNumeric` checks that before.
    return std::accumulate(numbers.begin() + 1, numbers.end(), numbers.front(),
                           [aggregate](T left, T right) { return Combine(left, right, aggregate); });
}

std::vector<double> ToDoubles(const std::vector<Value>& items) {
    std::vector<double> numbers;
    for (const Value& item : items) {
        const std::optional<double> number = TryConvertToDouble(item);
        if (!number) {
            throw PlatformException("Numeric functions require all collection items to be numeric:\n" +
                                    ListItems(items));
        }
        numbers.push_back(*number);
    }
    return numbers;
}

Value CalculateNumeric(const std::vector<Value>& items, Aggregate aggregate) {
    if (items.empty()) {
        if (aggregate == Aggregate::Sum) {
            return 0;
        }
        throw PlatformException("Cannot calculate {0}: the collection contains no elements.", aggregate);
    }
    if (aggregate == Aggregate::Average) {
        // Goes through doubles even for integers, so 1 and 2 give 1.5 and not 1.
        return Reduce(ToDoubles(items), Aggregate::Sum) / static_cast<double>(items.size());
    }
    // The result is an integer only if each item is one: the maximum of 3 and 5 is the integer 5,
    // but that of 3 and 2.5 is the double 3.
    if (!std::ranges::all_of(items, [](const Value& item) { return item.Is<int>(); })) {
        return Reduce(ToDoubles(items), aggregate);
    }
    std::vector<int> integers(items.size());
    std::ranges::transform(items, integers.begin(), [](const Value& item) { return item.As<int>(); });
    return Reduce(integers, aggregate);
}

bool HasTruthValue(const std::vector<Value>& items, bool wanted) {
    if (!std::ranges::all_of(items, [](const Value& item) { return item.Is<bool>(); })) {
        throw PlatformException("Boolean functions require all collection items to be boolean:\n" + ListItems(items));
    }
    // An empty collection gives false for either wanted value. As the callers for `AllTrue` and
    // `AllFalse` negate the search for the opposite, both are true when there are no items, while
    // `AnyTrue` and `AnyFalse` are false.
    return std::ranges::any_of(items, [wanted](const Value& item) { return item.As<bool>() == wanted; });
}

} // namespace

Value CalculateAggregatedValue(Interfaces::IObservableCollection& collection, Aggregate aggregate) {
    const int count = collection.GetCount();
    switch (aggregate) {
    case Aggregate::None:
        return Ptr(&collection);
    case Aggregate::Count:
        return count;
    case Aggregate::Any:
        return count > 0;
    case Aggregate::Single:
        if (count > 1) {
            throw PlatformException("Collection has more than one item.");
        }
        // With at most one item left, `Single` equals `First`, and so gives null for an empty
        // collection instead of failing.
        [[fallthrough]];
    case Aggregate::First:
        return count > 0 ? collection.GetValueAt(0) : Value();
    case Aggregate::Last:
        return count > 0 ? collection.GetValueAt(count - 1) : Value();
    case Aggregate::Sum:
    case Aggregate::Product:
    case Aggregate::Max:
    case Aggregate::Min:
    case Aggregate::Average:
        return CalculateNumeric(collection.ToValues(), aggregate);
    case Aggregate::AllTrue:
        return !HasTruthValue(collection.ToValues(), false);
    case Aggregate::AllFalse:
        return !HasTruthValue(collection.ToValues(), true);
    case Aggregate::AnyTrue:
        return HasTruthValue(collection.ToValues(), true);
    case Aggregate::AnyFalse:
        return HasTruthValue(collection.ToValues(), false);
    }
    throw PlatformException("Function is not supported: {0}", aggregate);
}

bool HasItemsFor(const Interfaces::IObservableCollection& collection, Aggregate aggregate) {
    const auto hasEveryValue = [&] {
        return std::ranges::none_of(collection.ToValues(), [](const Value& item) { return item.IsNull(); });
    };
    switch (aggregate) {
    // These accept an empty collection, where the sum is 0 and the boolean functions have a fixed
    // answer. The next group needs at least one item, because `CalculateNumeric` throws without
    // any.
    case Aggregate::Sum:
    case Aggregate::AllTrue:
    case Aggregate::AllFalse:
    case Aggregate::AnyTrue:
    case Aggregate::AnyFalse:
        return hasEveryValue();
    case Aggregate::Product:
    case Aggregate::Max:
    case Aggregate::Min:
    case Aggregate::Average:
        return collection.GetCount() > 0 && hasEveryValue();
    // The remaining functions do not look inside the items, so nulls are no obstacle. `Single` can
    // still throw when there is more than one.
    default:
        return true;
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::AggregateHelper
