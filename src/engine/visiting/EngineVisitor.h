#pragma once

#include <functional>

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"
#include "viewmodels/base/IViewModel.h"

namespace Zemra::Zarar::Core::MarkupExtensions {
class MarkupExtension;
}

namespace Zemra::Zarar::Core::EngineVisiting::ExtensionVisiting {

ENUM(ExtensionNodeCategory, MarkupExtension, MarkupExtensionValue, ParameterAsSubExtension, ParameterAsSimpleValue,
     BindingNode, MultiBindingItem);

/// One part of an expression that a property holds: the expression, a parameter, its value, a step of a
/// binding's path, or an item of a multi-binding.
class ExtensionNode : public Object {
    PLAIN_OBJECT(ExtensionNode, Object)

public:
    ExtensionNodeCategory Category = ExtensionNodeCategory::MarkupExtension;
    const Type* ExtensionType = nullptr;
    std::string ParameterName;
    Value ParameterValue;
    std::string OtherPathName;
    Value OtherValue;
    Ref<ExtensionNode> ParentNode;
    Ref<ExtensionNode> ParentExtensionNode;

    /// The extension's class for an extension, else the parameter's name (empty for the other kinds).
    std::string GetDisplayName() const;
    /// This node, then each parent up to the top.
    std::vector<Ptr<ExtensionNode>> GetParents();
};

/// Walks the expression of one property of a dependency object, depth first, for the extensions it knows.
class ExtensionVisitor {
public:
    using NodeFound = std::function<void(ExtensionNode&)>;

    explicit ExtensionVisitor(NodeFound nodeFound) : _nodeFound(std::move(nodeFound)) {}

    /// Reports nothing when the property holds no expression.
    void Visit(DependencyObject& dependencyObject, const DependencyProperty& property);
    void Visit(MarkupExtensions::MarkupExtension& extension, Ptr<ExtensionNode> parentNode);

private:
    NodeFound _nodeFound;
};

} // namespace Zemra::Zarar::Core::EngineVisiting::ExtensionVisiting

namespace Zemra::Zarar::Core::EngineVisiting::ReferenceCalculation {

/// Tells which view model a reference property of a view model points to.
class IReferenceCalculator {
public:
    virtual ~IReferenceCalculator() = default;

    virtual Ptr<IViewModel> GetViewModel(Ptr<Interfaces::IEngine> engine, Ptr<HierarchicalDictionary> lookup,
                                         IViewModel& viewModel) const = 0;
};

/// The value itself when it is a view model.
class SimpleReferenceCalculator : public IReferenceCalculator {
public:
    explicit SimpleReferenceCalculator(const DependencyProperty& property) : _dependencyProperty(&property) {}
    Ptr<IViewModel> GetViewModel(Ptr<Interfaces::IEngine> engine, Ptr<HierarchicalDictionary> lookup,
                                 IViewModel& viewModel) const override;

private:
    const DependencyProperty* _dependencyProperty;
};

/// Where a string id is looked up.
ENUM(ReferenceScope, Items, Gui, Lookup);

/// A string id, looked up in the items root, the GUI root or the engine's own scope.
class StringPropertyReferenceCalculator : public IReferenceCalculator {
public:
    StringPropertyReferenceCalculator(const DependencyProperty& property, ReferenceScope scope)
        : _dependencyProperty(&property), _scope(scope) {}
    Ptr<IViewModel> GetViewModel(Ptr<Interfaces::IEngine> engine, Ptr<HierarchicalDictionary> lookup,
                                 IViewModel& viewModel) const override;

private:
    const DependencyProperty* _dependencyProperty;
    ReferenceScope _scope;
};

/// A string asset path, or with `byMainRootName` also a main root name, matched against the engine's assets.
class AssetPropertyReferenceCalculator : public IReferenceCalculator {
public:
    AssetPropertyReferenceCalculator(const DependencyProperty& property, bool byMainRootName)
        : _dependencyProperty(&property), _byMainRootName(byMainRootName) {}
    Ptr<IViewModel> GetViewModel(Ptr<Interfaces::IEngine> engine, Ptr<HierarchicalDictionary> lookup,
                                 IViewModel& viewModel) const override;

private:
    const DependencyProperty* _dependencyProperty;
    bool _byMainRootName;
};

class StringPropertyToItemReferenceCalculator : public StringPropertyReferenceCalculator {
public:
    explicit StringPropertyToItemReferenceCalculator(const DependencyProperty& property)
        : StringPropertyReferenceCalculator(property, ReferenceScope::Items) {}
};

class StringPropertyToGuiReferenceCalculator : public StringPropertyReferenceCalculator {
public:
    explicit StringPropertyToGuiReferenceCalculator(const DependencyProperty& property)
        : StringPropertyReferenceCalculator(property, ReferenceScope::Gui) {}
};

class StringPropertyToLookupReferenceCalculator : public StringPropertyReferenceCalculator {
public:
    explicit StringPropertyToLookupReferenceCalculator(const DependencyProperty& property)
        : StringPropertyReferenceCalculator(property, ReferenceScope::Lookup) {}
};

class AssetPathPropertyReferenceCalculator : public AssetPropertyReferenceCalculator {
public:
    explicit AssetPathPropertyReferenceCalculator(const DependencyProperty& property)
        : AssetPropertyReferenceCalculator(property, false) {}
};

class AssetMainRootNamePropertyReferenceCalculator : public AssetPropertyReferenceCalculator {
public:
    explicit AssetMainRootNamePropertyReferenceCalculator(const DependencyProperty& property)
        : AssetPropertyReferenceCalculator(property, true) {}
};

} // namespace Zemra::Zarar::Core::EngineVisiting::ReferenceCalculation

namespace Zemra::Zarar::Core::EngineVisiting {

ENUM(EngineNodeCategory, CompositeNode, ReferenceNode, CollectionNode, MarkupExtensionNode);

/// One thing found in the tree of view models: a child, a collection of children, a reference to another view
/// model, or a part of an expression.
class EngineNode : public Object {
    PLAIN_OBJECT(EngineNode, Object)

public:
    void Init(EngineNodeCategory category) { Category = category; }

    EngineNodeCategory Category = EngineNodeCategory::CompositeNode;
    Weak<IViewModel> ViewModel;
    Value Collection;
    std::string NodeName;
    std::string NodeSimpleId;
    const DependencyProperty* PropertyOfParent = nullptr;
    Ref<EngineNode> ParentNode;
    std::string ReferencedNodeName;
    std::string ReferencedNodeSimpleId;
    Ref<ExtensionVisiting::ExtensionNode> ExtensionNode;

    /// "Scene[Lab]"; throws for a node that has neither name.
    std::string GetDisplayName() const;
    static std::string FormatName(const std::string& nodeName, const std::string& nodeSimpleId);
    /// This node, then each parent up to the root.
    std::vector<Ptr<EngineNode>> GetParents();
};

struct EngineVisitorSettings {
    EngineVisitorSettings(bool visitCompositeNodes, bool visitReferenceNodes, bool visitMarkupExtensions)
        : VisitCompositeNodes(visitCompositeNodes),
          VisitReferenceNodes(visitReferenceNodes),
          VisitMarkupExtensions(visitMarkupExtensions) {}

    bool VisitCompositeNodes;
    bool VisitReferenceNodes;
    bool VisitMarkupExtensions;
};

/// Walks the view models of a running engine depth first along their registered properties, and reports what it
/// finds in the order of discovery. Nothing is caught: a failure ends the walk.
class EngineVisitor {
public:
    using NodeFound = std::function<void(EngineNode&)>;

    EngineVisitor(NodeFound nodeFound, EngineVisitorSettings settings)
        : _nodeFound(std::move(nodeFound)), _settings(settings) {}

    void Visit(IViewModel& viewModel);
    static std::vector<Ref<EngineNode>> GetEngineNodes(IViewModel& root, EngineVisitorSettings settings);

    /// The element name of the class, else its simple name.
    static std::string GetNodeName(Ptr<IViewModel> viewModel);
    /// The tags of an element, else the id unless it is a GUID.
    static std::string GetSimpleId(Ptr<IViewModel> viewModel);

private:
    void Visit(IViewModel& viewModel, Ptr<EngineNode> parentNode, const DependencyProperty* propertyOfParent);
    void VisitReference(IViewModel& viewModel, EngineNode& composite, const DependencyProperty& property);
    void ReportExtensions(DependencyObject& owner, const DependencyProperty& property, EngineNode& parent);
    void Report(EngineNode& node) const { _nodeFound(node); }

    NodeFound _nodeFound;
    EngineVisitorSettings _settings;
};

} // namespace Zemra::Zarar::Core::EngineVisiting
