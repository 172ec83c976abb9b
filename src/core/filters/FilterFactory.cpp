#include "core/filters/FilterFactory.h"

#include "core/filters/ConditionalFilter.h"
#include "core/filters/DescendantElementsFilter.h"
#include "core/filters/OrderByFilter.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

namespace {

struct FilterDefinition {
    std::string_view Name;
    Ref<IFilter> (*Create)(Ptr<DebugNode> parentDebugNode);
};

template <typename T>
Ref<IFilter> Construct(Ptr<DebugNode> parentDebugNode) {
    return Make<T>(parentDebugNode);
}

constexpr std::array<FilterDefinition, 6> Definitions{{
    {"Take", Construct<TakeFilter>},
    {"Skip", Construct<SkipFilter>},
    {"Conditional", Construct<ConditionalFilter>},
    {"OrderBy", Construct<OrderByFilter>},
    {"OrderByDescending", Construct<OrderByDescendingFilter>},
    {"DescendantElements", Construct<DescendantElementsFilter>},
}};

} // namespace

Ref<IFilter> FilterFactory::GetFilter(std::string_view name, Ptr<DebugNode> parentDebugNode) {
    const auto definition = std::ranges::find(Definitions, name, &FilterDefinition::Name);
    if (definition == Definitions.end()) {
        throw KeyNotFoundException("There is no filter named '{0}'.", name);
    }
    return definition->Create(parentDebugNode);
}

std::vector<std::string> FilterFactory::GetFilterNames() {
    std::vector<std::string> names;
    for (const FilterDefinition& definition : Definitions) {
        names.emplace_back(definition.Name);
    }
    return names;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
