#include "core/filters/OrderByFilter.h"

#include "core/ViewModelTypes.h"
#include "foundation/Exceptions.h"
#include "kit/object/Convert.h"
#include "kit/text/Text.h"
#include "kit/time/DateTime.h"

#include <algorithm>
#include <cmath>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

namespace {

/// Null comes before everything else, and NaN before every number.
bool IsKeyLess(const Value& left, const Value& right) {
    if (left.IsNull() || right.IsNull()) {
        return !right.IsNull();
    }
    const Type& type = *left.GetType();
    if (type != *right.GetType()) {
        throw ArgumentException("Cannot compare {0} with {1}.", type.GetName(), right.GetType()->GetName());
    }
    if (left.Is<std::string>()) {
        return Text::Collate(left.As<std::string>(), right.As<std::string>()) < 0;
    }
    if (left.Is<DateTime>()) {
        return left.As<DateTime>() < right.As<DateTime>();
    }
    if (left.Is<std::int64_t>()) {
        return left.As<std::int64_t>() < right.As<std::int64_t>();
    }
    const double first = Convert::ToDouble(left);
    const double second = Convert::ToDouble(right);
    return first < second || (std::isnan(first) && !std::isnan(second));
}

} // namespace

void OrderByFilter::Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) {
    CheckNewInput(inputCollection);
    if (!parameter.Is<std::string>() || parameter.As<std::string>().empty()) {
        throw PlatformException("FilterParameter should be a string.");
    }
    _propertyName = parameter.As<std::string>();
    SetInput(inputCollection);
    inputCollection->Changed += {this, &OrderByFilter::Recalculate};
    Recalculate();
}

void OrderByFilter::Invoke(const Value& /*parameter*/) {
    throw PlatformException("OrderByFilter doesn't support parameters.");
}

void OrderByFilter::Recalculate() {
    GetOutput().ChangeAtOnce([this] {
        GetOutput().Clear();
        for (const Value& item : SortCollection()) {
            GetOutput().Add(item);
        }
    });
}

std::vector<Value> OrderByFilter::SortCollection() const {
    struct Entry {
        Value Key;
        Value Item;
    };
    std::vector<Value> items = GetInputItems();
    std::vector<Entry> entries;
    for (const Value& item : items) {
        entries.push_back({ViewModelTypes::ReadMember(item, _propertyName), item});
    }
    std::ranges::stable_sort(entries, [this](const Entry& left, const Entry& right) {
        return IsDescending() ? IsKeyLess(right.Key, left.Key) : IsKeyLess(left.Key, right.Key);
    });
    std::ranges::transform(entries, items.begin(), &Entry::Item);
    return items;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
