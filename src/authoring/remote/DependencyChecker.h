#pragma once

#include "kit/Kit.h"
#include "viewmodels/base/IViewModel.h"

namespace Zemra::Zarar::Core::EngineVisiting {
class EngineNode;
}

namespace Zemra::Zarar::Interfaces {
class IEngine;
}

namespace Zemra::Zarar::Builder::Components {

/// Tells whether a view model is referred to from anywhere else in the engine tree: by a reference property or
/// by a binding. A caching checker gathers the references once and answers every later question from that
/// snapshot; otherwise each question walks the tree afresh.
class DependencyChecker {
public:
    explicit DependencyChecker(bool cacheReferences) : _cacheReferences(cacheReferences) {}

    /// References made from within the view model itself, or from within an excluded one, do not count.
    bool IsReferenced(Ptr<Zarar::Interfaces::IEngine> engine, Ptr<IViewModel> viewModelToCheck,
                      const OrderedSet<const IViewModel*>* exclude = nullptr);

private:
    using References = OrderedMap<const IViewModel*, std::vector<Ref<Zarar::Core::EngineVisiting::EngineNode>>>;

    static References GatherReferences(Zarar::Interfaces::IEngine& engine);

    bool _cacheReferences;
    std::optional<References> _cachedReferences;
    bool _referencesCached = false;
};

} // namespace Zemra::Zarar::Builder::Components
