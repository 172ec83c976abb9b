#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// What the launcher hands to the simulation that it starts: the engine document and whether to resume. It lies on
/// the one object "BootstrapData", which outlives scene loads.
class BootstrapData : public Kelvo::Component {
    OBJECT(BootstrapData, Kelvo::Component)

public:
    static constexpr const char* ObjectName = "BootstrapData";

    /// Makes the object when there is none; the manifest folder stays as it was.
    static BootstrapData& Create(const std::string& engineXmlName, bool isResume);
    /// An empty hand-over when there is none.
    static BootstrapData& GetDefault();
    /// On the object of that name, when there is one.
    static Ptr<BootstrapData> Find();

    /// Relative to the simulation's folder.
    std::string EngineXmlName;
    /// Known once the content has been downloaded; the player does not read it.
    std::string HashedStorageAssetsManifestFolder;
    bool IsResume = false;
};

} // namespace Zemra::Zarar::Components
