#pragma once

#include "core/filters/IFilter.h"
#include "core/markup/IMarkupExtensionFactory.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

/// Assembles one filter that passes what passes all AND filters and at least one OR filter.
class FilterBuilder {
public:
    explicit FilterBuilder(Ptr<IMarkupExtensionFactory> markupExtensionFactory)
        : _markupExtensionFactory(markupExtensionFactory) {}

    /// Both ignore an absent filter.
    void AddAnd(Ptr<IFilter> filter, const Value& parameter = {}) { _and.Add(filter, parameter); }
    void AddOr(Ptr<IFilter> filter, const Value& parameter = {}) { _or.Add(filter, parameter); }

    /// Null when nothing was added.
    Ref<IFilter> GetFilter() const;

private:
    struct Group {
        std::vector<Ref<IFilter>> Filters;
        std::vector<Value> Parameters;

        void Add(Ptr<IFilter> filter, const Value& parameter);
    };

    Group _or;
    Group _and;
    Weak<IMarkupExtensionFactory> _markupExtensionFactory;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
