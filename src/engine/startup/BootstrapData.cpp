/*
 * Keeps one hand-over for the process behind a weak reference: Create makes or overwrites it,
 * GetDefault makes an empty one at need, and Find looks the object up by name and makes nothing.
 */
#include "engine/startup/BootstrapData.h"

namespace Zemra::Zarar::Components {
namespace {

struct HandOver {
    Weak<BootstrapData> Instance;
};

} // namespace

void BootstrapData::Describe(TypeBuilder<BootstrapData>& type) {
    type.Field("EngineXmlName", &BootstrapData::EngineXmlName)
        .Field("HashedStorageAssetsManifestFolder", &BootstrapData::HashedStorageAssetsManifestFolder)
        .Field("IsResume", &BootstrapData::IsResume);
}

BootstrapData& BootstrapData::Create(const std::string& engineXmlName, bool isResume) {
    Weak<BootstrapData>& instance = Global<HandOver>().Instance;
    if (!instance) {
        Kelvo::GameObject& object = Kelvo::GameObject::Create(ObjectName);
        object.KeepAcrossSceneLoads();
        instance = object.AddComponent<BootstrapData>();
    }
    instance->EngineXmlName = engineXmlName;
    instance->IsResume = isResume;
    return *instance;
}

BootstrapData& BootstrapData::GetDefault() {
    const Weak<BootstrapData>& instance = Global<HandOver>().Instance;
    // An existing hand-over is returned as it stands; going through Create would overwrite its
    // document name and its resume flag.
    return instance ? *instance : Create("", false);
}

Ptr<BootstrapData> BootstrapData::Find() {
    const auto object = Kelvo::GameObject::Find(ObjectName);
    return object ? object->GetComponent<BootstrapData>() : nullptr;
}

} // namespace Zemra::Zarar::Components
