#include "content/assets/AssetBundleManifestHelper.h"

#include <cstdint>

// Any text is either taken as a bundle manifest, whose entries then answer every question, or refused with an
// exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Zemra::Zarar::Helpers::AssetBundleManifestHelper;
    const auto helper = Make<AssetBundleManifestHelper>();
    try {
        helper->InitManifest("https://example.org/bundles/", std::string(reinterpret_cast<const char*>(data), size),
                             {});
    } catch (const Exception&) {
        FreeUnreferencedObjects();
        return 0;
    }
    for (const char* name : {"a", "b", "lab"}) {
        helper->GetRealAssetPath(name);
        helper->GetDirectDependencies(name);
        helper->GetAssetHash(name);
        helper->GetAssetSize(name);
    }
    // Bundles that need each other, in a circle, still list each dependency once.
    helper->GetDependencies({"a", "b", "lab"});
    FreeUnreferencedObjects();
    return 0;
}
