#pragma once

#include "core/filters/Filter.h"
#include "core/markup/ItemExtensions.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

/// Passes the items for which an expression is true. Its parameter is the expression's text, which is
/// evaluated with each item as its source.
class ConditionalFilter : public Filter {
    PLAIN_OBJECT(ConditionalFilter, Filter)

public:
    /// Must be set before the filter is invoked.
    void SetMarkupExtensionFactory(Ptr<IMarkupExtensionFactory> factory);

protected:
    void LoadParameter(const Value& parameter) override;
    std::vector<Value> GetFilteredItems(std::vector<Value> input) override;
    void OnInputCollectionChanged() override;

private:
    bool Passes(const Value& item, size_t position);
    void OnItemExtensionChanged(MarkupExtension& extension);
    /// Whether the filter would pass on what it passed on last, after a change of one item's expression.
    bool IsAsLastSeen(const MarkupExtension& extension) const;

    struct Condition {
        Value Item;
        Ptr<MarkupExtension> Expression;
        /// What the expression said when the filter last passed or held back the item.
        bool Passed = false;
    };

    ItemExtensions _itemExtensions;
    /// The expression of each input item by the item's place in the input as last seen, so that an update meets
    /// each expression without looking its item up; an item met at another place is looked up. Emptied whenever
    /// expressions are dropped, so each entry is one that the dictionary still holds.
    std::vector<Condition> _byPosition;
    std::string _expression;
    Weak<IMarkupExtensionFactory> _markupExtensionFactory;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
