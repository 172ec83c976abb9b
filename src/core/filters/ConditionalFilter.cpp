#include "core/filters/ConditionalFilter.h"

#include "core/markup/IMarkupExtensionFactory.h"
#include "kit/object/Convert.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

void ConditionalFilter::SetMarkupExtensionFactory(Ptr<IMarkupExtensionFactory> factory) {
    _markupExtensionFactory = factory;
}

void ConditionalFilter::LoadParameter(const Value& parameter) {
    _expression = parameter.IsNull() ? "" : parameter.As<std::string>();
    _itemExtensions.Clear();
    _itemExtensions.SetChangedHandler({this, &ConditionalFilter::OnItemExtensionChanged});
}

std::vector<Value> ConditionalFilter::GetFilteredItems(std::vector<Value> input) {
    std::erase_if(input, [this](const Value& item) { return item.IsNull() || !Passes(item); });
    return input;
}

bool ConditionalFilter::Passes(const Value& item) {
    Ptr<MarkupExtension> condition = _itemExtensions.Find(item);
    if (!condition) {
        condition =
            _itemExtensions.Add(item, _markupExtensionFactory->Create(item, _expression, false, GetDebugNode()));
    }
    return condition->HasValue() && Convert::ToBoolean(condition->GetValue());
}

void ConditionalFilter::OnInputCollectionChanged() {
    const std::vector<Value> items = GetInputItems();
    _itemExtensions.KeepOnly({items.begin(), items.end()});
}

void ConditionalFilter::OnItemExtensionChanged(MarkupExtension& /*extension*/) {
    Update();
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
