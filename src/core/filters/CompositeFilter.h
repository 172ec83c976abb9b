#pragma once

#include "core/filters/FilterBase.h"
#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace Bindings::Filters {

/// A filter made of others, each with a parameter of its own.
class FilterGroup : public FilterBase {
    PLAIN_OBJECT(FilterGroup, FilterBase)

public:
    void Init(const std::vector<Ref<IFilter>>& filters, const std::vector<Value>& parameters,
              Ptr<IMarkupExtensionFactory> markupExtensionFactory, Ptr<DebugNode> parentDebugNode = nullptr);

    using FilterBase::Invoke;
    void Invoke(const Value& parameter) override;

    const std::vector<Ref<IFilter>>& GetFilters() const { return _filters; }

    /// Runs that member again, unless it has not been given its input yet.
    void SetParameter(std::size_t index, const Value& parameter);

protected:
    /// Gives the member's output.
    Ptr<IObservableCollection> InvokeMember(std::size_t index, Ptr<IObservableCollection> input);

private:
    std::vector<Ref<IFilter>> _filters;
    std::vector<HeldValue> _parameters;
    Weak<IMarkupExtensionFactory> _markupExtensionFactory;
    std::size_t _invokedCount = 0;
};

/// A chain in which each filter works on the output of the one before it.
class CompositeFilter : public FilterGroup {
    PLAIN_OBJECT(CompositeFilter, FilterGroup)

public:
    using FilterGroup::Invoke;
    void Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) override;

    /// That of the last filter, or the input itself when there is none.
    Ptr<IObservableCollection> GetOutputCollection() const override;

private:
    HeldValue _lastOutput;
};

/// Passes what at least one of its filters passes, each item once.
class UnionFilter : public FilterGroup {
    PLAIN_OBJECT(UnionFilter, FilterGroup)

public:
    using FilterGroup::Invoke;
    void Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) override;

private:
    void Recalculate();
};

} // namespace Bindings::Filters

/// The expression whose value is a chain of filters: "{CompositeFilter F1=Skip, P1=1, F2=Take, P2=3}".
class CompositeFilter : public MarkupExtension {
    PLAIN_OBJECT(CompositeFilter, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

protected:
    void CalculateValue() override;
    bool TryUpdateParameter(std::string_view name) override;

private:
    /// The names of the parameters that belong to the chain's filters, in its order: a changed parameter re-runs
    /// the filter of its own slot even where slots before it are empty.
    std::vector<std::string> _parameterNames;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
