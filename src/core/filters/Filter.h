#pragma once

#include "core/filters/FilterBase.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

/// A filter that lets some of the input's items pass, in their order. It edits its output in place and
/// announces each update once.
class Filter : public FilterBase {
    PLAIN_OBJECT(Filter, FilterBase)

public:
    void Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) override;
    void Invoke(const Value& parameter) override;

protected:
    virtual void LoadParameter(const Value& parameter) = 0;
    virtual std::vector<Value> GetFilteredItems(std::vector<Value> input) = 0;
    virtual void OnInputCollectionChanged() {}

    void Update();

private:
    void HandleInputChanged();
    void ApplyFilteredItemsToOutputCollection(const std::vector<Value>& items);
};

/// Passes all but the first few items.
class SkipFilter : public Filter {
    PLAIN_OBJECT(SkipFilter, Filter)

protected:
    void LoadParameter(const Value& parameter) override;
    std::vector<Value> GetFilteredItems(std::vector<Value> input) override;

private:
    int _count = 0;
};

/// Passes the first few items.
class TakeFilter : public Filter {
    PLAIN_OBJECT(TakeFilter, Filter)

protected:
    void LoadParameter(const Value& parameter) override;
    std::vector<Value> GetFilteredItems(std::vector<Value> input) override;

private:
    int _count = 0;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
