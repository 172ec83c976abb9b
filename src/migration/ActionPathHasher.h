#pragma once

#include "kit/xml/XmlNode.h"
#include "migration/MigrationScript.h"

#include <functional>
#include <set>

namespace Zemra::Zarar::Core {

/// The pre-migration script that gives each action a "HashedPath" derived from its position in the
/// document as stored. Recorded play histories name their actions by these values.
class ActionPathHasher : public Converter::Migrations::MigrationScript {
public:
    using PathBuilder = std::function<std::string(const XmlElement&)>;
    using PathHasher = std::function<std::string(const std::string&)>;
    using ElementNames = std::set<std::string, std::less<>>;

    /// Hashes paths such as "/Engine[0]/Scenes[1]/Scene[0]" for the actions that the model knows.
    ActionPathHasher();
    ActionPathHasher(PathBuilder buildPath, PathHasher hashPath, ElementNames actionElementNames);

    bool Execute(XmlDocument& document, const std::string& name) override;
    bool IsPureRewrite() const override { return !_buildPath; }

private:
    /// Carrying the path down spares each action the counting of its ancestors' siblings.
    void Stamp(XmlElement& element, int position, std::string& path) const;

    /// Unset for the standard paths.
    PathBuilder _buildPath;
    PathHasher _hashPath;
    ElementNames _actionElementNames;
};

} // namespace Zemra::Zarar::Core
