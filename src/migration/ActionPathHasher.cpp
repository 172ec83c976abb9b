/*
 * Walks the element tree depth first and stamps a hash of each action's path into it. One string
 * carries the path: every level appends its own step on the way down and cuts it off again on the
 * way back. The caller may supply another path builder, hash or set of action names; without a
 * builder, the carried path is what gets hashed.
 */
#include "migration/ActionPathHasher.h"

#include "foundation/text/HashHelper.h"
#include "kit/xml/XmlDocument.h"
#include "model/actions/ActionsModel.h"

namespace Zemra::Zarar::Core {
namespace {

constexpr std::string_view HashedPathAttributeName = "HashedPath";

std::string HashPath(const std::string& path) {
    return Helpers::HashHelper::IntToAlnum(Helpers::HashHelper::FNV1a::Compute128(path));
}

// The namespace URI goes in rather than the prefix, so renaming a prefix leaves the path alone.
// The second child, "Scenes" without a namespace, adds "/Scenes[1]".
void AppendPathStep(std::string& path, const XmlElement& element, int position) {
    const std::string_view name = element.GetName();
    const size_t colon = name.find(':');
    const std::string_view uri = element.ResolveNamespace(colon == std::string_view::npos ? "" : name.substr(0, colon));
    path += '/';
    if (!uri.empty()) {
        path.append("{").append(uri).append("}");
    }
    path.append(element.GetLocalName()).append("[").append(std::to_string(position)).append("]");
}

} // namespace

ActionPathHasher::ActionPathHasher() : _hashPath(HashPath) {
    for (const auto& [type, name] : Model::ActionsModel::GetDefaultActionElementNames()) {
        _actionElementNames.insert(name);
    }
}

ActionPathHasher::ActionPathHasher(PathBuilder buildPath, PathHasher hashPath, ElementNames actionElementNames)
    : _buildPath(std::move(buildPath)),
      _hashPath(std::move(hashPath)),
      _actionElementNames(std::move(actionElementNames)) {
    // When both are missing, "buildPath" is the one reported.
    if (!_buildPath || !_hashPath) {
        throw ArgumentNullException(_buildPath ? "hashPath" : "buildPath");
    }
}

bool ActionPathHasher::Execute(XmlDocument& document, const std::string& /*name*/) {
    std::string path;
    Stamp(document.GetRoot(), 0, path);
    return true;
}

void ActionPathHasher::Stamp(XmlElement& element, int position, std::string& path) const {
    const size_t parentPathLength = path.size();
    AppendPathStep(path, element, position);
    // A value that is already there stays, so a second run changes nothing.
    if (_actionElementNames.contains(element.GetLocalName()) && element.GetAttribute(HashedPathAttributeName).empty()) {
        element.SetAttribute(HashedPathAttributeName, _hashPath(_buildPath ? _buildPath(element) : path));
    }
    // Positions count sibling elements of every name, not just those named alike.
    int childPosition = 0;
    for (XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
        Stamp(*child, childPosition++, path);
    }
    path.resize(parentPathLength);
}

} // namespace Zemra::Zarar::Core
