/*
 * Lists, for each build record, the fields that the type system may see, each under a string name.
 * VrBuildSettings is the root and refers to the other records.
 */
#include "views/player/vr/VrBuildSettings.h"

namespace Zemra::Zarar::Helpers {

void VrPlatform::Describe(TypeBuilder<VrPlatform>& type) {
    type.Field("PackageId", &VrPlatform::PackageId)
        .Field("Name", &VrPlatform::Name)
        .Field("IsVirtualReality", &VrPlatform::IsVirtualReality);
}

void VrPlatforms::Describe(TypeBuilder<VrPlatforms>& type) {
    type.Field("Platforms", &VrPlatforms::Platforms);
}

// With no field listed, the record appears empty wherever these descriptions are followed.
void AndroidKey::Describe(TypeBuilder<AndroidKey>& /*type*/) {
    // The passwords are read by the build machine only; no copy or document carries them.
}

void LabSettings::Describe(TypeBuilder<LabSettings>& type) {
    type.Field("ProductId", &LabSettings::ProductId).Field("Properties", &LabSettings::Properties);
}

void VrBuildSettings::Describe(TypeBuilder<VrBuildSettings>& type) {
    // The string is the outward name and may differ from the member's, as "VrPlatforms" does for
    // Platforms and "AndroidKey" for Key.
    type.Field("VrPlatforms", &VrBuildSettings::Platforms)
        .Field("Settings", &VrBuildSettings::Settings)
        .Field("AndroidKey", &VrBuildSettings::Key)
        .Field("VirtualRealitySupport", &VrBuildSettings::VirtualRealitySupport)
        .Field("PlatformBundleIdentifier", &VrBuildSettings::PlatformBundleIdentifier);
}

} // namespace Zemra::Zarar::Helpers
