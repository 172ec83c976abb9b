#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Model::Actions {
class ActionModel;
}

/// Names a view model in a way that holds in another run, where generated ids differ: by positions from the
/// nearest ancestor that stands by itself.
namespace Zemra::Zarar::Core::PlayHistory::RecordingHelper {

struct ElementPath {
    /// Such as "Screens.1.GUIScreen.GUIPages.0.GUIChildren.2"; empty for the root itself.
    std::string Path;
    std::string RootId;

    /// A binding to a property of the view model that the path leads to.
    std::string BindingTo(const std::string& propertyName) const;
};

ElementPath GetPathStartedFromRoot(const ViewModels::Base& viewModel);
std::string GetClickTargetPath(const ViewModels::Base& viewModel);
/// "Engine_Lab.xml" gives "Engine_Lab_PlayHistory.xml".
std::string GetPlayHistoryName(std::string_view engineXmlName);

} // namespace Zemra::Zarar::Core::PlayHistory::RecordingHelper

namespace Zemra::Zarar::Core::PlayHistory::ActionBased::ActionExtensions {

/// What a history knows an action by: its hashed path, or its id when it is transient or a list without a path.
std::string GetIdentity(const ViewModels::Action& action);
std::string GetIdentity(const Model::Actions::ActionModel& model);
/// The actions below a list that are not lists themselves, breadth first; for any other action, that action.
std::vector<Ptr<ViewModels::Action>> GetLeaves(ViewModels::Action& action);

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased::ActionExtensions
