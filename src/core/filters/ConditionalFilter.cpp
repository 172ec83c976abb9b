#include "core/filters/ConditionalFilter.h"

#include "core/markup/IMarkupExtensionFactory.h"
#include "kit/object/Convert.h"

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

bool ConditionalFilter::Passes(const Value& item, size_t position) {
    Ptr<MarkupExtension> condition;
    if (position < _byPosition.size() && _byPosition[position].second && _byPosition[position].first == item) {
        condition = _byPosition[position].second;
    } else {
        condition = _itemExtensions.Find(item);
        if (!condition) {
            condition =
                _itemExtensions.Add(item, _markupExtensionFactory->Create(item, _expression, false, GetDebugNode()));
        }
        if (position < _byPosition.size()) {
            _byPosition[position] = {item, condition};
        }
    }
    return condition->HasValue() && Convert::ToBoolean(condition->GetValue());
}

void ConditionalFilter::OnInputCollectionChanged() {
    const std::vector<Value> items = GetInputItems();
    _byPosition.clear();
    _itemExtensions.KeepOnly({items.begin(), items.end()});
}

void ConditionalFilter::OnItemExtensionChanged(MarkupExtension& /*extension*/) {
    Update();
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
