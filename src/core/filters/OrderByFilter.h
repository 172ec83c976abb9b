#pragma once

#include "core/filters/FilterBase.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

/// Sorts the items, stably, by the member that its parameter names. It sorts again when the input
/// changes, not when a key does.
class OrderByFilter : public FilterBase {
    PLAIN_OBJECT(OrderByFilter, FilterBase)

public:
    void Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) override;
    void Invoke(const Value& parameter) override;

protected:
    virtual bool IsDescending() const { return false; }

private:
    void Recalculate();
    std::vector<Value> SortCollection() const;

    std::string _propertyName;
};

/// The same with the largest key first.
class OrderByDescendingFilter : public OrderByFilter {
    PLAIN_OBJECT(OrderByDescendingFilter, OrderByFilter)

protected:
    bool IsDescending() const override { return true; }
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
