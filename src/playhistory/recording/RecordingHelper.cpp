/*
 * Writes the place of a view model as a dotted path below a root id, and picks the key by which an
 * action is known. GetPathStartedFromRoot climbs parent by parent, asking StepFromParentTo for
 * each step, until there is none. Both GetIdentity overloads go through ChooseIdentity, so a live
 * action and its model are keyed by the same rule.
 */
#include "playhistory/recording/RecordingHelper.h"

#include "foundation/collections/TreeIterator.h"
#include "kit/text/Text.h"
#include "model/actions/ActionModel.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

/// Empty where the parent does not hold its children by position.
std::string StepFromParentTo(const ViewModels::Base& child) {
    using namespace ViewModels;
    const Ptr<IViewModel> parent = child.GetParent();
    const auto stepInto = [&](const char* name, Ptr<Tirnel::CollectionBase> items) {
        return Format("{0}.{1}", name, items->IndexOfBaseItem(child));
    };
    // A screen holds its children in two named slots rather than by index, and the child's id
    // alone tells which one is meant.
    if (Is<Screen>(parent)) {
        return child.GetId() == "LabelBasePanel" ? "LabelBase" : "GUIScreen";
    }
    // Pages are looked up before the general panel test below, so that a screen which also counts
    // as a panel still yields a GUIPages step for them.
    if (const auto screen = Cast<GUI::GUIScreen>(parent); screen && Is<GUI::GUIPage>(child)) {
        return stepInto("GUIPages", screen->GetGUIPages());
    }
    if (const auto panel = Cast<GUI::GUIPanel>(parent)) {
        return stepInto("GUIChildren", panel->GetGUIChildren());
    }
    const Ptr<Element> element = Cast<Element>(parent);
    if (element && Is<Screen>(child)) {
        return stepInto("Screens", element->GetScreens());
    }
    if (element) {
        // An element's child that is not among Elements is taken to be in the CurrentElement slot,
        // which needs no index.
        return element->GetElements()->ContainsBaseItem(child) ? stepInto("Elements", element->GetElements())
                                                               : "CurrentElement";
    }
    // With an empty step the child becomes the root of its path and is found by its id.
    return {};
}

std::string ChooseIdentity(const Object& action, const std::string& id, const std::string& hashedPath, bool isTransient,
                           bool isComposite) {
    // A transient action goes by its id even when it has a path.
    if (isTransient || (hashedPath.empty() && isComposite)) {
        return id;
    }
    // Only a non-transient action that is not a list can get here without a path. It is refused
    // instead of being keyed by an id that may differ in the next run.
    if (hashedPath.empty()) {
        throw InvalidOperationException("HashedPath was null or empty for a non-transient action [{0}] [{1}].", id,
                                        action.RuntimeType().GetFullName());
    }
    return hashedPath;
}

} // namespace

// The dot is left out for the root: property Text gives {Binding Text, ElementId=r}, while path
// Screens.1 gives {Binding Screens.1.Text, ElementId=r}.
std::string RecordingHelper::ElementPath::BindingTo(const std::string& propertyName) const {
    return "{Binding " + Path + (Path.empty() ? "" : ".") + propertyName + ", ElementId=" + RootId + "}";
}

RecordingHelper::ElementPath RecordingHelper::GetPathStartedFromRoot(const ViewModels::Base& viewModel) {
    const std::string step = StepFromParentTo(viewModel);
    if (step.empty()) {
        return {"", viewModel.GetId()};
    }
    // The parent's path is built first and this step is added behind it, so steps read from the
    // root down. For a page, the calls return an empty path, then Screens.1, then
    // Screens.1.GUIScreen, then Screens.1.GUIScreen.GUIPages.0.
    ElementPath path = GetPathStartedFromRoot(CastOrThrow<ViewModels::Base>(viewModel.GetParent()));
    path.Path += (path.Path.empty() ? "" : ".") + step;
    return path;
}

std::string RecordingHelper::GetClickTargetPath(const ViewModels::Base& viewModel) {
    const ElementPath path = GetPathStartedFromRoot(viewModel);
    return Format("{{Binding {0}, ElementId={1}}}", path.Path, path.RootId);
}

std::string RecordingHelper::GetPlayHistoryName(std::string_view engineXmlName) {
    return Text::Replace(engineXmlName, ".xml", "") + "_PlayHistory.xml";
}

std::string ActionBased::ActionExtensions::GetIdentity(const ViewModels::Action& action) {
    return ChooseIdentity(action, action.GetId(), action.GetHashedPath(), action.IsTransient(),
                          Is<ViewModels::Actions::CompositeAction>(action));
}

std::string ActionBased::ActionExtensions::GetIdentity(const Model::Actions::ActionModel& model) {
    // An unset path counts as empty, so the model falls under the same rule as an action without
    // one.
    return ChooseIdentity(model, model.GetId(), model.HashedPath.value_or(""), model.IsTransient(),
                          Is<Model::Actions::CompositeActionModel>(model));
}

std::vector<Ptr<ViewModels::Action>> ActionBased::ActionExtensions::GetLeaves(ViewModels::Action& action) {
    using Node = Ptr<ViewModels::Action>;
    using ViewModels::Actions::CompositeAction;
    const auto childrenOf = [](const Node& node) {
        return Is<CompositeAction>(node) ? Cast<CompositeAction>(node)->GetActions()->ToVector() : std::vector<Node>();
    };
    std::vector<Node> leaves;
    for (const Node& node : Helpers::TreeIterator<Node>(action, childrenOf)) {
        // Lists are walked through but not kept, so a list with nothing below it gives an empty
        // result.
        if (!Is<CompositeAction>(node)) {
            leaves.push_back(node);
        }
    }
    return leaves;
}

} // namespace Zemra::Zarar::Core::PlayHistory
