#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Components::Portix {

/// What a check decided to fetch.
struct VersionStatus {
    bool DownloadNewContent = false;
    bool DownloadNewAsset = false;
    /// The simulation was on the device before and changed.
    bool IsUpdate = false;

    bool operator==(const VersionStatus&) const = default;
};

class IVersionChecker {
public:
    virtual ~IVersionChecker() = default;

    virtual VersionStatus Check(bool anyBundleUncached, bool isHashedStorage, Ptr<Settings::SetupModel> saved,
                                Ptr<Settings::SetupModel> downloaded) = 0;
};

/// Compares the settings of the last complete download with the server's.
class VersionChecker : public Object, public IVersionChecker {
    PLAIN_OBJECT(VersionChecker, Object)

public:
    VersionStatus Check(bool anyBundleUncached, bool isHashedStorage, Ptr<Settings::SetupModel> saved,
                        Ptr<Settings::SetupModel> downloaded) override;
};

} // namespace Zemra::Zarar::Components::Portix
