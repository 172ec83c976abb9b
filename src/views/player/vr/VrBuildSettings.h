#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// The headset platforms that a build is made for. Build tools fill these records; the player reads none of them.
class VrPlatform : public Object {
    OBJECT(VrPlatform, Object)

public:
    std::string PackageId;
    std::string Name;
    bool IsVirtualReality = false;
};

class VrPlatforms : public Object {
    OBJECT(VrPlatforms, Object)

public:
    std::vector<Ref<VrPlatform>> Platforms;
};

/// The passwords of the signing key store and key. They are never written out with the other records.
class AndroidKey : public Object {
    OBJECT(AndroidKey, Object)

public:
    std::string KeyStorePassword;
    std::string KeyAliasPassword;
};

/// The properties of one product in a build, each as "name=value".
class LabSettings : public Object {
    OBJECT(LabSettings, Object)

public:
    std::string ProductId;
    std::vector<std::string> Properties;
};

class VrBuildSettings : public Object {
    OBJECT(VrBuildSettings, Object)

public:
    Ref<VrPlatforms> Platforms;
    std::vector<Ref<LabSettings>> Settings;
    Ref<AndroidKey> Key;
    bool VirtualRealitySupport = false;
    std::string PlatformBundleIdentifier;
};

} // namespace Zemra::Zarar::Helpers
