#include "core/filters/FilterBuilder.h"

#include "core/filters/CompositeFilter.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

void FilterBuilder::Group::Add(Ptr<IFilter> filter, const Value& parameter) {
    if (filter) {
        Filters.emplace_back(filter);
        Parameters.push_back(parameter);
    }
}

Ref<IFilter> FilterBuilder::GetFilter() const {
    Ref<IFilter> alternatives;
    if (!_or.Filters.empty()) {
        alternatives = Make<UnionFilter>(_or.Filters, _or.Parameters, _markupExtensionFactory);
    }
    if (_and.Filters.empty()) {
        return alternatives;
    }
    Group chain = _and;
    chain.Add(alternatives, {});
    return Make<CompositeFilter>(chain.Filters, chain.Parameters, _markupExtensionFactory);
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
