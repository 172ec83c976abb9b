/*
 * Collects, in one walk of the engine tree, which nodes refer to which view model, then decides
 * from the ancestors of those nodes whether a reference comes from outside. GatherReferences
 * builds the map from view model to referring nodes; IsReferenced looks up the checked view model
 * there and climbs from each node through its parents. With caching, the map of the first call
 * serves the later ones, so they neither see changes made to the tree since then nor gather from
 * the engine they are given.
 */
#include "authoring/remote/DependencyChecker.h"

#include "engine/IEngine.h"
#include "engine/visiting/EngineVisitor.h"
#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Builder::Components {

using Zarar::Core::EngineVisiting::EngineNode;
using Zarar::Core::EngineVisiting::EngineNodeCategory;
using Zarar::Core::EngineVisiting::EngineVisitor;
using Zarar::Core::EngineVisiting::EngineVisitorSettings;
using Zarar::Core::EngineVisiting::ExtensionVisiting::ExtensionNodeCategory;

namespace {

constexpr int MaxAncestors = 1000;

/// The view model that a node refers to: a binding's resolved source, or the node's own view model.
Ptr<IViewModel> ReferencedBy(const EngineNode& node) {
    // Other kinds of markup extension yield null and so stay out of the map, as does a binding
    // that ends at something other than a view model.
    if (node.Category == EngineNodeCategory::MarkupExtensionNode) {
        const auto& extension = node.ExtensionNode;
        if (!extension || extension->Category != ExtensionNodeCategory::BindingNode) {
            return nullptr;
        }
        // Each step of a binding's path has a node; the last one holds the value the path ends at, often a number.
        return Cast<IViewModel>(extension->OtherValue.GetObject());
    }
    return node.ViewModel.Get();
}

std::string NameOf(const EngineNode& node) {
    if (!node.NodeName.empty() || !node.PropertyOfParent) {
        return node.NodeName;
    }
    return node.PropertyOfParent->GetName();
}

std::string DisplayNameOf(Ptr<EngineNode> node) {
    if (!node) {
        return {};
    }
    // The name only feeds the log, so a node that cannot build its display name falls back to its
    // plain one instead of ending the check with an exception.
    try {
        return node->GetDisplayName();
    } catch (const InvalidOperationException&) {
        return NameOf(*node);
    }
}

} // namespace

DependencyChecker::References DependencyChecker::GatherReferences(Zarar::Interfaces::IEngine& engine) {
    References references;
    IViewModel& root = CastOrThrow<IViewModel>(engine);
    EngineVisitor visitor(
        [&](EngineNode& node) {
            if (const Ptr<IViewModel> viewModel = ReferencedBy(node)) {
                references[viewModel.Get()].push_back(&node);
            }
        },
        EngineVisitorSettings(false, true, true));
    visitor.Visit(root);
    return references;
}

bool DependencyChecker::IsReferenced(Ptr<Zarar::Interfaces::IEngine> engine, Ptr<IViewModel> viewModelToCheck,
                                     const OrderedSet<const IViewModel*>* exclude) {
    Zarar::Interfaces::IEngine& checkedEngine = Require(engine, "engine");
    const IViewModel& checked = Require(viewModelToCheck, "viewModelToCheck");
    std::optional<References> fresh;
    if (!_cacheReferences) {
        fresh = GatherReferences(checkedEngine);
    } else if (!_referencesCached) {
        _cachedReferences = GatherReferences(checkedEngine);
        _referencesCached = true;
    }
    const References& references = _cacheReferences ? *_cachedReferences : *fresh;
    const std::vector<Ref<EngineNode>>* nodes = references.Find(&checked);
    if (!nodes) {
        return false;
    }
    for (const Ref<EngineNode>& node : *nodes) {
        DebugHelper::LogFormat(LogCategory::Platform, "Detected reference [{0}.{1}->{2}].",
                               DisplayNameOf(node->ParentNode), NameOf(*node),
                               DebugHelper::GetDisplayName(Value(Ptr<Object>(Cast<Object>(viewModelToCheck)))));
    }
    const auto isInside = [&](const IViewModel* viewModel) {
        return viewModel == &checked || (exclude && exclude->Contains(viewModel));
    };
    for (const Ref<EngineNode>& node : *nodes) {
        bool inside = false;
        int examined = 0;
        // The climb starts at the parent because a property node's own view model is the checked
        // one, and starting there would make it count as inside. A binding in a child of the
        // checked view model meets that view model on the way up and is ignored.
        for (Ptr<EngineNode> ancestor = node->ParentNode; ancestor; ancestor = ancestor->ParentNode) {
            if (examined > MaxAncestors) {
                throw PlatformException("DependencyChecker detected too deep tree! Abort to avoid a crash.");
            }
            ++examined;
            if (isInside(ancestor->ViewModel.Get())) {
                inside = true;
                break;
            }
        }
        // One reference from outside settles the answer; if all lie inside, the loop runs out and
        // the result is false.
        if (!inside) {
            return true;
        }
    }
    return false;
}

} // namespace Zemra::Zarar::Builder::Components
