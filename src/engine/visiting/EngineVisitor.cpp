/*
 * Walks a tree of view models depth first and hands the callback nodes for the composites,
 * collections, references and markup extensions that the settings ask for. EngineVisitor sorts a
 * view model's properties into owned children, which it descends into, and references, which it
 * resolves through a calculator and reports without walking their children. That split keeps the
 * walk from running through links into view models owned elsewhere. ExtensionVisitor makes a
 * similar walk inside one property's markup extension, and its nodes arrive wrapped in engine
 * nodes. Nodes link upwards through ParentNode, so the path to the root can be read from a
 * reported node.
 */
#include "engine/visiting/EngineVisitor.h"

#include "core/bindings/Binding.h"
#include "core/bindings/MultiBinding.h"
#include "core/bindings/Nodes.h"
#include "core/converters/CompositeConverter.h"
#include "core/debugging/ExpressionDebugger.h"
#include "core/expressions/Calc.h"
#include "core/expressions/ConditionalSelector.h"
#include "core/expressions/FieldValue.h"
#include "core/expressions/RelativeSource.h"
#include "core/expressions/StringFormat.h"
#include "core/filters/CompositeFilter.h"
#include "core/markup/MarkupExtension.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/dialogue/ConversationActions.h"
#include "viewmodels/actions/dialogue/DialogueActions.h"
#include "viewmodels/actions/lab/ItemActions.h"
#include "viewmodels/actions/lab/SceneActions.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/actions/MixtureActions.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::Core::EngineVisiting {

namespace Extensions = MarkupExtensions;
using ExtensionVisiting::ExtensionNode;
using ExtensionVisiting::ExtensionNodeCategory;
using ReferenceCalculation::IReferenceCalculator;

namespace {

bool HasFlag(const DependencyProperty& property, DependencyPropertyFlags flag) {
    return (static_cast<int>(property.GetFlags()) & static_cast<int>(flag)) != 0;
}

/// Properties that are walked as children whatever their flags say.
bool IsInReferencesToBeVisitedAsComposite(const DependencyProperty& property) {
    // Descriptors are compared by address here and in the tables below, so a property is
    // recognised by its one registered descriptor and not by its name.
    return &property == &ViewModels::QuizBlockReference::QuizBlockProperty;
}

bool IsWalkedByFlags(const DependencyProperty& property) {
    // A property without NonPersistent passes at once; one that has it passes only if
    // NonPersistentOnPurpose is set as well.
    return !HasFlag(property, DependencyPropertyFlags::NonPersistent) ||
           HasFlag(property, DependencyPropertyFlags::NonPersistentOnPurpose);
}

bool IsWalked(const DependencyProperty& property) {
    return IsWalkedByFlags(property) || IsInReferencesToBeVisitedAsComposite(property);
}

/// The classes whose element name in documents differs from their class name.
const OrderedMap<const Type*, std::string>& ElementNames() {
    // Built once, on the first call. A class that becomes known to Type::Find after that call
    // keeps its plain class name for the rest of the process.
    static const OrderedMap<const Type*, std::string> names = [] {
        OrderedMap<const Type*, std::string> table;
        const std::pair<const char*, const char*> rows[] = {
            {"Zemra.Zarar.ViewModels.ConversationOption", "Option"},
            {"Zemra.Zarar.ViewModels.Triggers.AutoTrigger", "Trigger"},
            {"Zemra.Zarar.ViewModels.Simulators.ClearDataAction", "ClearData"},
            {"Zemra.Zarar.ViewModels.Simulators.RemoveDataAction", "RemoveData"},
            {"Zemra.Zarar.ViewModels.Simulators.SetDataAction", "SetData"},
            {"Zemra.Zarar.ViewModels.Simulators.SetVariableAction", "SetVariable"},
            {"Zemra.Zarar.ViewModels.Actions.CancelEventAction", "CancelEvent"},
            {"Zemra.Zarar.ViewModels.Actions.ClosePopupAction", "ClosePopup"},
            {"Zemra.Zarar.ViewModels.Actions.CopyContentAction", "CopyContent"},
            {"Zemra.Zarar.ViewModels.Actions.ExplodeAction", "Explode"},
            {"Zemra.Zarar.ViewModels.Actions.ModifyContentAction", "ModifyContent"},
            {"Zemra.Zarar.ViewModels.Actions.OpenPopupAction", "OpenPopup"},
            {"Zemra.Zarar.ViewModels.Actions.SaveAction", "Save"},
            {"Zemra.Zarar.ViewModels.Actions.WaitAction", "Wait"},
        };
        for (const auto& [fullName, name] : rows) {
            // Rows whose class is not found are left out, so the table holds no null key.
            if (const Ptr<const Type> type = Type::Find(fullName)) {
                table.Add(type.Get(), name);
            }
        }
        return table;
    }();
    return names;
}

/// Per exact class, the properties that are references; calculators are not asked for these classes.
const OrderedMap<const Type*, std::vector<const DependencyProperty*>>& ReferenceFields() {
    // IsReference looks up the exact runtime class, so a subclass of Field or DataCondition does
    // not match these rows and goes through the later checks instead.
    static const OrderedMap<const Type*, std::vector<const DependencyProperty*>> fields{
        {&TypeOf<ViewModels::Conditions::DataCondition>(), {&ViewModels::Conditions::DataCondition::TargetProperty}},
        {&TypeOf<ViewModels::Field>(), {&ViewModels::Field::ValueProperty}},
    };
    return fields;
}

using CalculatorFactory = std::unique_ptr<IReferenceCalculator> (*)(const DependencyProperty&);

// Gives the different calculator constructors one function signature, so that the table below can
// store them as plain function pointers.
template <class Calculator>
std::unique_ptr<IReferenceCalculator> Calculate(const DependencyProperty& property) {
    return std::make_unique<Calculator>(property);
}

/// Keyed by the descriptor, which belongs to the class that registered it and so serves its subclasses too.
const OrderedMap<const DependencyProperty*, CalculatorFactory>& ReferenceCalculators() {
    using ToItem = ReferenceCalculation::StringPropertyToItemReferenceCalculator;
    using ToGui = ReferenceCalculation::StringPropertyToGuiReferenceCalculator;
    using ToLookup = ReferenceCalculation::StringPropertyToLookupReferenceCalculator;
    using ByPath = ReferenceCalculation::AssetPathPropertyReferenceCalculator;
    using ByRootName = ReferenceCalculation::AssetMainRootNamePropertyReferenceCalculator;
    using namespace ViewModels;
    // A row does two jobs: its key makes IsReference treat the property as a reference, and its
    // value tells VisitReference how to resolve it. These properties hold text, so without a row
    // they would be dropped as primitives, unless their flags mark them as references.
    static const OrderedMap<const DependencyProperty*, CalculatorFactory> calculators{
        {&Placeholder::ItemIdProperty, &Calculate<ToItem>},
        {&Actions::CreateItem::ItemIdProperty, &Calculate<ToItem>},
        {&Element::SourceIdProperty, &Calculate<ByPath>},
        {&Actions::ShowMedia::SourceProperty, &Calculate<ByPath>},
        {&GUIBase::AtlasPathProperty, &Calculate<ByRootName>},
        {&GUIBase::ImageSourceProperty, &Calculate<ByRootName>},
        {&GUI::Dialogue::Conversation::ImageIdProperty, &Calculate<ToLookup>},
        {&GUI::Dialogue::Conversation::CurrentGUIDialogueIdProperty, &Calculate<ToGui>},
        {&GUI::Dialogue::Conversation::NextConvIdProperty, &Calculate<ToLookup>},
        {&GUI::Dialogue::Conversation::NextQuizIdProperty, &Calculate<ToLookup>},
        {&GUI::Dialogue::Conversation::PreviousQuizIdProperty, &Calculate<ToLookup>},
        {&Collections::SceneCollection::CurrentSceneIdProperty, &Calculate<ToLookup>},
        {&Actions::ShowScene::SceneIdProperty, &Calculate<ToLookup>},
        {&ConversationOption::NextConvIdProperty, &Calculate<ToLookup>},
        {&Actions::Substances::ModifyMixture::TypeProperty, &Calculate<ToLookup>},
        {&GUI::GUICollection::DefaultConversationsGUIDialogueIdProperty, &Calculate<ToGui>},
        {&Actions::OpenConversation::GUIDialogueIdProperty, &Calculate<ToGui>},
        {&QuizBlockReference::GUIDialogueIdProperty, &Calculate<ToGui>},
        {&Actions::GUIDialogueAction::GUIDialogueIdProperty, &Calculate<ToGui>},
    };
    return calculators;
}

// These collections are view models in their own right. After their items are visited, Visit also
// walks the collection object itself, so that its own properties are reported; other collections
// stop at their items.
bool IsInCollectionTypesToBeVisitedAsViewModels(const Type& type) {
    return &type == &TypeOf<ViewModels::Collections::SceneCollection>() ||
           &type == &TypeOf<ViewModels::GUI::GUICollection>();
}

// Accepts just the hyphenated form of 8-4-4-4-12 hex digits: 32 digits and 4 hyphens make 36
// characters. Text with braces or without hyphens is not taken for a GUID.
bool IsGuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool isHyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because std::isxdigit is undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        if (isHyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// Decides between reporting a link and descending into a child. The checks run from the most
// specific to the most general, and the first that applies settles the answer; the property's
// value is read only when none of the declared rules does.
bool IsReference(IViewModel& viewModel, const DependencyProperty& property) {
    if (IsInReferencesToBeVisitedAsComposite(property)) {
        return false;
    }
    // A view model's parent and data context point up or across the tree. Following them as
    // children could lead the walk back to where it came from.
    if (HasFlag(property, DependencyPropertyFlags::Reference) || &property == &ViewModels::Base::ParentProperty ||
        &property == &DependencyObject::DataContextProperty) {
        return true;
    }
    const auto& fields = ReferenceFields();
    if (const auto* listed = fields.Find(&dynamic_cast<Object&>(viewModel).RuntimeType())) {
        // For a listed class this answer is final. On a Field, ValueProperty is a reference and
        // its other properties reaching this point are not, even if their value is a view model
        // with another parent.
        return std::ranges::find(*listed, &property) != listed->end();
    }
    if (ReferenceCalculators().Find(&property)) {
        return true;
    }
    const Value value = viewModel.GetValueAnyType(property);
    const Ptr<IViewModel> child = Cast<IViewModel>(value);
    // Null, text, numbers and collections that are not view models end here as non-references;
    // Visit then sorts them further.
    if (!child) {
        return false;
    }
    // Ownership decides the rest: a child whose parent is this view model belongs to it and is
    // walked.
    const Ptr<IViewModel> parent = child->GetParent();
    if (parent == &viewModel) {
        return false;
    }
    const Ptr<Interfaces::IEngine> engine = viewModel.GetEngineRoot();
    // Children of the three engine roots also count as owned, although their parent is not this
    // view model. The test for a non-null parent is needed because a parentless child would
    // otherwise equal a root that is null and pass as its child.
    if (engine && parent &&
        (parent == Ptr<IViewModel>(engine->GetItemsRoot()) || parent == Ptr<IViewModel>(engine->GetGUIRoot()) ||
         parent == Ptr<IViewModel>(engine->GetGUIScreenItemsRoot()))) {
        return false;
    }
    // What remains is a view model with no parent or with some other parent, so it is reported as
    // a link and not walked from here.
    return true;
}

// Judges the declared type and not the current value, so Visit can skip such properties without
// reading them.
bool IsPrimitive(const DependencyProperty& property) {
    const Type& type = property.GetValueType();
    return &type == &TypeOf<std::string>() || !type.IsObjectType();
}

// Collects the items into a separate vector, so the caller's loop does not depend on the
// collection while callbacks run. Nulls and items that are not view models are dropped, so a
// collection of plain values gives an empty result. A value of both kinds is read as a
// CollectionBase.
std::vector<Ptr<IViewModel>> ViewModelsIn(const Value& value) {
    std::vector<Ptr<IViewModel>> items;
    if (const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(value)) {
        for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
            if (const Ptr<IViewModel> viewModel = Cast<IViewModel>(item)) {
                items.push_back(viewModel);
            }
        }
    } else if (const Ptr<ISequence> sequence = Cast<ISequence>(value)) {
        for (int i = 0; i < sequence->GetCount(); ++i) {
            if (const Ptr<IViewModel> viewModel = Cast<IViewModel>(sequence->GetValueAt(i))) {
                items.push_back(viewModel);
            }
        }
    }
    return items;
}

// Must accept the same two kinds that ViewModelsIn can read.
bool IsCollection(const Value& value) {
    return Is<Tirnel::CollectionBase>(value) || Is<ISequence>(value);
}

} // namespace

// For example, the name "Scene" with the id "lab" gives "Scene[lab]", while an empty id or the id
// "Scene" gives just "Scene".
std::string EngineNode::FormatName(const std::string& nodeName, const std::string& nodeSimpleId) {
    if (nodeSimpleId.empty() || nodeSimpleId == nodeName) {
        return nodeName;
    }
    return Format("{0}[{1}]", nodeName, nodeSimpleId);
}

std::string EngineNode::GetDisplayName() const {
    // The target's name comes first, so a resolved reference shows what it points to. An
    // unresolved one has no target name and falls back to the property name in NodeName.
    if (!ReferencedNodeName.empty()) {
        return FormatName(ReferencedNodeName, ReferencedNodeSimpleId);
    }
    if (!NodeName.empty()) {
        return FormatName(NodeName, NodeSimpleId);
    }
    // ReportExtensions sets neither name on its nodes; their label comes from the ExtensionNode
    // they carry.
    throw InvalidOperationException("Cannot build display name for EngineNode!");
}

// The list starts with this node itself and ends with the root. For an item of a collection it
// reads item, collection, owner and so on upwards.
std::vector<Ptr<EngineNode>> EngineNode::GetParents() {
    std::vector<Ptr<EngineNode>> parents;
    for (Ptr<EngineNode> node = this; node; node = node->ParentNode) {
        parents.push_back(node);
    }
    return parents;
}

std::string EngineVisitor::GetNodeName(Ptr<IViewModel> viewModel) {
    if (!viewModel) {
        return {};
    }
    // The exact runtime class is looked up, so a subclass of a listed class shows its own class
    // name.
    const Type& type = dynamic_cast<Object&>(*viewModel).RuntimeType();
    if (const std::string* name = ElementNames().Find(&type)) {
        return *name;
    }
    return type.GetName();
}

std::string EngineVisitor::GetSimpleId(Ptr<IViewModel> viewModel) {
    if (!viewModel) {
        return {};
    }
    // For elements the tags win over the id: the tags "a" and "b" give "a;b". An element without
    // tags falls through to its id.
    if (const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(viewModel)) {
        if (const std::vector<std::string> tags = element->GetTags(); !tags.empty()) {
            std::string joined;
            for (const std::string& tag : tags) {
                // The separator depends on the text gathered so far and not on the position, so
                // empty tags at the front add no semicolon.
                joined += (joined.empty() ? "" : ";") + tag;
            }
            return joined;
        }
    }
    const std::string id = viewModel->GetId();
    // A GUID says nothing to a reader, so it counts as no id and FormatName then leaves out the
    // brackets.
    return IsGuid(id) ? std::string() : id;
}

// Returns the nodes in the order of the walk, with a reported parent ahead of its descendants.
// Nodes that the settings leave out are missing from the list but can still be reached through
// ParentNode.
std::vector<Ref<EngineNode>> EngineVisitor::GetEngineNodes(IViewModel& root, EngineVisitorSettings settings) {
    std::vector<Ref<EngineNode>> nodes;
    EngineVisitor([&nodes](EngineNode& node) { nodes.emplace_back(&node); }, settings).Visit(root);
    return nodes;
}

void EngineVisitor::Visit(IViewModel& viewModel) {
    Visit(viewModel, nullptr, nullptr);
}

void EngineVisitor::Visit(IViewModel& viewModel, Ptr<EngineNode> parentNode,
                          const DependencyProperty* propertyOfParent) {
    // The node is made even when composites are not reported, because the nodes found below need
    // it as their parent.
    const Ref<EngineNode> composite = Make<EngineNode>(EngineNodeCategory::CompositeNode);
    composite->ViewModel = &viewModel;
    // A child reached through a property is named after that property; the root and the items of
    // collections have none and are named after their class.
    composite->NodeName = propertyOfParent ? propertyOfParent->GetName() : GetNodeName(&viewModel);
    composite->NodeSimpleId = GetSimpleId(&viewModel);
    composite->PropertyOfParent = propertyOfParent;
    composite->ParentNode = parentNode;
    if (_settings.VisitCompositeNodes) {
        Report(*composite);
    }
    DependencyObject& owner = viewModel.AsDependencyObject();
    // The list is copied because reading values and calling back into outside code happens inside
    // the loop, and a change to the owner's list would otherwise invalidate the iteration.
    const std::vector<const DependencyProperty*> properties(owner.GetDependencyProperties().begin(),
                                                            owner.GetDependencyProperties().end());
    for (const DependencyProperty* property : properties) {
        // Extensions are reported before the filter below, so an extension on a property that is
        // not walked still shows up.
        if (_settings.VisitMarkupExtensions) {
            ReportExtensions(owner, *property, *composite);
        }
        if (!IsWalked(*property)) {
            continue;
        }
        // This test has to come before the one for primitives, since many references are stored as
        // text ids.
        if (IsReference(viewModel, *property)) {
            if (_settings.VisitReferenceNodes) {
                VisitReference(viewModel, *composite, *property);
            }
            continue;
        }
        if (IsPrimitive(*property)) {
            continue;
        }
        const Value value = owner.GetValueAnyType(*property);
        if (IsCollection(value)) {
            const std::vector<Ptr<IViewModel>> items = ViewModelsIn(value);
            // A collection without view models gets no node at all.
            if (!items.empty()) {
                Ptr<EngineNode> itemParent = composite;
                // Say a property holds two items. Normally the owner gets one collection node,
                // with both items below it; for a compact collection that node is left out and
                // both items hang directly on the owner's node.
                if (!property->IsCompactCollection()) {
                    const Ref<EngineNode> collection = Make<EngineNode>(EngineNodeCategory::CollectionNode);
                    collection->Collection = value;
                    collection->NodeName = property->GetName();
                    collection->PropertyOfParent = property;
                    collection->ParentNode = composite;
                    if (_settings.VisitCompositeNodes) {
                        Report(*collection);
                    }
                    itemParent = collection;
                }
                for (const Ptr<IViewModel>& item : items) {
                    Visit(*item, itemParent, nullptr);
                }
            }
            // The listed types fall through to the cast below and are visited a second time as
            // view models, now for their own properties. That adds a composite node with the same
            // property name as the collection node.
            if (!value.GetType() || !IsInCollectionTypesToBeVisitedAsViewModels(*value.GetType())) {
                continue;
            }
        }
        // Null and objects that are not view models fail the cast and are passed over silently.
        if (const Ptr<IViewModel> child = Cast<IViewModel>(value)) {
            Visit(*child, composite, property);
        }
    }
}

// Wraps each node of the extension walk in an engine node. The wrappers share one parent, the view
// model's node; how extensions nest within each other is recorded in the ParentNode chain of the
// ExtensionNode.
void EngineVisitor::ReportExtensions(DependencyObject& owner, const DependencyProperty& property, EngineNode& parent) {
    if (!owner.HasMarkupExtensionForProperty(property)) {
        return;
    }
    ExtensionVisiting::ExtensionVisitor([&](ExtensionNode& found) {
        const Ref<EngineNode> node = Make<EngineNode>(EngineNodeCategory::MarkupExtensionNode);
        node->ParentNode = &parent;
        node->PropertyOfParent = &property;
        node->ExtensionNode = &found;
        Report(*node);
    }).Visit(owner, property);
}

// Expects a property for which IsReference returned true. The node is reported even when nothing
// was found; it then has a null ViewModel and empty target names, which lets a caller spot
// unresolved references.
void EngineVisitor::VisitReference(IViewModel& viewModel, EngineNode& composite, const DependencyProperty& property) {
    std::unique_ptr<IReferenceCalculator> calculator;
    if (const CalculatorFactory* factory = ReferenceCalculators().Find(&property)) {
        calculator = (*factory)(property);
    } else {
        // Properties without a row hold the view model itself, such as the value of a Field, so
        // reading the value is enough.
        calculator = std::make_unique<ReferenceCalculation::SimpleReferenceCalculator>(property);
    }
    const Ptr<IViewModel> referenced =
        calculator->GetViewModel(viewModel.GetEngineRoot(), viewModel.GetLookup(), viewModel);
    const Ref<EngineNode> node = Make<EngineNode>(EngineNodeCategory::ReferenceNode);
    node->ViewModel = referenced;
    node->NodeName = property.GetName();
    node->PropertyOfParent = &property;
    node->ParentNode = &composite;
    node->ReferencedNodeName = GetNodeName(referenced);
    node->ReferencedNodeSimpleId = GetSimpleId(referenced);
    Report(*node);
    // The target's own extensions are reported under the reference node, but its children are not
    // walked. This keeps the visit finite when view models refer to each other.
    if (!referenced || !_settings.VisitMarkupExtensions) {
        return;
    }
    DependencyObject& target = referenced->AsDependencyObject();
    const std::vector<const DependencyProperty*> properties(target.GetDependencyProperties().begin(),
                                                            target.GetDependencyProperties().end());
    for (const DependencyProperty* targetProperty : properties) {
        // Unlike the loop in Visit, this one filters extensions by the property flags.
        if (IsWalkedByFlags(*targetProperty)) {
            ReportExtensions(target, *targetProperty, *node);
        }
    }
}

} // namespace Zemra::Zarar::Core::EngineVisiting

namespace Zemra::Zarar::Core::EngineVisiting::ExtensionVisiting {

namespace {

// One row of the table that drives ExtensionVisitor: which class it covers, whether subclasses
// count too, and the names of the parameters to look into. A parameter that is not named here is
// not reported.
struct ExtensionKind {
    const Type* ExtensionClass;
    bool MatchesSubclasses;
    std::vector<const char*> Parameters;
};

/// The extensions that the walk understands, in the order in which they are tried.
const std::vector<ExtensionKind>& SupportedTypes() {
    using namespace MarkupExtensions;
    // The first matching row wins, so a row for a narrower class has to stand before a row that
    // would accept it as a subclass. An empty parameter list still gives a node for the extension
    // and one for its value.
    static const std::vector<ExtensionKind> kinds{
        {&TypeOf<ConditionalSelector>(), false, {"Condition", "Trued", "Falsed", "True", "False"}},
        {&TypeOf<Bindings::Binding>(), false, {"ElementId", "Tag", "Source", "RelativeSource", "ConverterParameter"}},
        {&TypeOf<Calc>(), false, {"Arg1", "Arg2"}},
        {&TypeOf<CompositeConverter>(), false, {"P1", "P2", "P3", "P4", "P5"}},
        {&TypeOf<CompositeFilter>(), true, {"P1", "P2", "P3", "P4", "P5"}},
        {&TypeOf<ExpressionDebugging::ExpressionDebugger>(), true, {"Expression"}},
        {&TypeOf<FieldValue>(), true, {"Scope", "FieldId"}},
        {&TypeOf<Bindings::MultiBinding>(), true, {"Expression", "Source", "FilterParameter"}},
        {&TypeOf<RelativeSource>(), false, {}},
        {&TypeOf<StringFormat>(), false, {"Arg0", "Arg1", "Arg2", "Arg3", "Arg4", "Args"}},
    };
    return kinds;
}

} // namespace

// Parameter nodes show their parameter name. Value, binding step and item nodes carry their label
// in OtherPathName, which is not consulted here.
std::string ExtensionNode::GetDisplayName() const {
    if (Category == ExtensionNodeCategory::MarkupExtension && ExtensionType) {
        return ExtensionType->GetName();
    }
    return ParameterName;
}

// Starts with this node and climbs through parameter nodes to the outermost extension, which has
// no parent.
std::vector<Ptr<ExtensionNode>> ExtensionNode::GetParents() {
    std::vector<Ptr<ExtensionNode>> parents;
    for (Ptr<ExtensionNode> node = this; node; node = node->ParentNode) {
        parents.push_back(node);
    }
    return parents;
}

void ExtensionVisitor::Visit(DependencyObject& dependencyObject, const DependencyProperty& property) {
    if (const Ptr<MarkupExtensions::MarkupExtension> extension = dependencyObject.GetMarkupExtension(property)) {
        Visit(*extension, nullptr);
    }
}

// The parent is null for the extension set on the property and is the parameter's node for a
// nested one.
void ExtensionVisitor::Visit(MarkupExtensions::MarkupExtension& extension, Ptr<ExtensionNode> parentNode) {
    const Type& type = extension.RuntimeType();
    const auto kind = std::ranges::find_if(SupportedTypes(), [&](const ExtensionKind& candidate) {
        return candidate.MatchesSubclasses ? type.IsA(*candidate.ExtensionClass) : &type == candidate.ExtensionClass;
    });
    // An extension of an unlisted class is skipped together with whatever is nested in it.
    if (kind == SupportedTypes().end()) {
        return;
    }
    const Ref<ExtensionNode> node = Make<ExtensionNode>();
    node->Category = ExtensionNodeCategory::MarkupExtension;
    node->ExtensionType = &type;
    node->ParentNode = parentNode;
    // Reporting before the parameters are read keeps parents ahead of their children in the
    // callback order.
    _nodeFound(*node);

    // Take a Calc whose Arg1 is a Binding and whose Arg2 is 5. The callback gets Calc, then Arg1
    // as a sub-extension, then the Binding with its own nodes, and last Arg2 with the value 5,
    // followed by Calc's value if it has one.
    for (const char* name : kind->Parameters) {
        if (const Ptr<MarkupExtensions::MarkupExtension> nested = extension.GetMarkupExtensionForParameter(name)) {
            const Ref<ExtensionNode> parameter = Make<ExtensionNode>();
            parameter->Category = ExtensionNodeCategory::ParameterAsSubExtension;
            parameter->ParameterName = name;
            parameter->ParentNode = node;
            parameter->ParentExtensionNode = node;
            _nodeFound(*parameter);
            Visit(*nested, parameter);
        } else if (extension.HasParameter(name)) {
            const Value value = extension.GetNonMarkupExtensionParameterValue(name);
            // A parameter that is present but null is treated like one that is absent.
            if (value.IsNull()) {
                continue;
            }
            const Ref<ExtensionNode> parameter = Make<ExtensionNode>();
            parameter->Category = ExtensionNodeCategory::ParameterAsSimpleValue;
            parameter->ParameterName = name;
            parameter->ParameterValue = value;
            parameter->ParentNode = node;
            parameter->ParentExtensionNode = node;
            _nodeFound(*parameter);
        }
    }
    // GetValue is asked only after HasValue agrees, so an extension without a value gets no value
    // node.
    if (extension.HasValue()) {
        const Ref<ExtensionNode> value = Make<ExtensionNode>();
        value->Category = ExtensionNodeCategory::MarkupExtensionValue;
        value->OtherPathName = "Value";
        value->OtherValue = extension.GetValue();
        value->ParentNode = node;
        value->ParentExtensionNode = node;
        _nodeFound(*value);
    }
    if (const Ptr<MarkupExtensions::Bindings::Binding> binding =
            Cast<MarkupExtensions::Bindings::Binding>(&extension)) {
        // The steps of a path form a chain. With steps A, B and C, A hangs on the binding's node,
        // B on A and C on B, while ParentExtensionNode of all three stays the binding's node.
        Ptr<ExtensionNode> previous = node;
        for (const Ref<MarkupExtensions::Bindings::Nodes::Node>& step : binding->GetNodesForVisiting()) {
            const Ref<ExtensionNode> stepNode = Make<ExtensionNode>();
            stepNode->Category = ExtensionNodeCategory::BindingNode;
            stepNode->OtherPathName = step->GetPathFragment();
            stepNode->OtherValue = step->GetValue();
            stepNode->ParentNode = previous;
            stepNode->ParentExtensionNode = node;
            _nodeFound(*stepNode);
            previous = stepNode;
        }
    } else if (const Ptr<MarkupExtensions::Bindings::MultiBinding> multi =
                   Cast<MarkupExtensions::Bindings::MultiBinding>(&extension)) {
        // Items are siblings under the extension's node, not a chain, and share the label "Path".
        // Only their values are reported; the item extensions themselves are not walked.
        for (const Ref<MarkupExtensions::MarkupExtension>& item : multi->GetItemMarkupExtensionsForVisiting()) {
            const Ref<ExtensionNode> itemNode = Make<ExtensionNode>();
            itemNode->Category = ExtensionNodeCategory::MultiBindingItem;
            itemNode->OtherPathName = "Path";
            itemNode->OtherValue = item->GetValue();
            itemNode->ParentNode = node;
            itemNode->ParentExtensionNode = node;
            _nodeFound(*itemNode);
        }
    }
}

} // namespace Zemra::Zarar::Core::EngineVisiting::ExtensionVisiting

namespace Zemra::Zarar::Core::EngineVisiting::ReferenceCalculation {

namespace {

/// The property's text, none for no value; anything else is a fault of the document.
std::optional<std::string> ReadText(IViewModel& viewModel, const DependencyProperty& property) {
    const Value value = viewModel.GetValueAnyType(property);
    // Only null means no value. An empty string is returned as text and goes on to the lookup.
    if (value.IsNull()) {
        return std::nullopt;
    }
    if (!value.Is<std::string>()) {
        throw PlatformException("Cannot get reference to view model of property [{0}] with value [{1}]!",
                                property.GetName(), ToText(value));
    }
    return value.As<std::string>();
}

} // namespace

// The property holds the target directly, so neither engine nor lookup is needed. A value that is
// not a view model gives null.
Ptr<IViewModel> SimpleReferenceCalculator::GetViewModel(Ptr<Interfaces::IEngine>, Ptr<HierarchicalDictionary>,
                                                        IViewModel& viewModel) const {
    return Cast<IViewModel>(viewModel.GetValueAnyType(*_dependencyProperty));
}

Ptr<IViewModel> StringPropertyReferenceCalculator::GetViewModel(Ptr<Interfaces::IEngine> engine,
                                                                Ptr<HierarchicalDictionary>,
                                                                IViewModel& viewModel) const {
    // Read outside the try block, so the error for a value that is not text reaches the caller
    // unwrapped.
    const std::optional<std::string> id = ReadText(viewModel, *_dependencyProperty);
    if (!id || !engine) {
        return nullptr;
    }
    try {
        Ptr<HierarchicalDictionary> scope;
        // The scope picks the dictionary in which the id is sought: that of the items root, that
        // of the GUI root or the engine's own. A missing root leaves the scope null, which ends as
        // not found and not as an error.
        switch (_scope) {
        case ReferenceScope::Items:
            scope = engine->GetItemsRoot() ? engine->GetItemsRoot()->GetLookup() : nullptr;
            break;
        case ReferenceScope::Gui:
            scope = engine->GetGUIRoot() ? engine->GetGUIRoot()->GetLookup() : nullptr;
            break;
        case ReferenceScope::Lookup:
            scope = engine->GetLookup();
            break;
        }
        const Ptr<DependencyObject> found = scope ? scope->Find(*id) : nullptr;
        if (!found) {
            return nullptr;
        }
        // An id that leads to something other than a view model is an error, unlike an unknown id;
        // the exception is caught just below and wrapped.
        return &CastOrThrow<IViewModel>(found);
    } catch (const std::exception&) {
        // The current exception is passed along, so the cause stays available beside the id that
        // was sought.
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt,
                                      "StringPropertyToLookupReferenceCalculator: an error occured while trying to "
                                      "resolve [" +
                                          *id + "] to an image.",
                                      std::current_exception());
    }
}

// Finds an asset by its path, or by path or main root name when _byMainRootName is set. The two
// modes differ on duplicates: the first returns the earliest match, the second scans the whole
// list and throws if two assets fit.
Ptr<IViewModel> AssetPropertyReferenceCalculator::GetViewModel(Ptr<Interfaces::IEngine> engine,
                                                               Ptr<HierarchicalDictionary>,
                                                               IViewModel& viewModel) const {
    const std::optional<std::string> value = ReadText(viewModel, *_dependencyProperty);
    if (!value || !engine || !engine->GetAssets()) {
        return nullptr;
    }
    const auto equalIgnoringCase = [](std::string_view first, std::string_view second) {
        // Lengths are compared first, which rejects most pairs cheaply; letters are then folded
        // one char at a time.
        return first.size() == second.size() && std::ranges::equal(first, second, [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    Ptr<IViewModel> match;
    for (const Ptr<ViewModels::Asset>& asset : engine->GetAssets()->ToVector()) {
        const bool byPath = equalIgnoringCase(asset->GetAssetPath(), *value);
        if (!_byMainRootName) {
            if (byPath) {
                return asset;
            }
            continue;
        }
        const auto& rootName = asset->GetMainAssetRootName();
        // Path and root name are joined in one test, so an asset that matches by both counts once.
        // Two assets with the same root name do trigger the exception, even if the first of them
        // also matched by path.
        if (byPath || (rootName && equalIgnoringCase(*rootName, *value))) {
            if (match) {
                throw InvalidOperationException("Sequence contains more than one matching element");
            }
            match = asset;
        }
    }
    // Reached with null when nothing matched, and in path mode that is the only way to get here.
    return match;
}

} // namespace Zemra::Zarar::Core::EngineVisiting::ReferenceCalculation
