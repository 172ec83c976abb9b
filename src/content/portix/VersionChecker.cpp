/*
 * Decides from two settings, either of which may be null, what has to be fetched. No state is
 * kept, so the answer rests on the arguments alone.
 */
#include "content/portix/VersionChecker.h"

#include "settings/SetupModel.h"

namespace Zemra::Zarar::Components::Portix {

VersionStatus VersionChecker::Check(bool anyBundleUncached, bool isHashedStorage, Ptr<Settings::SetupModel> saved,
                                    Ptr<Settings::SetupModel> downloaded) {
    // Without the server's settings a saved simulation is used as it is, and a missing one is
    // requested in full: {true, true, false}.
    if (!downloaded) {
        return {!saved, !saved, false};
    }
    if (!saved) {
        return {true, !isHashedStorage || anyBundleUncached, false};
    }
    const bool content = saved->SimulationUrlPrefix != downloaded->SimulationUrlPrefix;
    // In hashed storage only the bundle cache counts, so a changed language or asset prefix alone
    // fetches no assets there.
    const bool asset = isHashedStorage ? anyBundleUncached
                                       : saved->AssetUrlPrefix != downloaded->AssetUrlPrefix ||
                                             saved->Language != downloaded->Language;
    return {content, asset, content || asset};
}

} // namespace Zemra::Zarar::Components::Portix
