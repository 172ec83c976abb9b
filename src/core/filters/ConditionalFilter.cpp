#include "core/filters/ConditionalFilter.h"

#include "core/markup/IMarkupExtensionFactory.h"
#include "kit/object/Convert.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

void ConditionalFilter::SetMarkupExtensionFactory(Ptr<IMarkupExtensionFactory> factory) {
    _markupExtensionFactory = factory;
}

void ConditionalFilter::LoadParameter(const Value& parameter) {
    _expression = parameter.IsNull() ? "" : parameter.As<std::string>();
    _byPosition.clear();
    _itemExtensions.Clear();
    _itemExtensions.SetChangedHandler({this, &ConditionalFilter::OnItemExtensionChanged});
}

std::vector<Value> ConditionalFilter::GetFilteredItems(std::vector<Value> input) {
    _byPosition.resize(input.size());
    std::vector<Value> passed;
    passed.reserve(input.size());
    for (size_t position = 0; position < input.size(); ++position) {
        if (!input[position].IsNull() && Passes(input[position], position)) {
            passed.push_back(std::move(input[position]));
        }
    }
    return passed;
}

namespace {

bool IsTrue(const MarkupExtension& condition) {
    return condition.HasValue() && Convert::ToBoolean(condition.GetValue());
}

} // namespace

bool ConditionalFilter::Passes(const Value& item, size_t position) {
    Condition& seen = _byPosition[position];
    if (!seen.Expression || seen.Item != item) {
        Ptr<MarkupExtension> condition = _itemExtensions.Find(item);
        if (!condition) {
            condition =
                _itemExtensions.Add(item, _markupExtensionFactory->Create(item, _expression, false, GetDebugNode()));
        }
        seen = {item, condition};
    }
    seen.Passed = IsTrue(*seen.Expression);
    return seen.Passed;
}

void ConditionalFilter::OnInputCollectionChanged() {
    const std::vector<Value> items = GetInputItems();
    _byPosition.clear();
    _itemExtensions.KeepOnly({items.begin(), items.end()});
}

void ConditionalFilter::OnItemExtensionChanged(MarkupExtension& extension) {
    if (!IsAsLastSeen(extension)) {
        Update();
    }
}

bool ConditionalFilter::IsAsLastSeen(const MarkupExtension& extension) const {
    // An expression that says of its item what it said, as most changes of what it reads leave it, changes nothing
    // that the filter passes on, unless the input has moved meanwhile without a word.
    const auto seen = std::ranges::find(_byPosition, &extension,
                                        [](const Condition& condition) { return condition.Expression.Get(); });
    if (seen == _byPosition.end() || seen->Passed != IsTrue(extension)) {
        return false;
    }
    return HoldsInput(_byPosition, &Condition::Item);
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
