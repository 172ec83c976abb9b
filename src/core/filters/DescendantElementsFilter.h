#pragma once

#include "core/collections/ValueSet.h"
#include "core/filters/FilterBase.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

/// Lists the input's items with every element below them and in their placeholders, each once. It
/// follows changes below the top level; the input itself is read again only by a new `Invoke`.
class DescendantElementsFilter : public FilterBase {
    PLAIN_OBJECT(DescendantElementsFilter, FilterBase)

public:
    void Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) override;
    void Invoke(const Value& parameter) override;

private:
    class Walk;

    void Recalculate();
    void Watch(const ValueSet& sources);
    void SetWatched(const Value& source, bool isWatched);

    /// Element collections and placeholders.
    std::vector<HeldValue> _watched;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
